#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/video_model.h"
#include "platform/ui/view_controller.h"

namespace ovl {

inline constexpr const char* kOVLVideoPlayerViewControllerScene = "OVLVideoPlayerViewController";

// Opens the phone player: a fresh "OVLVideoPlayerViewController" of the
// phone storyboard, given the video, the list it plays from, that list's
// title and the back button's title, presented over the presenter full
// screen with a cross-dissolve. Returns the player, or null when the
// storyboard has no player scene.
ui::ViewControllerRef presentOVLVideoPlayer(ui::ViewController& presenter, const std::shared_ptr<OVLVideoModel>& video,
                                            const std::vector<std::shared_ptr<OVLVideoModel>>& videoCollection,
                                            const std::optional<std::string>& videoCollectionTitle,
                                            const std::string& backButtonTitle, bool animated);

}  // namespace ovl
