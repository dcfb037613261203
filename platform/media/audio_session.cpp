/*
 * Keeps the process-wide audio category and active flag, and reports the output route. Setters and
 * getters of the two values share one mutex, and the getters return copies. The values are only
 * recorded here; no audio device is touched.
 */
#include "platform/media/audio_session.h"

#include "platform/media/external_output.h"
#include "platform/media/media_error.h"

namespace media {

AudioSession& AudioSession::sharedInstance()
{
    static AudioSession session;
    return session;
}

bool AudioSession::setCategory(const std::string& category, foundation::Error* error)
{
    // Checked before anything is stored, so a rejected category leaves the old one in place.
    if (category != kAudioSessionCategorySoloAmbient && category != kAudioSessionCategoryAmbient &&
        category != kAudioSessionCategoryPlayback) {
        if (error) *error = mediaError(kMediaErrorUnknown, "The operation could not be completed", "unknown audio category " + category);
        return false;
    }
    std::lock_guard lock(mutex_);
    category_ = category;
    return true;
}

bool AudioSession::setActive(bool active, foundation::Error*)
{
    std::lock_guard lock(mutex_);
    active_ = active;
    return true;
}

std::string AudioSession::category() const
{
    std::lock_guard lock(mutex_);
    return category_;
}

bool AudioSession::isActive() const
{
    std::lock_guard lock(mutex_);
    return active_;
}

std::vector<AudioSessionPortDescription> AudioSession::currentRouteOutputs() const
{
    // Asked afresh on each call, so the answer follows the external output; no member is read,
    // hence no lock.
    if (const auto route = ExternalOutput::shared().routeName()) return {{kAudioSessionPortAirPlay, *route}};
    return {{kAudioSessionPortBuiltInSpeaker, "Speaker"}};
}

void AudioSession::reset()
{
    std::lock_guard lock(mutex_);
    category_ = kAudioSessionCategorySoloAmbient;
    active_ = false;
}

}  // namespace media
