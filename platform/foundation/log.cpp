#include "platform/foundation/log.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <unistd.h>

#include "platform/foundation/string_format.h"

namespace foundation {

namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    int captures = 0;
    std::vector<std::string> captured;
};

LogState& state()
{
    static auto* shared = new LogState;
    return *shared;
}

std::atomic<LogLevel>& currentLevel()
{
    static std::atomic<LogLevel> level{LogLevel::Info};
    return level;
}

std::string timestamp()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return stringWithFormat("%s.%03d", text, static_cast<int>(millis));
}

void emit(LogLevel level, std::string_view message)
{
    if (level < currentLevel().load(std::memory_order_relaxed)) return;
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    if (log.captures > 0) {
        log.captured.emplace_back(message);
        return;
    }
    std::string line = timestamp() + " " + program_invocation_short_name + "[" + std::to_string(::getpid()) +
                       "] " + std::string(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (log.file) {
        std::fwrite(line.data(), 1, line.size(), log.file);
        std::fflush(log.file);
    }
}

}  // namespace

void log(std::string_view message) { emit(LogLevel::Info, message); }

void log(LogLevel level, std::string_view message) { emit(level, message); }

void logf(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::string message = stringWithFormatV(format, arguments);
    va_end(arguments);
    emit(LogLevel::Info, message);
}

void logf(LogLevel level, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::string message = stringWithFormatV(format, arguments);
    va_end(arguments);
    emit(level, message);
}

void setLogLevel(LogLevel level) { currentLevel().store(level, std::memory_order_relaxed); }

LogLevel logLevel() { return currentLevel().load(std::memory_order_relaxed); }

bool setLogFile(const std::string& path)
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    if (log.file) {
        std::fclose(log.file);
        log.file = nullptr;
    }
    if (path.empty()) return true;
    log.file = std::fopen(path.c_str(), "ae");
    return log.file != nullptr;
}

LogCapture::LogCapture()
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    if (log.captures++ == 0) log.captured.clear();
}

LogCapture::~LogCapture()
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    --log.captures;
}

std::vector<std::string> LogCapture::lines() const
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    return log.captured;
}

bool LogCapture::contains(std::string_view fragment) const
{
    for (const auto& line : lines()) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::clear()
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    log.captured.clear();
}

}  // namespace foundation
