#include "platform/foundation/log.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace foundation {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    LogSink capture;
};

LogState& state()
{
    static auto* s = new LogState();
    return *s;
}

}  // namespace

void log(std::string_view line)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.capture) {
        s.capture(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
}

void logf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 0) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    log(std::string_view(buffer.data(), static_cast<std::size_t>(size > 0 ? size : 0)));
}

void setLogFile(const std::string& path)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void setLogCapture(LogSink sink)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.capture = std::move(sink);
}

}  // namespace foundation
