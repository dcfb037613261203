/*
 * Reports the start and end of a video to analytics. The name ties the calls together, so close()
 * needs the same name that open() was given.
 */
#include "services/app/media_tracking.h"

#include "platform/sdk/analytics.h"
#include "services/data/data_settings.h"

namespace ovl {

void MediaTracking::open(const std::string& name, double length)
{
    sdk::Analytics::trackMediaOpen(name, length, kPlayerName,
                                   {{"playerID", OVLDataSettings::shared().bundleIdentifier + ".videoplayer"},
                                    {"milestones", kMilestones},
                                    {"segmentByMilestones", true}});
}

void MediaTracking::close(const std::string& name, const foundation::Dictionary& context, double watched)
{
    // Recorded first, so that the context arrives before the item is completed and closed.
    sdk::Analytics::record({"trackMedia", name, context});
    sdk::Analytics::trackMediaComplete(name, watched);
    sdk::Analytics::trackMediaClose(name);
}

}  // namespace ovl
