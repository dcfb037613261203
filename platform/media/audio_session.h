#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/error.h"

namespace media {

inline constexpr const char* kAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* kAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* kAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* kAudioSessionPortAirPlay = "AirPlay";
inline constexpr const char* kAudioSessionPortBuiltInSpeaker = "Speaker";

struct AudioSessionPortDescription {
    std::string portType;
    std::string portName;
};

// The process's audio session: its category and whether it is active, and
// the current output route (the external output when one is chosen, else
// the speaker).
class AudioSession {
public:
    static AudioSession& sharedInstance();

    // False, with an error, for a category the session does not know.
    bool setCategory(const std::string& category, foundation::Error* error = nullptr);
    bool setActive(bool active, foundation::Error* error = nullptr);
    std::string category() const;
    bool isActive() const;
    std::vector<AudioSessionPortDescription> currentRouteOutputs() const;

    // Test hook: the starting category, inactive.
    void reset();

private:
    AudioSession() = default;
    mutable std::mutex mutex_;
    std::string category_ = kAudioSessionCategorySoloAmbient;
    bool active_ = false;
};

}  // namespace media
