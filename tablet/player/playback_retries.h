#pragma once

#include <optional>
#include <string>

#include "services/playback/video_playback_manager.h"

namespace OVL {

// The player's answer to failing videos: an entry the engine reports failed
// is started afresh four times, the fifth failure in a row (no video ending
// normally in between) shows the error alert; a failure of the embedded
// player shows it at once. Only one alert is up at a time: failures while it
// shows do nothing more.
class PlaybackRetries {
public:
    static constexpr int kRetries = 4;
    enum class Outcome { Retried, ShowAlert, AlertAlreadyShown };

    // Restarts the entry (from the playback time when it is past 0.3 s)
    // unless its retries are used up.
    Outcome engineFailed(ovl::OVLVideoPlaybackManager& engine, const ovl::OVLPlaybackEntryRef& entry, double playbackTime);
    Outcome playerFailed();
    void videoEnded() { count_ = 0; }
    void alertDismissed() { alertShown_ = false; }

    int count() const { return count_; }
    // Where the restarted entry is sought once it is ready; none: from its start.
    std::optional<double> resumeTime() const { return resumeTime_; }

private:
    Outcome showAlert();

    int count_ = 0;
    bool alertShown_ = false;
    std::optional<double> resumeTime_;
};

inline constexpr const char* kFailureAlertTitle = "Unable to Play Content";
inline constexpr const char* kFailureAlertButton = "Dismiss";

}  // namespace OVL
