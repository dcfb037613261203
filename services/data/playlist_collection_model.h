#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/data/feed_list_entry.h"
#include "services/data/object_model.h"

namespace ovl {

// A titled collection of playlist feeds.
class OVLPlaylistCollectionModel : public OVLObjectModel {
    FOUNDATION_OBJECT(OVLPlaylistCollectionModel)
public:
    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;

    std::uint32_t collectionID() const { return collectionID_; }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<FeedListEntries>& playlistFeedListEntries() const { return playlistFeedListEntries_; }
    // One entry per element that forms one, in array order; the array itself is not kept.
    void setPlaylistFeeds(const foundation::Value& feeds);

private:
    std::uint32_t collectionID_ = 0;
    std::optional<std::string> title_;
    std::optional<FeedListEntries> playlistFeedListEntries_;
};

}  // namespace ovl
