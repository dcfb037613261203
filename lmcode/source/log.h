#pragma once

#include <string>

namespace lm {

// Writes one line "<time stamp>: <message>" to the framework log file and to
// the standard error stream. The message is formatted printf-style and cut at
// 32 767 bytes. Safe from any thread: lines never interleave.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The file the log writes to. By default (and after an empty path) it is
// "log.text" in the platform's cache directory, created when needed, never
// the working directory. Changing it closes the current file; the next line
// opens (and empties) the new one. An unopenable file leaves only the error
// stream.
void setLogFile(const std::string& path);

// The local time as "%I:%M:%S %p", for example 03:07:09 PM.
std::string getTimeStamp();

}  // namespace lm
