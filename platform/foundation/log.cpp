/*
 * Builds each log line and writes it to stderr or the capture, and to the log file when one is
 * open. The public log functions end in emit(), which filters by level, adds the prefix and does
 * the output under one mutex. The level is a separate atomic, so dropped lines never take that
 * mutex.
 */
#include "platform/foundation/log.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <unistd.h>

#include "platform/foundation/number_format.h"

namespace foundation {

namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    LogSink capture;
};

LogState& state()
{
    // Never deleted, so destructors of static objects can still log during exit.
    static auto* shared = new LogState;
    return *shared;
}

std::atomic<LogLevel>& currentLevel()
{
    static std::atomic<LogLevel> level{LogLevel::Info};
    return level;
}

std::string linePrefix()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // The part below one second: 1234567 ms since the epoch gives 567.
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return stringWithFormat("%s.%03d %s[%d] ", text, static_cast<int>(millis), program_invocation_short_name,
                            static_cast<int>(::getpid()));
}

void emit(LogLevel level, std::string_view line)
{
    if (level < currentLevel().load(std::memory_order_relaxed)) return;
    LogState& s = state();
    std::string dated = linePrefix() + std::string(line) + "\n";
    std::lock_guard lock(s.mutex);
    // Runs with the mutex held, so a capture must not log or call setLogCapture() or setLogFile(),
    // which would lock it again.
    if (s.capture) s.capture(line);
    else std::fwrite(dated.data(), 1, dated.size(), stderr);
    if (s.file) {
        std::fwrite(dated.data(), 1, dated.size(), s.file);
        // Flushed per line, so lines already logged are not left in the stdio buffer if the
        // process crashes.
        std::fflush(s.file);
    }
}

}  // namespace

void log(std::string_view line) { emit(LogLevel::Info, line); }

void log(LogLevel level, std::string_view line) { emit(level, line); }

void logv(const char* format, va_list args) { emit(LogLevel::Info, stringWithFormatV(format, args)); }

void logf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    logv(format, args);
    va_end(args);
}

void logf(LogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = stringWithFormatV(format, args);
    va_end(args);
    emit(level, line);
}

void setLogLevel(LogLevel level) { currentLevel().store(level, std::memory_order_relaxed); }

LogLevel logLevel() { return currentLevel().load(std::memory_order_relaxed); }

bool setLogFile(const std::string& path)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so a failed open leaves no file set.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    // Appends to existing content, and "e" keeps the descriptor from being inherited across exec.
    s.file = std::fopen(path.c_str(), "ae");
    return s.file != nullptr;
}

void setLogCapture(LogSink sink)
{
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.capture = std::move(sink);
}

}  // namespace foundation
