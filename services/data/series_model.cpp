/*
 * Describes a series to the property system and resolves the ids it carries to other models. The
 * class info names the members reachable by key, the key map pairs each key with a path in the
 * feed object, and the key sets list the required and suggested ones. Shows and videos are held
 * only as id lists, so each request for models goes through the catalogue lookup again and nothing
 * found is kept here.
 */
#include "services/data/series_model.h"

#include "services/data/catalogue_lookup.h"
#include "services/data/data_integrity_reporter.h"
#include "services/data/model_values.h"
#include "services/data/show_model.h"
#include "services/data/video_model.h"
#include "platform/foundation/log.h"

namespace ovl {

using foundation::Value;

const foundation::ClassInfo& OVLSeriesModel::staticClassInfo()
{
    using C = OVLSeriesModel;
    static const foundation::ClassInfo info = [] {
        // Only the members declared in this class are registered here. Other keys of the map, such
        // as title, are not, and the base class info is handed to the builder along with them.
        foundation::ClassBuilder<C> b("OVLSeriesModel", OVLContentItem::staticClassInfo());
        b.property("seriesID", &C::seriesID_)
            .property("presentationTitle", &C::presentationTitle_)
            .property("videoIDs", &C::videoIDs_)
            .property("showIDs", &C::showIDs_);
        return withAggregate(b, staticSuggestedKeys()).build();
    }();
    return info;
}

const KeyMap& OVLSeriesModel::dictionaryKeyMap() const
{
    // A dot in a path steps into a nested object: in {"category": {"id": 3, "value": "News"}} the
    // path category.value leads to "News" and category.id to 3.
    static const KeyMap map{
        {"seriesID", "id"},
        {"title", "title"},
        {"presentationTitle", "presentationTitle"},
        {"descriptionText", "longDescription"},
        {"category", "category.value"},
        {"categoryID", "category.id"},
        {"imagePrefix", "imageBasePath"},
        {"videoIDs", "videoIdList"},
        {"showIDs", "episodeIdList"},
        {"disabled", "disableFlag"},
        {"sharingURLString", "url"},
    };
    return map;
}

const KeySet& OVLSeriesModel::requiredKeys() const
{
    static const KeySet keys{"seriesID", "title", "presentationTitle", "descriptionText", "category", "imagePrefix"};
    return keys;
}

const KeySet& OVLSeriesModel::staticSuggestedKeys()
{
    static const KeySet keys{"seriesID", "title", "presentationTitle", "descriptionText", "category",
                             "categoryID", "showIDs", "videoIDs", "imagePrefix"};
    return keys;
}

const KeySet& OVLSeriesModel::suggestedObservationKeys() const { return staticSuggestedKeys(); }

std::vector<std::shared_ptr<OVLShowModel>> OVLSeriesModel::showModels() const
{
    // Without a lookup the result is an empty list, so a caller cannot tell a missing catalogue
    // from a series without shows.
    auto* lookup = catalogueLookup();
    return lookup ? lookup->showModelsForSeriesModel(*this) : std::vector<std::shared_ptr<OVLShowModel>>{};
}

std::vector<std::shared_ptr<OVLVideoModel>> OVLSeriesModel::seriesLevelVideoModels() const
{
    auto* lookup = catalogueLookup();
    return lookup ? lookup->videoModelsForContentItem(*this) : std::vector<std::shared_ptr<OVLVideoModel>>{};
}

bool OVLSeriesModel::passesReferentialIntegrityCheck()
{
    // A missing lookup makes every listed id count as broken, while a series with two empty lists
    // passes even then.
    auto* lookup = catalogueLookup();
    bool passes = true;
    // Filing an issue does not end the check. With show ids 5 and 9 and a video id 4, of which 9
    // and 4 are unknown, two issues are filed and the result is false.
    auto file = [&](const std::string& summary) {
        fileRelationshipIssue(summary);
        passes = false;
    };
    const std::string series = std::to_string(seriesID_);
    for (const auto& element : showIDs())
        if (!(lookup && lookup->showModelWithID(integerValue(element))))
            file("Relationship from series with seriesID [" + series + "] to show with showID [" +
                 printedElement(element) + "] failed referential integrity check");
    for (const auto& element : videoIDs())
        if (!(lookup && lookup->videoModelWithID(integerValue(element))))
            file("Relationship from series with seriesID [" + series + "] to video with videoID [" +
                 printedElement(element) + "] failed referential integrity check");
    if (!passes) foundation::log("-[OVLSeriesModel passesReferentialIntegrityCheck]");
    return passes;
}

std::optional<foundation::Url> OVLSeriesModel::deepLinkURLWithContentIdentifier(std::int64_t identifier,
                                                                                 const std::string& source)
{
    return selectDeepLinkURL("seriesID", identifier, source);
}

}  // namespace ovl
