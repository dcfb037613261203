/*
 * Reads, replaces and locks one JSON settings file. A caller that changes the file holds a
 * SettingsFileLock while it reads the document, edits it and writes it back whole; comparing two
 * results of fileVersion shows whether the file was replaced in between. Failures to read or write
 * come back as text.
 */
#include "platform/foundation/user_defaults_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <filesystem>
#include <unistd.h>

#include "platform/foundation/atomic_write.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"

namespace foundation::detail {

std::optional<Value> readSettingsFile(const std::string& path, std::string& error)
{
    error.clear();
    removeAbandonedTemporaryFiles(path);
    // The error stays empty here, which is how a caller tells a first start from a failed read.
    if (!fileExists(path)) return std::nullopt;
    Error readError;
    auto text = readFile(path, &readError);
    if (!text) {
        error = readError.description();
        return std::nullopt;
    }
    auto parsed = parseJson(*text);
    if (!parsed) {
        error = "unreadable file " + path + ": " + parsed.error;
        return std::nullopt;
    }
    return std::move(*parsed.value);
}

void setAsideUnreadableFile(const std::string& path)
{
    std::string target = path + ".unreadable";
    // For a file x the names tried are x.unreadable, x.unreadable.2, x.unreadable.3 and so on.
    for (int n = 2; fileExists(target) && n < 1000; ++n) target = path + ".unreadable." + std::to_string(n);
    if (moveItem(path, target)) log(LogLevel::Warning, "Set aside the unreadable file " + path + " as " + target);
}

std::string writeSettingsFile(const std::string& path, std::string_view contents, std::optional<unsigned> mode)
{
    Error error;
    auto directory = std::filesystem::path(path).parent_path().string();
    if (!directory.empty() && !createDirectory(directory, &error)) return error.description();
    if (!writeFileAtomically(path, contents, &error, mode)) return error.description();
    return {};
}

std::optional<FileVersion> fileVersion(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileVersion{info.st_dev, info.st_ino, info.st_size,
                       static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec};
}

SettingsFileLock::SettingsFileLock(const std::string& path)
{
    auto directory = std::filesystem::path(path).parent_path().string();
    if (!directory.empty()) createDirectory(directory);
    // The lock needs a file of its own because each write replaces the settings file: a lock on
    // that one would stay with the old inode while another process locked the new one.
    fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    // A signal can interrupt the wait, so EINTR starts it again.
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

SettingsFileLock::~SettingsFileLock()
{
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace foundation::detail
