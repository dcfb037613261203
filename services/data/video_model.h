#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/content_item.h"
#include "platform/ui/color.h"

namespace ovl {

class OVLShowModel;
class OVLSeriesModel;

// The playable item: stream address, duration, type and tags; belongs to a
// show, a series or both. Two models of one video are equal (isEqual, hash).
class OVLVideoModel : public OVLContentItem {
    FOUNDATION_OBJECT(OVLVideoModel)
public:
    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;
    const KeySet& suggestedObservationKeys() const override;

    std::int64_t identifier() const override { return videoID_; }
    std::string presentationTitle() const override { return title(); }
    foundation::Array videoIDs() const override { return foundation::Array{foundation::Value(videoID_)}; }
    std::string searchSortTitle() const override { return title(); }

    std::int32_t videoID() const { return videoID_; }
    double durationInMilliseconds() const { return durationInMilliseconds_; }
    double durationInSeconds() const { return durationInSeconds_; }
    // The running time as "1h 2m 5s"; empty until a duration is set.
    const std::string& duration() const { return duration_; }
    const std::string& typeCode() const { return typeCode_; }
    std::int32_t contentType() const { return contentType_; }
    std::int32_t seriesID() const { return seriesID_; }
    std::int32_t showID() const { return showID_; }
    const foundation::Array& tagIDs() const { return tagIDs_; }
    const std::string& tagSearchString() const { return tagSearchString_; }
    std::string videoURLString() const { return videoURLString_.value_or(""); }
    bool isFavorite() const { return favorite_; }
    bool isRecentlyWatched() const { return recentlyWatched_; }
    bool presentedInQuickPicks() const { return presentedInQuickPicks_; }

    void setDurationInMilliseconds(double milliseconds);
    void setTypeCode(const std::string& code);
    void setTagIDs(const foundation::Array& tagIDs);
    // Back to no tags given, as a model never populated.
    void clearTagIDs();
    // Flags only: the viewer's queues change through the catalogue store.
    void setFavorite(bool favorite);
    void setRecentlyWatched(bool recentlyWatched);
    void setPresentedInQuickPicks(bool presented);

    std::shared_ptr<OVLShowModel> showModel() const;
    std::shared_ptr<OVLSeriesModel> seriesModel() const;
    bool hasShow() const { return showID_ > 0; }
    bool hasSeries() const { return seriesID_ > 0; }
    std::string videoIDString() const { return std::to_string(videoID_); }
    std::string mediaTrackingIdentifier() const { return title(); }
    std::optional<foundation::Url> videoURL() const;
    std::optional<ui::Color> accentColor() const;

    // The watch's picture of the video (the keys of watchKitRepresentationKeys).
    static const std::vector<std::string>& watchKitRepresentationKeys();
    foundation::Value watchKitRepresentation() const;
    std::string showSeriesPresentationTitle() const;
    std::string categoryColorHexValue() const;
    std::string watchVideoDeepLinkURLString() const;
    std::string favoriteVideoDeepLinkURLString() const;
    std::string remoteVideoThumbnailURLString_38() const;
    std::string remoteVideoThumbnailURLString_42() const;

    bool passesRequiredAttributeIntegrityCheck() override;
    bool passesReferentialIntegrityCheck() override;

    bool isEqual(const foundation::Object& other) const;
    std::size_t hash() const { return static_cast<std::size_t>(static_cast<std::uint32_t>(videoID_)); }
    std::string description() const override;

    static std::optional<foundation::Url> deepLinkURLWithContentIdentifier(std::int64_t identifier,
                                                                           const std::string& source);

private:
    static const KeySet& staticSuggestedKeys();

    std::int32_t videoID_ = 0;
    double durationInMilliseconds_ = 0;
    double durationInSeconds_ = 0;
    std::string duration_;
    std::string typeCode_;
    std::int32_t contentType_ = 0;
    bool typeCodeRecognized_ = true;  // false for a code no content type has
    std::int32_t seriesID_ = 0;
    std::int32_t showID_ = 0;
    foundation::Array tagIDs_;
    bool tagIDsSet_ = false;
    std::string tagSearchString_;
    std::optional<std::string> videoURLString_;
    bool favorite_ = false;
    bool recentlyWatched_ = false;
    bool presentedInQuickPicks_ = false;
};

// A chosen video, the list it was chosen from (in display order) and the
// list's title: what a list screen hands to the player.
struct OVLVideoModelCollectionPair {
    std::shared_ptr<OVLVideoModel> videoModel;
    std::vector<std::shared_ptr<OVLVideoModel>> videoCollection;
    std::string videoCollectionTitle;
};

}  // namespace ovl
