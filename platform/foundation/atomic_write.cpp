#include "platform/foundation/atomic_write.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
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

std::string baseName(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryPattern(const std::string& path)
{
    return directoryOf(path) + "/." + baseName(path) + ".XXXXXX";
}

constexpr std::size_t temporarySuffixLength = 6;

// ".<name>.XXXXXX" with the six characters mkostemp puts in.
bool isTemporaryNameOf(std::string_view candidate, std::string_view name)
{
    if (candidate.size() != name.size() + 2 + temporarySuffixLength) return false;
    if (candidate[0] != '.' || candidate.substr(1, name.size()) != name || candidate[name.size() + 1] != '.') return false;
    for (char c : candidate.substr(name.size() + 2))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Removes the temporary file at `path` when no live writer holds it: every
// writer keeps an exclusive lock on its temporary file until the rename, and
// the lock goes with the process that held it.
void removeIfAbandoned(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    struct stat opened {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
        ::unlink(path.c_str());
    ::close(fd);
}

// Creates the locked temporary file. A cleaner of another process may take
// the file away between its creation and the lock; then it is made again.
int createLockedTemporaryFile(const std::string& path, std::string& temporaryPath)
{
    for (;;) {
        std::string pattern = temporaryPattern(path);
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return fd;
        struct stat info {};
        bool taken = ::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &info) == 0 && info.st_nlink == 0;
        if (!taken) {
            temporaryPath = name.data();
            return fd;
        }
        ::close(fd);
    }
}

// Keeps the mode of the file being replaced; a new file gets the usual 0644.
mode_t modeFor(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    return 0644;
}

}  // namespace

void removeAbandonedTemporaryFiles(const std::string& path)
{
    std::string directory = directoryOf(path);
    std::string name = baseName(path);
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) return;
    std::vector<std::string> abandoned;
    while (dirent* entry = ::readdir(listing))
        if (isTemporaryNameOf(entry->d_name, name)) abandoned.push_back(directory + "/" + entry->d_name);
    ::closedir(listing);
    for (const auto& candidate : abandoned) removeIfAbandoned(candidate);
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, std::optional<unsigned> mode) : path_(path)
{
    removeAbandonedTemporaryFiles(path);
    int fd = createLockedTemporaryFile(path, temporaryPath_);
    if (fd < 0) {
        errorNumber_ = errno;
        return;
    }
    // The lock lives with the open file, not with this descriptor: a copy
    // keeps it held after the stream's close, until the file has its final
    // name, so another process's clean-up never takes a finished file away.
    lockHolder_ = ::dup(fd);
    if (lockHolder_ < 0 || ::fchmod(fd, mode ? static_cast<mode_t>(*mode) : modeFor(path)) != 0 ||
        !(file_ = ::fdopen(fd, "w"))) {
        errorNumber_ = errno;
        ::close(fd);
        discard();
    }
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

std::string AtomicFileWriter::error() const { return errorNumber_ ? std::strerror(errorNumber_) : std::string(); }

void AtomicFileWriter::discard()
{
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
    if (lockHolder_ >= 0) ::close(lockHolder_);
    lockHolder_ = -1;
}

bool AtomicFileWriter::commit()
{
    if (!file_) return false;
    bool complete = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    int cause = errno;
    if (std::fclose(file_) != 0 && complete) {
        complete = false;
        cause = errno;
    }
    file_ = nullptr;
    if (complete) {
        runBeforeRenameHook(temporaryPath_);
        if (::rename(temporaryPath_.c_str(), path_.c_str()) == 0) {
            temporaryPath_.clear();
        } else {
            complete = false;
            cause = errno;
        }
    }
    discard();
    if (!complete) {
        errorNumber_ = cause;
        return false;
    }
    int directory = ::open(directoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, Error* error, std::optional<unsigned> mode)
{
    AtomicFileWriter writer(path, mode);
    bool complete = writer.isOpen() && std::fwrite(bytes.data(), 1, bytes.size(), writer.stream()) == bytes.size() &&
                    writer.commit();
    if (complete) return true;
    int cause = writer.errorNumber() ? writer.errorNumber() : (errno ? errno : EIO);
    return fail(error, fileError(cause, FileAccess::Write, path));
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
