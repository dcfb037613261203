#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

namespace foundation {

// The process log: one line per call to stderr and, when set, a file, as
// "<local date and time with milliseconds> <program>[<pid>] <line>".
// Thread-safe; lines from several threads never interleave. Prefixes such as
// the class and method name are the caller's business.
enum class LogLevel { Debug, Info, Warning, Error };

void log(std::string_view line);
void log(LogLevel level, std::string_view line);
// printf-style.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logf(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logv(const char* format, va_list args);

// Lines below the level are dropped; plain log() and logf() are Info, the
// default level.
void setLogLevel(LogLevel level);
LogLevel logLevel();

// Also appends every line to the file (empty path: stop). False when the file
// cannot be opened; the log then goes on without a file.
bool setLogFile(const std::string& path);

// Tests capture lines: while a capture is installed, lines (without the date
// prefix) go to it instead of stderr. An empty sink removes the capture.
using LogSink = std::function<void(std::string_view)>;
void setLogCapture(LogSink sink);

}  // namespace foundation
