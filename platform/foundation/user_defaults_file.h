#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/foundation/value.h"

namespace foundation::detail {

// Writes the whole file or nothing: a temporary file in the same directory
// created with `mode`, written, flushed to disk and renamed over the target.
// Creates missing parent directories. Empty on success, else why not.
std::string writeFileAtomically(const std::filesystem::path& file, std::string_view contents, mode_t mode);

// The JSON document of a settings file. Nothing, with `error` empty, when
// there is no file; nothing, with `error` set, when it is not JSON.
std::optional<Value> readJsonFile(const std::filesystem::path& file, std::string& error);

// Moves a file that cannot be used out of the way (".unreadable" is appended
// to its name), so that a later write does not destroy what it held.
void setAsideUnreadableFile(const std::filesystem::path& file);

}  // namespace foundation::detail
