/*
 * Decides whether a failed video is restarted or the alert goes up.
 */
#include "tablet/player/playback_retries.h"

namespace OVL {

namespace {

constexpr double kShortestResumeTime = 0.3;

}  // namespace

PlaybackRetries::Outcome PlaybackRetries::engineFailed(ovl::OVLVideoPlaybackManager& engine,
                                                      const ovl::OVLPlaybackEntryRef& entry, double playbackTime)
{
    if (alertShown_) return Outcome::AlertAlreadyShown;
    // A null entry can't be restarted. The alert leaves count_ alone, so after its dismissal the
    // next engine failure raises it again until a video has ended.
    if (count_ >= kRetries || !entry) return showAlert();
    ++count_;
    // Failing at 12 s resumes at 12; at 0.3 s or less an older resume time is cleared.
    resumeTime_ = playbackTime > kShortestResumeTime ? std::optional<double>(playbackTime) : std::nullopt;
    // A move to the current entry does nothing: the retry restarts it.
    engine.reloadPlaybackEntry(entry);
    return Outcome::Retried;
}

PlaybackRetries::Outcome PlaybackRetries::playerFailed()
{
    if (alertShown_) return Outcome::AlertAlreadyShown;
    return showAlert();
}

PlaybackRetries::Outcome PlaybackRetries::showAlert()
{
    alertShown_ = true;
    return Outcome::ShowAlert;
}

}  // namespace OVL
