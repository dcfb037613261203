#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/value.h"

namespace sdk {

// One call of the analytics service: its name ("trackState", "trackAction",
// "setDebugLogging", "collectLifecycleData", "trackMediaOpen", ...), the
// name it reports (page, action or media name) and its context data.
struct AnalyticsCall {
    std::string call;
    std::string name;
    foundation::Dictionary data;
};

// The analytics service's SDK. Every call becomes one JSON line in
// "analytics.jsonl" of the caches directory ({"call", "name", "data",
// "time"}), unless a recorder is installed, which then gets the calls.
// Safe from any thread.
class Analytics {
public:
    static void setDebugLogging(bool enabled);
    static bool debugLogging();
    static void collectLifecycleData();
    static void trackState(const std::string& pageName, const foundation::Dictionary& contextData);
    static void trackAction(const std::string& action, const foundation::Dictionary& contextData);

    // Media tracking: a media item opens with its length in seconds, plays
    // and stops at offsets, reports milestones, and closes.
    static void trackMediaOpen(const std::string& mediaName, double length, const std::string& playerName,
                               const foundation::Dictionary& contextData);
    static void trackMediaPlay(const std::string& mediaName, double offset);
    static void trackMediaStop(const std::string& mediaName, double offset);
    static void trackMediaMilestone(const std::string& mediaName, int percent, const foundation::Dictionary& contextData);
    static void trackMediaComplete(const std::string& mediaName, double offset);
    static void trackMediaClose(const std::string& mediaName);

    static std::string logFilePath();
    static void record(AnalyticsCall call);
};

// While it lives, every analytics call goes to it instead of the file.
class AnalyticsRecorder {
public:
    AnalyticsRecorder();
    ~AnalyticsRecorder();
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    std::vector<AnalyticsCall> calls() const;
    // The calls of one kind ("trackAction", say).
    std::vector<AnalyticsCall> calls(const std::string& call) const;
    void clear();

private:
    friend class Analytics;
    mutable std::mutex mutex_;
    std::vector<AnalyticsCall> calls_;
};

}  // namespace sdk
