/*
 * Turns each tracking call into an AnalyticsCall and passes it to record(), the one place where
 * its destination is chosen. With a recorder registered in the process-wide sink, the call is kept
 * in that recorder's memory; otherwise it becomes a JSON line appended to the log file. Recorders
 * register and leave under the sink's mutex, which record() also holds while storing, so a
 * recorder cannot be destroyed in the middle of a call.
 */
#include "platform/sdk/analytics.h"

#include <atomic>

#include "platform/foundation/date.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/standard_directories.h"

#include <fcntl.h>
#include <unistd.h>

namespace sdk {
namespace {

std::atomic<bool> debugLoggingOn{false};

struct Sink {
    std::mutex mutex;
    AnalyticsRecorder* recorder = nullptr;
};

// Built on first use, so it is ready even for a call made during another file's static
// initialisation.
Sink& sink()
{
    static Sink s;
    return s;
}

// Appends one line with a single write, so lines of several processes or
// threads never interleave.
void appendLine(const std::string& line)
{
    const std::string directory = foundation::standardDirectoryPath(foundation::StandardDirectory::Caches);
    // O_CREAT makes the file but not its parent directory, so the directory has to come first.
    foundation::createDirectory(directory);
    const int fd = ::open(Analytics::logFilePath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const ssize_t written = ::write(fd, line.data(), line.size());
    // The rest of a short write is not retried, since a second write could land behind another
    // writer's line.
    if (written != static_cast<ssize_t>(line.size()))
        foundation::log(foundation::LogLevel::Warning, "analytics: a line could not be written");
    ::close(fd);
}

}  // namespace

std::string Analytics::logFilePath()
{
    return foundation::standardDirectoryPath(foundation::StandardDirectory::Caches) + "/analytics.jsonl";
}

void Analytics::record(AnalyticsCall call)
{
    {
        // The lock order is sink, then recorder. The recorder's own methods hold just one of the
        // two at a time, so they cannot deadlock with this.
        std::lock_guard lock(sink().mutex);
        if (auto* recorder = sink().recorder) {
            std::lock_guard recorderLock(recorder->mutex_);
            recorder->calls_.push_back(std::move(call));
            // A recorded call ends here and reaches neither the debug log nor the file.
            return;
        }
    }
    if (debugLoggingOn) foundation::log("analytics: " + call.call + " " + call.name);
    // For example, trackMediaPlay("Intro", 12.5) gives call "trackMediaPlay", name "Intro", data
    // {"a.media.offset": 12.5} and the time in seconds since 1970.
    const foundation::Value line = foundation::Value::dictionary({{"call", call.call},
                                                                  {"name", call.name},
                                                                  {"data", call.data},
                                                                  {"time", foundation::Date::now().timeIntervalSince1970()}});
    appendLine(foundation::writeJson(line) + "\n");
}

void Analytics::setDebugLogging(bool enabled)
{
    // Stored before recording, so without a recorder switching on logs its own call and switching
    // off does not.
    debugLoggingOn = enabled;
    record({"setDebugLogging", enabled ? "on" : "off", {}});
}

bool Analytics::debugLogging() { return debugLoggingOn; }

void Analytics::collectLifecycleData() { record({"collectLifecycleData", "", {}}); }

void Analytics::trackState(const std::string& pageName, const foundation::Dictionary& contextData)
{
    record({"trackState", pageName, contextData});
}

void Analytics::trackAction(const std::string& action, const foundation::Dictionary& contextData)
{
    record({"trackAction", action, contextData});
}

void Analytics::trackMediaOpen(const std::string& mediaName, double length, const std::string& playerName,
                               const foundation::Dictionary& contextData)
{
    // Works on a copy; the two media keys set below replace entries of the same name from the
    // caller.
    auto data = contextData;
    data["a.media.length"] = length;
    data["a.media.playerName"] = playerName;
    record({"trackMediaOpen", mediaName, data});
}

void Analytics::trackMediaPlay(const std::string& mediaName, double offset)
{
    record({"trackMediaPlay", mediaName, {{"a.media.offset", offset}}});
}

void Analytics::trackMediaStop(const std::string& mediaName, double offset)
{
    record({"trackMediaStop", mediaName, {{"a.media.offset", offset}}});
}

void Analytics::trackMediaMilestone(const std::string& mediaName, int percent, const foundation::Dictionary& contextData)
{
    auto data = contextData;
    data["a.media.milestone"] = percent;
    record({"trackMediaMilestone", mediaName, data});
}

void Analytics::trackMediaComplete(const std::string& mediaName, double offset)
{
    record({"trackMediaComplete", mediaName, {{"a.media.offset", offset}}});
}

void Analytics::trackMediaClose(const std::string& mediaName) { record({"trackMediaClose", mediaName, {}}); }

AnalyticsRecorder::AnalyticsRecorder()
{
    std::lock_guard lock(sink().mutex);
    sink().recorder = this;
}

AnalyticsRecorder::~AnalyticsRecorder()
{
    std::lock_guard lock(sink().mutex);
    // A newer recorder may have taken the place since; destroying the older one must not
    // unregister it.
    if (sink().recorder == this) sink().recorder = nullptr;
}

std::vector<AnalyticsCall> AnalyticsRecorder::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<AnalyticsCall> AnalyticsRecorder::calls(const std::string& call) const
{
    std::vector<AnalyticsCall> found;
    // Walks the copy returned by calls(), so the mutex is not held during the comparison.
    for (auto& c : calls())
        if (c.call == call) found.push_back(c);
    return found;
}

void AnalyticsRecorder::clear()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace sdk
