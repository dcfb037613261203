#pragma once

#include <string>

#include "platform/foundation/value.h"

namespace ovl {

// The media tracking both players report a video with: one media item per
// started video, named by the player, opened with its length and the
// players' common settings, closed with the context data of how it ended.
struct MediaTracking {
    static constexpr const char* kPlayerName = "OVL iOS Video Player";
    static constexpr const char* kMilestones = "10,20,30,40,50,60,70,80,90";

    // The item opens with its length in seconds, the player's name and
    // identifier (the application's, ".videoplayer" appended), milestones at
    // every tenth and segmentation by milestones.
    static void open(const std::string& name, double length);
    // The context is attached to the item, which completes at the time
    // watched and closes.
    static void close(const std::string& name, const foundation::Dictionary& context, double watched);
};

}  // namespace ovl
