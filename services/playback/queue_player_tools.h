#pragma once

#include <memory>
#include <string_view>

#include "platform/foundation/error.h"
#include "platform/media/queue_player.h"

namespace ovl {

// The domain of the players' and the engine's own errors.
inline constexpr const char* kOVLVideoPlayerErrorDomain = "OVLVideoPlayerErrorDomain";

// The item after the current one; none when the current item is the last or there is none.
std::shared_ptr<media::PlayerItem> ovl_nextItem(const media::QueuePlayer& player);
// Local movie files and streams may share one queue (system version 9.0 or later).
bool ovl_supportsMixedContentSources();
// The system version the check above compares (numerically, part by part).
void ovl_setSystemVersion(std::string_view version);
bool ovl_versionAtLeast(std::string_view version, std::string_view minimum);
// The system version is the minimum or later.
bool ovl_systemVersionAtLeast(std::string_view minimum);
// Removes every item after the given one; none, or an item not queued, removes nothing.
void ovl_removeItemsAfterItem(media::QueuePlayer& player, const std::shared_ptr<media::PlayerItem>& item);
// Inserts after `after` (none: at the end); false with error code 4 when the player refuses.
bool ovl_insertPlayerItem(media::QueuePlayer& player, const std::shared_ptr<media::PlayerItem>& item,
                          const std::shared_ptr<media::PlayerItem>& after, foundation::Error* error);
// Puts `replacement` in the place of `item` (advancing when `item` is current);
// false with code 5 for a missing item, or the insertion's failure.
bool ovl_replaceItem(media::QueuePlayer& player, const std::shared_ptr<media::PlayerItem>& item,
                     const std::shared_ptr<media::PlayerItem>& replacement, foundation::Error* error);

}  // namespace ovl
