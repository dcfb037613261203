#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/foundation/error.h"

namespace foundation {

// File operations of the application. Each failing operation returns false
// (or nothing) and, when asked, fills *error with a file error (file_error.h).

bool fileExists(const std::string& path);
bool isDirectory(const std::string& path);

// Creates the directory and every missing parent; an existing directory is success.
bool createDirectory(const std::string& path, Error* error = nullptr);

// The names of the directory's entries, sorted, without hidden ones (names
// beginning with "."), so temporary files of atomic writes never show.
std::optional<std::vector<std::string>> contentsOfDirectory(const std::string& path, Error* error = nullptr);

// Moves a file or directory. Fails with kFileWriteFileExistsError when
// something already exists at the target; both stay as they were.
bool moveItem(const std::string& from, const std::string& to, Error* error = nullptr);
// Copies a file or a directory tree; fails like moveItem when the target exists.
bool copyItem(const std::string& from, const std::string& to, Error* error = nullptr);
// Removes a file or a whole directory tree; fails when nothing is there.
bool removeItem(const std::string& path, Error* error = nullptr);

// The whole file's bytes, in a string sized once from the file's size with
// room for `spareCapacity` more bytes after them (a parser's padding), so a
// large file is neither copied while it is read nor again to make that room.
std::optional<std::string> readFile(const std::string& path, Error* error = nullptr, std::size_t spareCapacity = 0);

std::optional<std::uint64_t> fileSize(const std::string& path);
std::optional<Date> modificationDate(const std::string& path);

}  // namespace foundation
