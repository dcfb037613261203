#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace foundation {

// The process log: one line per call to stderr and, when set, a file.
// Thread-safe; lines from several threads never interleave.
void log(std::string_view line);
// printf-style.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Also appends every line to the file (empty path: stop).
void setLogFile(const std::string& path);

// Tests capture lines: while a capture is installed, lines go to it instead
// of stderr.
using LogSink = std::function<void(std::string_view)>;
void setLogCapture(LogSink sink);

}  // namespace foundation
