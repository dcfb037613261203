#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/player_item.h"

namespace ovl {

enum OVLPlayerItemContentType : std::uint32_t { OVLPlayerItemContentTypeVideo = 0, OVLPlayerItemContentTypeInterstitial = 1 };

// One item of the engine's queue: the entry's video or the interstitial
// movie played before it. Both items of an entry carry its identifier.
class OVLPlayerItem : public media::PlayerItem {
public:
    OVLPlayerItem(std::shared_ptr<media::Asset> asset, std::int64_t contentID, std::uint32_t contentType);
    static std::shared_ptr<OVLPlayerItem> playerItem(std::shared_ptr<media::Asset> asset, std::int64_t contentID,
                                                     std::uint32_t contentType);

    std::int64_t ovl_contentID() const { return contentID_; }
    std::uint32_t ovl_contentType() const { return contentType_; }
    // "Video", "Default-Interstitial" or "Rendered-Interstitial"; "" for other types.
    std::string ovl_contentTypeString() const;
    // "<address> - <type string> [<content ID>]".
    std::string description() const;

    // For an interstitial: the category's shipped movie rather than the video's own.
    bool isDefaultInterstitial = false;

private:
    std::int64_t contentID_;
    std::uint32_t contentType_;
};

// The engine's items among a queue's (others count as none).
std::shared_ptr<OVLPlayerItem> asOVLPlayerItem(const std::shared_ptr<media::PlayerItem>& item);

}  // namespace ovl
