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

// Replaces the file atomically, creating its directory. With `mode` the file
// gets exactly those permission bits on every write; without, it keeps those
// of the file it replaces (0644 for a new one). Empty on success, else why not.
std::string writeSettingsFile(const std::string& path, std::string_view contents,
                              std::optional<unsigned> mode = std::nullopt);

// What identifies one version of a file: every write replaces the file, so a
// write by any process gives a new inode and modification time.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNanoseconds = 0;
    bool operator==(const FileVersion&) const = default;
};
// Nothing when there is no such file.
std::optional<FileVersion> fileVersion(const std::string& path);

// An exclusive advisory lock on "<path>.lock", held from construction to
// destruction, so that a read-modify-write of the file by one process never
// interleaves with another's. Creates the file's directory. When the lock
// file cannot be opened (a read-only directory) the write that follows
// reports the failure itself.
class SettingsFileLock {
public:
    explicit SettingsFileLock(const std::string& path);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace foundation::detail
