#include "platform/foundation/user_defaults_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/json.h"

namespace foundation::detail {

std::string writeFileAtomically(const std::filesystem::path& file, std::string_view contents, mode_t mode)
{
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();
    }
    std::string temporary = file.string() + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return "cannot create a temporary file next to " + file.string() + ": " + std::strerror(errno);
    auto fail = [&](const char* what) {
        std::string reason = std::string(what) + " " + temporary + ": " + std::strerror(errno);
        close(fd);
        unlink(temporary.c_str());
        return reason;
    };
    if (fchmod(fd, mode) != 0) return fail("cannot set the mode of");
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t n = write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0) return fail("cannot flush");
    if (close(fd) != 0) {
        unlink(temporary.c_str());
        return "cannot close " + temporary + ": " + std::strerror(errno);
    }
    if (rename(temporary.c_str(), file.c_str()) != 0) {
        std::string reason = "cannot rename " + temporary + " to " + file.string() + ": " + std::strerror(errno);
        unlink(temporary.c_str());
        return reason;
    }
    return {};
}

std::optional<Value> readJsonFile(const std::filesystem::path& file, std::string& error)
{
    error.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parseJson(text.str());
    if (!parsed) {
        error = "unreadable file " + file.string() + ": " + parsed.error;
        return std::nullopt;
    }
    return std::move(*parsed.value);
}

void setAsideUnreadableFile(const std::filesystem::path& file)
{
    std::error_code ec;
    std::filesystem::rename(file, file.string() + ".unreadable", ec);
}

}  // namespace foundation::detail
