/*
 * Keeps one process-wide level behind a mutex and announces each setLevel() through the default
 * notification center.
 */
#include "platform/media/system_volume.h"

#include <algorithm>

#include "platform/foundation/notification_center.h"

namespace media {

SystemVolume& SystemVolume::shared()
{
    static SystemVolume volume;
    return volume;
}

double SystemVolume::level() const
{
    std::lock_guard lock(mutex_);
    return level_;
}

void SystemVolume::setLevel(double level)
{
    const double clamped = std::clamp(level, 0.0, 1.0);
    {
        // The lock ends before the post, so an observer that calls level() from its handler does
        // not deadlock.
        std::lock_guard lock(mutex_);
        level_ = clamped;
    }
    // Sends the clamped value: 1.3 arrives as 1.0.
    foundation::NotificationCenter::defaultCenter().post(kSystemVolumeDidChangeNotification, nullptr,
                                                         {{kSystemVolumeNotificationParameter, clamped}});
}

void SystemVolume::reset()
{
    std::lock_guard lock(mutex_);
    level_ = 1.0;
}

}  // namespace media
