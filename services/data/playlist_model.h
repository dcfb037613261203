#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/object_model.h"

namespace ovl {

class OVLVideoModel;

// An editor's ordered list of videos (featured, most popular, full episodes,
// recommended playlists).
class OVLPlaylistModel : public OVLObjectModel {
    FOUNDATION_OBJECT(OVLPlaylistModel)
public:
    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;
    const KeySet& suggestedObservationKeys() const override;

    std::uint32_t playlistID() const { return playlistID_; }
    std::string title() const { return title_.value_or(""); }
    const std::optional<foundation::Array>& videos() const { return videos_; }
    void setVideos(foundation::Array videos);
    // The "id" of each entry of videos, in order, repeats kept; null until
    // videos is set.
    std::optional<foundation::Array> videoIDs() const;
    std::int32_t playlistType() const { return playlistType_; }
    void setPlaylistType(std::int32_t type) { setProperty("playlistType", playlistType_, type); }
    void setTitle(std::string title) { setProperty("title", title_, std::optional<std::string>(std::move(title))); }

    std::vector<std::shared_ptr<OVLVideoModel>> videoModels() const;

private:
    static const KeySet& staticKeys();

    std::uint32_t playlistID_ = 0;
    std::optional<std::string> title_;
    std::optional<foundation::Array> videos_;
    std::int32_t playlistType_ = 0;
};

// A topic name with an identifier.
class OVLTagModel : public OVLObjectModel {
    FOUNDATION_OBJECT(OVLTagModel)
public:
    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;
    const KeySet& suggestedObservationKeys() const override;

    std::uint32_t tagID() const { return tagID_; }
    std::string tagName() const { return tagName_.value_or(""); }

private:
    static const KeySet& staticKeys();

    std::uint32_t tagID_ = 0;
    std::optional<std::string> tagName_;
};

}  // namespace ovl
