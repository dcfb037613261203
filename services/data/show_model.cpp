/*
 * Describes a show to the property system and derives titles, search text, image and store
 * addresses and related models from its members. Tags and the partner product list pass through
 * setters that reduce them: tags to distinct names plus one search string, the product list to a
 * single store address. Combined titles are built anew on each call from the members. The series
 * and the videos are held by id and looked up in the catalogue when asked for.
 */
#include "services/data/show_model.h"

#include <set>

#include "services/data/catalogue_lookup.h"
#include "services/data/data_integrity_reporter.h"
#include "services/data/model_values.h"
#include "services/data/series_model.h"
#include "services/data/video_model.h"

namespace ovl {

using foundation::Array;
using foundation::Value;

const foundation::ClassInfo& OVLShowModel::staticClassInfo()
{
    using C = OVLShowModel;
    static const foundation::ClassInfo info = [] {
        foundation::ClassBuilder<C> b("OVLShowModel", OVLContentItem::staticClassInfo());
        // Order matters in this chain: kind() takes no key and follows the property it describes.
        // seriesShowTitle has no member behind it, so affectedBy() names the two keys it is
        // computed from. The product list reads back as null because only the address taken from
        // it is stored.
        b.property("showID", &C::showID_)
            .property("presentationTitle", &C::presentationTitle_)
            .property("seriesPresentationTitle", &C::seriesPresentationTitle_)
            .kind(foundation::PropertyKind::Text)
            .readonly("seriesShowTitle", &C::seriesShowTitle)
            .affectedBy("seriesShowTitle", {"seriesPresentationTitle", "title"})
            .property("seriesID", &C::seriesID_)
            .property("seasonNumber", &C::seasonNumber_)
            .property("episodeNumber", &C::episodeNumber_)
            .property("hasGallery", &C::hasGallery_)
            .property("videoIDs", &C::videoIDs_)
            .property(
                "tags", [](const C& c) { return stringArray(c.tags_); },
                [](C& c, const Value& v) {
                    // A value that is not an array, null included, leaves the earlier tags in
                    // place.
                    if (auto* a = v.getArray()) c.setTags(*a);
                })
            .readonly("tagSearchString", &C::tagSearchString)
            .property(
                "partnerProductList", [](const C&) { return Value(); },
                [](C& c, const Value& v) {
                    // Null clears the store address, since an empty dictionary yields an empty
                    // string. A value of another type changes nothing.
                    if (auto* d = v.getDictionary()) c.setPartnerProductList(*d);
                    else if (v.isNull()) c.setPartnerProductList({});
                })
            .readonly("iTunesStoreURLString", &C::iTunesStoreURLString);
        return withAggregate(b, staticSuggestedKeys()).build();
    }();
    return info;
}

const KeyMap& OVLShowModel::dictionaryKeyMap() const
{
    // tagList.tag leads to the array of tag objects that setTags() reduces, and partnerProductList
    // to the dictionary that setPartnerProductList() searches.
    static const KeyMap map{
        {"showID", "id"},
        {"title", "title"},
        {"presentationTitle", "presentationTitle"},
        {"seriesPresentationTitle", "seriesTitle"},
        {"seriesShowTitle", "seriesShowTitle"},
        {"descriptionText", "longDescription"},
        {"category", "category.value"},
        {"categoryID", "category.id"},
        {"imagePrefix", "imageBasePath"},
        {"seriesID", "seriesId"},
        {"seasonNumber", "seasonNumber"},
        {"episodeNumber", "episodeNumber"},
        {"sharingURLString", "url"},
        {"hasGallery", "hasImageGallery"},
        {"videoIDs", "videoIdList"},
        {"tags", "tagList.tag"},
        {"disabled", "disableFlag"},
        {"partnerProductList", "partnerProductList"},
    };
    return map;
}

const KeySet& OVLShowModel::requiredKeys() const
{
    // The series, season and episode keys are only suggested, because a standalone show has none
    // of them. Unlike for a series, categoryID is required here.
    static const KeySet keys{"showID", "title", "presentationTitle", "descriptionText", "category", "categoryID",
                             "imagePrefix"};
    return keys;
}

const KeySet& OVLShowModel::staticSuggestedKeys()
{
    static const KeySet keys{"showID",   "title",       "presentationTitle", "descriptionText", "seasonNumber",
                             "episodeNumber", "category", "categoryID", "seriesID", "videoIDs",
                             "hasGallery", "disabled", "imagePrefix"};
    return keys;
}

const KeySet& OVLShowModel::suggestedObservationKeys() const { return staticSuggestedKeys(); }

void OVLShowModel::setTags(const Array& tagObjects)
{
    // The set removes duplicates and sorts the names. Values "news", "art", "news" give the tags
    // "art" and "news" and the search string "art|news|". A tag without a string under "value" is
    // skipped.
    std::set<std::string> distinct;
    for (const auto& tag : tagObjects)
        if (auto* name = tag["value"].getString()) distinct.insert(*name);
    std::vector<std::string> names(distinct.begin(), distinct.end());
    std::string search;
    // Must run before the names are moved into tags_ below, since a moved-from vector has no
    // dependable content.
    for (const auto& name : names) search += name + "|";
    // The direct assignment needs this pair of calls around it to announce the change; the search
    // string is handed to setProperty() with its key instead.
    willChangeValueForKey("tags");
    tags_ = std::move(names);
    didChangeValueForKey("tags");
    setProperty("tagSearchString", tagSearchString_, std::move(search));
}

std::string OVLShowModel::iTunesURLStringFromProductPartnerList(const foundation::Dictionary& list)
{
    // Kept in a named local because links may refer into it until the function returns.
    const Value products = Value(list)["partnerProduct"];
    // Only the first product is searched; links of later ones are not considered.
    const Value& links = products[std::size_t{0}]["linkList"]["link"];
    // If "link" is not an array the result is empty. A link of partner 42 without a string address
    // is passed over and the search goes on to the next.
    if (auto* all = links.getArray())
        for (const auto& link : *all)
            if (link["partner"]["parterId"].getInteger() == 42)
                if (auto* url = link["url"].getString()) return *url;
    return {};
}

void OVLShowModel::setPartnerProductList(const foundation::Dictionary& list)
{
    setProperty("iTunesStoreURLString", iTunesStoreURLString_, iTunesURLStringFromProductPartnerList(list));
}

std::string OVLShowModel::seriesShowTitle() const
{
    // With series "Nature" and title "Wolves" this gives "Nature: Wolves"; without a series title,
    // just "Wolves". The class info lists both inputs as affecting this key, so a further input
    // has to be added there too.
    auto series = seriesPresentationTitle();
    return series.empty() ? title() : series + ": " + title();
}

std::string OVLShowModel::seriesShowPresentationTitle() const
{
    auto series = seriesPresentationTitle();
    return series.empty() ? presentationTitle() : series + ": " + presentationTitle();
}

std::string OVLShowModel::titleSeasonEpisodeString() const
{
    // The numbers are not padded, as in "Wolves (S2, Ep5)", and ones that were never set print as
    // 0.
    return presentationTitle() + " (S" + std::to_string(seasonNumber_) + ", Ep" + std::to_string(episodeNumber_) + ")";
}

// The result looks like "Nature: Wolves art|news|"; without tags it ends in the space.
std::string OVLShowModel::searchString() const { return seriesShowTitle() + " " + tagSearchString_; }

std::optional<foundation::Url> OVLShowModel::galleryThumbnailURL() const
{
    if (!hasGallery_) return std::nullopt;
    const std::string prefix = imagePrefix();
    // Splits off the last path component so that a "_01" in a directory name is not taken for the
    // marker.
    auto slash = prefix.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : prefix.substr(0, slash);
    std::string last = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    // The last "_01" and whatever follows it give way to the thumbnail suffix: "img/wolves_01"
    // becomes "img/wolves_gth01_380x214.jpg". A name without the marker has no thumbnail address.
    auto marker = last.rfind("_01");
    if (marker == std::string::npos) return std::nullopt;
    return foundation::Url::parse(directory + "/" + last.substr(0, marker) + "_gth01_380x214.jpg");
}

std::optional<foundation::Url> OVLShowModel::iTunesStoreURL() const
{
    // An empty string means that no store link was found or no product list was set.
    if (iTunesStoreURLString_.empty()) return std::nullopt;
    return foundation::Url::parse(iTunesStoreURLString_);
}

std::vector<std::shared_ptr<OVLVideoModel>> OVLShowModel::videoModels() const
{
    auto* lookup = catalogueLookup();
    return lookup ? lookup->videoModelsForContentItem(*this) : std::vector<std::shared_ptr<OVLVideoModel>>{};
}

std::shared_ptr<OVLSeriesModel> OVLShowModel::seriesModel() const
{
    // Ids below 1 stand for no series, in line with hasSeries(). Null is also returned when there
    // is no lookup, so it does not prove that a show is standalone.
    if (seriesID_ < 1) return nullptr;
    auto* lookup = catalogueLookup();
    return lookup ? lookup->seriesModelWithID(seriesID_) : nullptr;
}

bool OVLShowModel::passesReferentialIntegrityCheck()
{
    // Works as in the series model: without a lookup, every relationship the show has counts as
    // broken.
    auto* lookup = catalogueLookup();
    bool passes = true;
    auto file = [&](const std::string& summary) {
        fileRelationshipIssue(summary);
        passes = false;
    };
    // A show without a series skips this test. With seriesID 7 unknown to the catalogue an issue
    // is filed, and the videos are still checked afterwards.
    if (seriesID_ >= 1 && !(lookup && lookup->seriesModelWithID(seriesID_)))
        file("Relationship from show with showID [" + std::to_string(showID_) + "] to series with seriesID [" +
             std::to_string(seriesID_) + "] failed referential integrity check");
    for (const auto& element : videoIDs())
        if (!(lookup && lookup->videoModelWithID(integerValue(element))))
            file("Relationship from show with showID [" + std::to_string(showID_) + "] to video with videoID [" +
                 printedElement(element) + "] failed referential integrity check");
    return passes;
}

std::optional<foundation::Url> OVLShowModel::deepLinkURLWithContentIdentifier(std::int64_t identifier,
                                                                               const std::string& source)
{
    return selectDeepLinkURL("showID", identifier, source);
}

}  // namespace ovl
