#pragma once

#include <mutex>

namespace media {

// Posted on the default center after every change of the system volume,
// with the new level (a double from 0 to 1) under the parameter key.
inline constexpr const char* kSystemVolumeDidChangeNotification = "AVSystemController_SystemVolumeDidChangeNotification";
inline constexpr const char* kSystemVolumeNotificationParameter = "AVSystemController_AudioVolumeNotificationParameter";

// The device's output level, which the volume slider and the hardware keys
// change. On Linux it is the process's own level: the player screens hand it
// to their player.
class SystemVolume {
public:
    static SystemVolume& shared();

    double level() const;
    // Clamps to 0...1 and posts the change (also for an unchanged level, as
    // a key press at the end of the range does).
    void setLevel(double level);

    // Test hook: full volume, no post.
    void reset();

private:
    SystemVolume() = default;
    mutable std::mutex mutex_;
    double level_ = 1.0;
};

}  // namespace media
