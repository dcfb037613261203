/*
 * Collects output in a temporary file that replaces the target in a single rename on commit(). A
 * non-null file_ means that the temporary file is still open and owned here; discard() and the
 * destructor do nothing once it is null.
 */
#include "lmcode/source/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lm {

AtomicFile::AtomicFile(const std::string& path) : path_(path)
{
    // Placed beside the target because rename() cannot cross file systems.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error_ = std::strerror(errno);
        return;
    }
    ::fchmod(fd, 0644);
    temporaryPath_ = name.data();
    file_ = ::fdopen(fd, "w+");
    if (!file_) {
        error_ = std::strerror(errno);
        ::close(fd);
        ::unlink(temporaryPath_.c_str());
    }
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard()
{
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    ::unlink(temporaryPath_.c_str());
}

bool AtomicFile::commit()
{
    if (!file_) return false;
    bool written = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    if (!written) {
        // Read before discard(), whose calls may change errno.
        error_ = std::strerror(errno);
        discard();
        return false;
    }
    std::fclose(file_);
    // Cleared so the destructor does not close the stream again.
    file_ = nullptr;
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        error_ = std::strerror(errno);
        ::unlink(temporaryPath_.c_str());
        return false;
    }
    return true;
}

}  // namespace lm
