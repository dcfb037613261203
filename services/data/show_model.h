#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/content_item.h"

namespace ovl {

class OVLSeriesModel;
class OVLVideoModel;

// A show: standalone, or an episode of a series with season and episode
// numbers. Fed by one object of the show or episode feed.
class OVLShowModel : public OVLContentItem {
    FOUNDATION_OBJECT(OVLShowModel)
public:
    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;
    const KeySet& suggestedObservationKeys() const override;

    std::int64_t identifier() const override { return showID_; }
    std::string presentationTitle() const override { return presentationTitle_.value_or(""); }
    foundation::Array videoIDs() const override { return videoIDs_.value_or(foundation::Array()); }
    std::string searchSortTitle() const override { return seriesShowTitle(); }

    std::int32_t showID() const { return showID_; }
    std::string seriesPresentationTitle() const { return seriesPresentationTitle_.value_or(""); }
    std::int32_t seriesID() const { return seriesID_; }
    std::int32_t seasonNumber() const { return seasonNumber_; }
    std::int32_t episodeNumber() const { return episodeNumber_; }
    bool hasGallery() const { return hasGallery_; }
    const std::vector<std::string>& tags() const { return tags_; }
    const std::string& tagSearchString() const { return tagSearchString_; }
    const std::string& iTunesStoreURLString() const { return iTunesStoreURLString_; }

    // Tag objects ({"id", "value"}): keeps the distinct values.
    void setTags(const foundation::Array& tagObjects);
    // Keeps only the store address of partner 42.
    void setPartnerProductList(const foundation::Dictionary& list);

    std::string seriesShowTitle() const;
    std::string seriesShowPresentationTitle() const;
    std::string titleSeasonEpisodeString() const;
    std::string searchString() const;
    bool hasSeries() const { return seriesID_ > 0; }
    std::optional<foundation::Url> galleryThumbnailURL() const;
    std::optional<foundation::Url> iTunesStoreURL() const;
    std::vector<std::shared_ptr<OVLVideoModel>> videoModels() const;
    std::shared_ptr<OVLSeriesModel> seriesModel() const;

    bool passesReferentialIntegrityCheck() override;

    static std::optional<foundation::Url> deepLinkURLWithContentIdentifier(std::int64_t identifier,
                                                                           const std::string& source);
    // The "url" of the first link of partner 42 in a product list.
    static std::string iTunesURLStringFromProductPartnerList(const foundation::Dictionary& list);

private:
    static const KeySet& staticSuggestedKeys();

    std::int32_t showID_ = 0;
    std::optional<std::string> presentationTitle_;
    SharedText seriesPresentationTitle_;  // the same for every episode of a series
    std::int32_t seriesID_ = 0;
    std::int32_t seasonNumber_ = 0;
    std::int32_t episodeNumber_ = 0;
    bool hasGallery_ = false;
    std::optional<foundation::Array> videoIDs_;
    std::vector<std::string> tags_;
    std::string tagSearchString_;
    std::string iTunesStoreURLString_;
};

}  // namespace ovl
