#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/foundation/value.h"

namespace foundation::detail {

// The files of the user defaults and the keychain: one JSON document each.

// The document. Nothing, with `error` empty, when there is no file; nothing,
// with `error` set, when it cannot be read as JSON.
std::optional<Value> readSettingsFile(const std::string& path, std::string& error);

// Moves a file that cannot be used out of the way (".unreadable" is appended
// to its name, with a number when that exists too), so that the next write
// does not destroy what it held.
void setAsideUnreadableFile(const std::string& path);

// Replaces the file atomically, creating its directory. A file that does not
// exist yet is created with `newFileMode` first; the atomic writer keeps the
// mode of the file it replaces. Empty on success, else why not.
std::string writeSettingsFile(const std::string& path, std::string_view contents, mode_t newFileMode);

}  // namespace foundation::detail
