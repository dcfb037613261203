/*
 * Formats each message before taking the lock, then writes it under one mutex to a lazily opened
 * file and to standard error. Path, stream and mutex sit in one shared object: changing the path
 * only closes the stream, and the next message opens the new file.
 */
#include "lmcode/source/log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

#include "platform/foundation/file_manager.h"
#include "platform/foundation/standard_directories.h"

namespace lm {

namespace {

constexpr std::size_t kMessageLimit = 32768;

struct LogFile {
    std::mutex mutex;
    // Empty: the default file, found when it is first opened.
    std::string path;
    std::ofstream stream;
};

LogFile& logFile()
{
    // Never destroyed, so a worker that logs during exit finds it intact;
    // the stream is flushed after every line instead.
    static auto* file = new LogFile;
    return *file;
}

std::string defaultLogFilePath()
{
    return foundation::standardDirectoryPath(foundation::StandardDirectory::Caches) + "/log.text";
}

void openLogFile(LogFile& file)
{
    std::string path = file.path;
    if (path.empty()) {
        path = defaultLogFilePath();
        foundation::createDirectory(std::filesystem::path(path).parent_path().string());
    }
    file.stream.open(path, std::ios::out | std::ios::trunc);
}

}  // namespace

std::string getTimeStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, because threads format their stamps here without holding the
    // lock.
    localtime_r(&now, &local);
    char text[80];
    std::size_t length = std::strftime(text, sizeof text, "%I:%M:%S %p", &local);
    return std::string(text, length);
}

void log(const char* format, ...)
{
    std::vector<char> message(kMessageLimit);
    va_list args;
    va_start(args, format);
    std::vsnprintf(message.data(), message.size(), format, args);
    va_end(args);
    std::string line = getTimeStamp() + ": " + message.data() + "\n";

    LogFile& file = logFile();
    std::lock_guard lock(file.mutex);
    // After a failed open the stream stays closed, so each later line tries again.
    if (!file.stream.is_open()) openLogFile(file);
    if (file.stream.is_open()) {
        file.stream << line;
        file.stream.flush();
    }
    std::cerr << line << std::flush;
}

void setLogFile(const std::string& path)
{
    LogFile& file = logFile();
    std::lock_guard lock(file.mutex);
    if (file.stream.is_open()) file.stream.close();
    // Drops error flags a failed write or open left behind, which would otherwise stay on the
    // reused stream.
    file.stream.clear();
    file.path = path;
}

}  // namespace lm
