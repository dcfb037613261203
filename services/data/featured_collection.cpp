/*
 * Turns promotion objects from a feed into entries that hold a show and a series identifier, and
 * resolves those to models on request. Setting "promotion" on the collection builds the entries,
 * and setting "content" on an entry picks the identifiers out of its field/value list. The models
 * are not stored: they are asked of the catalogue lookup at each call, so a result depends on what
 * the lookup can supply at that moment.
 */
#include "services/data/featured_collection.h"

#include "services/data/catalogue_lookup.h"
#include "services/data/model_values.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"

namespace ovl {

using foundation::Value;

std::vector<PromotionField> promotionFields(const foundation::Array& content)
{
    std::vector<PromotionField> fields;
    // An element without a text "field" is skipped, while its "value" is passed on whatever its
    // kind, leaving conversion to the caller.
    for (const auto& element : content)
        if (auto* field = element["field"].getString()) fields.push_back({*field, element["value"]});
    return fields;
}

const foundation::ClassInfo& OVLFeaturedShowsAndSeriesCollectionEntry::staticClassInfo()
{
    using C = OVLFeaturedShowsAndSeriesCollectionEntry;
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLFeaturedShowsAndSeriesCollectionEntry", OVLObjectModel::staticClassInfo())
            .property("entryID", &C::entryID_)
            .readonly("name", &C::name, &C::name_)
            .property(
                "content", [](const C&) { return Value(); },
                [](C& c, const Value& v) {
                    // Anything but an array is ignored, so the identifiers keep the values they
                    // had.
                    if (auto* a = v.getArray()) c.setContent(*a);
                })
            .property("showID", &C::showID_)
            .property("seriesID", &C::seriesID_)
            .build();
    return info;
}

const KeyMap& OVLFeaturedShowsAndSeriesCollectionEntry::dictionaryKeyMap() const
{
    // Property names on the left, feed keys on the right. The show and series identifiers are
    // missing here because they arrive inside "content".
    static const KeyMap map{{"entryID", "promotionId"}, {"name", "name"}, {"content", "content"}};
    return map;
}

const KeySet& OVLFeaturedShowsAndSeriesCollectionEntry::requiredKeys() const
{
    static const KeySet keys{"entryID"};
    return keys;
}

void OVLFeaturedShowsAndSeriesCollectionEntry::setContent(const foundation::Array& content)
{
    // Field names are matched exactly, in lower case, and others are passed over. With "showid" 7
    // followed by "showid" 9, the entry ends up with 9.
    for (const auto& [field, value] : promotionFields(content)) {
        if (field == "showid")
            setProperty("showID", showID_, static_cast<std::int32_t>(integerValue(value)));
        else if (field == "seriesid")
            setProperty("seriesID", seriesID_, static_cast<std::int32_t>(integerValue(value)));
    }
}

std::shared_ptr<OVLShowModel> OVLFeaturedShowsAndSeriesCollectionEntry::showModel() const
{
    auto* lookup = catalogueLookup();
    // An identifier of zero or below never reaches the lookup, and a missing lookup gives null
    // just as an entry without a show does.
    return hasShow() && lookup ? lookup->showModelWithID(showID_) : nullptr;
}

std::shared_ptr<OVLSeriesModel> OVLFeaturedShowsAndSeriesCollectionEntry::seriesModel() const
{
    auto* lookup = catalogueLookup();
    return hasSeries() && lookup ? lookup->seriesModelWithID(seriesID_) : nullptr;
}

std::shared_ptr<OVLContentItem> OVLFeaturedShowsAndSeriesCollectionEntry::contentItemModel() const
{
    // The choice rests on the identifiers, not on what they resolve to: with series 4 and show 7,
    // a series the lookup cannot find gives null and the show is not tried.
    if (hasSeries()) return seriesModel();
    if (hasShow()) return showModel();
    return nullptr;
}

const foundation::ClassInfo& OVLFeaturedShowsAndSeriesCollection::staticClassInfo()
{
    using C = OVLFeaturedShowsAndSeriesCollection;
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLFeaturedShowsAndSeriesCollection", OVLObjectModel::staticClassInfo())
            .property("collectionID", &C::collectionID_)
            .property(
                "promotion", [](const C&) { return Value(); },
                [](C& c, const Value& v) {
                    if (auto* a = v.getArray()) c.setPromotion(*a);
                })
            .build();
    return info;
}

const KeyMap& OVLFeaturedShowsAndSeriesCollection::dictionaryKeyMap() const
{
    static const KeyMap map{{"collectionID", "sectionId"}, {"promotion", "promotion"}};
    return map;
}

const KeySet& OVLFeaturedShowsAndSeriesCollection::requiredKeys() const
{
    static const KeySet keys{"collectionID"};
    return keys;
}

void OVLFeaturedShowsAndSeriesCollection::setPromotion(const foundation::Array& promotion)
{
    // Adds to the entries already there, so setting a second promotion list extends the first
    // instead of replacing it.
    for (const auto& object : promotion)
        collectionEntries_.push_back(initWithDictionary<OVLFeaturedShowsAndSeriesCollectionEntry>(object));
}

std::vector<std::shared_ptr<OVLContentItem>> OVLFeaturedShowsAndSeriesCollection::featuredContentModels() const
{
    std::vector<std::shared_ptr<OVLContentItem>> models;
    // Entries that resolve to nothing are dropped, so positions here need not match those in
    // collectionEntries_.
    for (const auto& entry : collectionEntries_)
        if (auto item = entry->contentItemModel()) models.push_back(std::move(item));
    return models;
}

}  // namespace ovl
