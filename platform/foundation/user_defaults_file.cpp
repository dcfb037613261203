#include "platform/foundation/user_defaults_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    for (int n = 2; fileExists(target) && n < 1000; ++n) target = path + ".unreadable." + std::to_string(n);
    if (moveItem(path, target)) log(LogLevel::Warning, "Set aside the unreadable file " + path + " as " + target);
}

std::string writeSettingsFile(const std::string& path, std::string_view contents, mode_t newFileMode)
{
    Error error;
    auto directory = std::filesystem::path(path).parent_path().string();
    if (!directory.empty() && !createDirectory(directory, &error)) return error.description();
    // Created empty with its mode, so no moment exists in which the file is
    // readable by others.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
    if (fd >= 0) {
        ::fchmod(fd, newFileMode);  // exactly this mode, whatever the umask
        ::close(fd);
    } else if (errno != EEXIST) {
        return "cannot create " + path + ": " + std::strerror(errno);
    }
    if (!writeFileAtomically(path, contents, &error)) return error.description();
    return {};
}

}  // namespace foundation::detail
