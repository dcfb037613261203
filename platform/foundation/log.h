#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The application log. Every line goes to stderr, and to a log file when one
// is set, as "<local date and time with milliseconds> <program>[<pid>] <message>".
// Each message is written whole, from any thread. Prefixes such
// as the class and method name are the caller's business.
enum class LogLevel { Debug, Info, Warning, Error };

void log(std::string_view message);
void log(LogLevel level, std::string_view message);
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logf(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Messages below the level are dropped. The default is Info.
void setLogLevel(LogLevel level);
LogLevel logLevel();

// Also appends every line to this file; an empty path stops that. False when
// the file cannot be opened (the log then goes to stderr only).
bool setLogFile(const std::string& path);

// While one exists, logged messages (without the date prefix) are collected
// here instead of going to stderr and the log file. Tests use it to check
// what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;
    void clear();
};

}  // namespace foundation
