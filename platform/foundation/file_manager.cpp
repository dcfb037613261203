/*
 * Wraps file system calls so that a failure comes back as an Error naming the path, stored only if
 * the caller passed a place for it. Moving, copying and removing look at the path itself without
 * following a final symbolic link, while the plain queries follow it. moveItem() falls back on
 * copyItem() and removeItem() between file systems.
 */
#include "platform/foundation/file_manager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/file_error.h"

namespace foundation {

namespace fs = std::filesystem;

namespace {

// lstat() does not follow a final link, so a link whose target is gone still counts here, although
// fileExists() returns false for it.
bool somethingAt(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool createDirectory(const std::string& path, Error* error)
{
    std::error_code cause;
    fs::create_directories(path, cause);
    if (cause) return fail(error, fileError(cause, FileAccess::Write, path));
    // A directory that already exists is a success. This test catches a file standing at the path
    // in case no error was reported for it.
    if (!isDirectory(path)) return fail(error, fileError(EEXIST, FileAccess::Write, path));
    return true;
}

std::optional<std::vector<std::string>> contentsOfDirectory(const std::string& path, Error* error)
{
    std::error_code cause;
    fs::directory_iterator entries(path, cause);
    if (cause) {
        fail(error, fileError(cause, FileAccess::Read, path));
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        // Names starting with a dot are left out of the listing.
        if (!name.empty() && name.front() != '.') names.push_back(std::move(name));
    }
    // Directory order is unspecified, so sorting by bytes makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool moveItem(const std::string& from, const std::string& to, Error* error)
{
    if (!somethingAt(from)) return fail(error, fileError(ENOENT, FileAccess::Read, from));
    // The flag makes the test for an existing target and the rename one step; a taken name fails
    // with EEXIST and nothing is replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    int cause = errno;
    if (cause == EINVAL) {
        // The file system cannot rename without replacing: check, then rename.
        if (somethingAt(to)) return fail(error, fileError(EEXIST, FileAccess::Write, to));
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
        cause = errno;
    }
    // A rename cannot cross file systems. The source is removed only after the copy has succeeded,
    // so a failed copy leaves it in place. If only the removal fails, both items exist and the
    // result is false.
    if (cause == EXDEV) return copyItem(from, to, error) && removeItem(from, error);
    return fail(error, fileError(cause, FileAccess::Write, to));
}

bool copyItem(const std::string& from, const std::string& to, Error* error)
{
    if (!somethingAt(from)) return fail(error, fileError(ENOENT, FileAccess::Read, from));
    if (somethingAt(to)) return fail(error, fileError(EEXIST, FileAccess::Write, to));
    std::error_code cause;
    // Links are copied as links, not as the files they point to, and directories with all they
    // hold.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, cause);
    if (cause) return fail(error, fileError(cause, FileAccess::Write, to));
    return true;
}

bool removeItem(const std::string& path, Error* error)
{
    // remove_all() reports no error for a missing path, so that case is tested first.
    if (!somethingAt(path)) return fail(error, fileError(ENOENT, FileAccess::Write, path));
    std::error_code cause;
    fs::remove_all(path, cause);
    if (cause) return fail(error, fileError(cause, FileAccess::Write, path));
    return true;
}

std::optional<std::string> readFile(const std::string& path, Error* error, std::size_t spareCapacity)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        fail(error, fileError(errno, FileAccess::Read, path));
        return std::nullopt;
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        // Reserving the spare room before resizing lets the caller append that many bytes without
        // a new allocation.
        bytes.reserve(size + spareCapacity);
        bytes.resize(size);
        // Shrinks the string to what was read, in case the file became shorter after fstat().
        bytes.resize(std::fread(bytes.data(), 1, size, file));
    }
    // What the size did not tell (a file that grew, or one that has no size).
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    // Appending above may have used up the spare room, so it is asked for again; with enough
    // capacity this does nothing.
    bytes.reserve(bytes.size() + spareCapacity);
    // Picked up before fclose(), which may change errno. A directory can be opened for reading but
    // fails at the first read, so its error arrives here.
    int cause = std::ferror(file) ? (errno ? errno : EIO) : 0;
    std::fclose(file);
    if (cause) {
        fail(error, fileError(cause, FileAccess::Read, path));
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::uint64_t> fileSize(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<Date> modificationDate(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    // A double near 1.5e9 resolves about a quarter of a microsecond, so the last digits of the
    // nanoseconds are lost.
    return Date(static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9);
}

}  // namespace foundation
