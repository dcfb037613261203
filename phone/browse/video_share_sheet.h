#pragma once

#include <memory>

#include "services/app/analytics_utility.h"
#include "services/data/video_model.h"
#include "platform/ui/navigation_controller.h"

namespace ovl {

// Presents the share sheet for one video over the navigation controller:
// the video's share texts and sharing URL, the share-video tracking data
// for the page, and a snapshot of the navigation controller's view behind
// it, full screen with a cross-dissolve. Returns the sheet, or null when the
// storyboard has no share sheet.
ui::ViewControllerRef presentVideoShareSheet(ui::NavigationController& navigation, const std::shared_ptr<OVLVideoModel>& video,
                                             const OptionalText& parentPage);

}  // namespace ovl
