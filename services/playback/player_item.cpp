/*
 * Ties a media player item to its content ID and content type, so that playback code handed a
 * plain item can recover them by a checked cast and log them readably.
 */
#include "services/playback/player_item.h"

#include <cstdio>

namespace ovl {

OVLPlayerItem::OVLPlayerItem(std::shared_ptr<media::Asset> asset, std::int64_t contentID, std::uint32_t contentType)
    : media::PlayerItem(std::move(asset)), contentID_(contentID), contentType_(contentType)
{
}

std::shared_ptr<OVLPlayerItem> OVLPlayerItem::playerItem(std::shared_ptr<media::Asset> asset, std::int64_t contentID,
                                                         std::uint32_t contentType)
{
    return std::make_shared<OVLPlayerItem>(std::move(asset), contentID, contentType);
}

// Interstitials are split further by isDefaultInterstitial. Any other type gives an empty string,
// which leaves the type blank in description; a video with ID 42 ends in "Video [42]".
std::string OVLPlayerItem::ovl_contentTypeString() const
{
    if (contentType_ == OVLPlayerItemContentTypeVideo) return "Video";
    if (contentType_ == OVLPlayerItemContentTypeInterstitial)
        return isDefaultInterstitial ? "Default-Interstitial" : "Rendered-Interstitial";
    return "";
}

std::string OVLPlayerItem::description() const
{
    char address[32];
    std::snprintf(address, sizeof address, "<OVLPlayerItem: %p>", static_cast<const void*>(this));
    return std::string(address) + " - " + ovl_contentTypeString() + " [" + std::to_string(contentID_) + "]";
}

// Gives null for a null item or one of another class, so callers must test the result.
std::shared_ptr<OVLPlayerItem> asOVLPlayerItem(const std::shared_ptr<media::PlayerItem>& item)
{
    return std::dynamic_pointer_cast<OVLPlayerItem>(item);
}

}  // namespace ovl
