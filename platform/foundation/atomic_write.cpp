#include "platform/foundation/atomic_write.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/foundation/file_error.h"

namespace foundation {

namespace {

std::mutex& hookMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& beforeRenameHook()
{
    static auto* hook = new std::function<void(const std::string&)>;
    return *hook;
}

void runBeforeRenameHook(const std::string& temporaryPath)
{
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard lock(hookMutex());
        hook = beforeRenameHook();
    }
    if (hook) hook(temporaryPath);
}

std::string directoryOf(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporaryPattern(const std::string& path)
{
    auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return prefix + "." + name + ".XXXXXX";
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Keeps the mode of the file being replaced; a new file gets the usual 0644.
mode_t modeFor(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    return 0644;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, Error* error, std::optional<unsigned> mode)
{
    std::string pattern = temporaryPattern(path);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, fileError(errno, FileAccess::Write, path));
    std::string temporaryPath = name.data();

    bool complete = ::fchmod(fd, mode ? static_cast<mode_t>(*mode) : modeFor(path)) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int cause = errno;
    if (::close(fd) != 0 && complete) {
        complete = false;
        cause = errno;
    }
    if (!complete) {
        ::unlink(temporaryPath.c_str());
        return fail(error, fileError(cause, FileAccess::Write, path));
    }

    runBeforeRenameHook(temporaryPath);

    if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        cause = errno;
        ::unlink(temporaryPath.c_str());
        return fail(error, fileError(cause, FileAccess::Write, path));
    }
    int directory = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const Data& bytes, Error* error, std::optional<unsigned> mode)
{
    return writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error, mode);
}

void setAtomicWriteBeforeRenameHook(std::function<void(const std::string& temporaryPath)> hook)
{
    std::lock_guard lock(hookMutex());
    beforeRenameHook() = std::move(hook);
}

}  // namespace foundation
