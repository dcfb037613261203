#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/object_model.h"

namespace ovl {

class OVLContentItem;
class OVLShowModel;
class OVLSeriesModel;

// The field/value content list of a promotion: each element's "field" and
// "value", in order (a later field overrides an earlier one when applied).
struct PromotionField {
    std::string field;
    foundation::Value value;
};
std::vector<PromotionField> promotionFields(const foundation::Array& content);

// One promotion of the featured feed: a show, a series or both.
class OVLFeaturedShowsAndSeriesCollectionEntry : public OVLObjectModel {
    FOUNDATION_OBJECT(OVLFeaturedShowsAndSeriesCollectionEntry)
public:
    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;

    std::int32_t entryID() const { return entryID_; }
    std::string name() const { return name_.value_or(""); }
    std::int32_t showID() const { return showID_; }
    std::int32_t seriesID() const { return seriesID_; }
    // Reads the "showid" and "seriesid" fields; the list is not kept.
    void setContent(const foundation::Array& content);

    bool hasShow() const { return showID_ > 0; }
    bool hasSeries() const { return seriesID_ > 0; }
    std::shared_ptr<OVLShowModel> showModel() const;
    std::shared_ptr<OVLSeriesModel> seriesModel() const;
    // The series when the entry has one, else the show, else nothing.
    std::shared_ptr<OVLContentItem> contentItemModel() const;

private:
    std::int32_t entryID_ = 0;
    std::optional<std::string> name_;
    std::int32_t showID_ = 0;
    std::int32_t seriesID_ = 0;
};

// The editor's list of shows and series promoted on the Find screens.
class OVLFeaturedShowsAndSeriesCollection : public OVLObjectModel {
    FOUNDATION_OBJECT(OVLFeaturedShowsAndSeriesCollection)
public:
    using Entries = std::vector<std::shared_ptr<OVLFeaturedShowsAndSeriesCollectionEntry>>;

    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;

    std::int32_t collectionID() const { return collectionID_; }
    // Appends one entry per promotion object; the list is not kept.
    void setPromotion(const foundation::Array& promotion);
    Entries& collectionEntries() { return collectionEntries_; }
    Entries featuredShowsAndSeriesCollectionEntries() const { return collectionEntries_; }
    // Each entry's content item in entry order, unresolved entries left out.
    std::vector<std::shared_ptr<OVLContentItem>> featuredContentModels() const;

private:
    std::int32_t collectionID_ = 0;
    Entries collectionEntries_;
};

}  // namespace ovl
