/*
 * Turns a catalogue record into an observable video and derives from it the values that screens,
 * the watch and the integrity checks use. Setters for duration, type code and tags also update
 * their dependent properties, so those follow the record without being set themselves. Show and
 * series are held as identifiers and resolved through the catalogue lookup on each request, which
 * gives null while there is no lookup. The integrity checks belong after the whole record has been
 * read, since they report what the setters noted and name the video by its identifier.
 */
#include "services/data/video_model.h"

#include <cstdio>
#include <utility>

#include "services/data/accent_colors.h"
#include "services/data/catalogue_lookup.h"
#include "services/data/data_integrity_reporter.h"
#include "services/data/duration_text.h"
#include "services/data/model_values.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "platform/foundation/log.h"

namespace ovl {

using foundation::Value;

const foundation::ClassInfo& OVLVideoModel::staticClassInfo()
{
    using C = OVLVideoModel;
    // Built once, on first use. Properties with dependent values are registered with their
    // setters, not their fields; writing the field directly would leave the derived values stale.
    static const foundation::ClassInfo info = [] {
        foundation::ClassBuilder<C> b("OVLVideoModel", OVLContentItem::staticClassInfo());
        b.property("videoID", &C::videoID_)
            .property("durationInMilliseconds", &C::durationInMilliseconds, &C::setDurationInMilliseconds)
            .readonly("durationInSeconds", &C::durationInSeconds)
            .readonly("duration", &C::duration)
            .property("typeCode", &C::typeCode, &C::setTypeCode)
            .readonly("contentType", &C::contentType)
            .property("seriesID", &C::seriesID_)
            .property("showID", &C::showID_)
            .property(
                "tagIDs", [](const C& c) { return c.tagIDsSet_ ? Value(c.tagIDs_) : Value(); },
                [](C& c, const Value& v) {
                    // An array, even an empty one, counts as set, while null goes back to unset.
                    // Any other kind of value is ignored and the old tags stay.
                    if (auto* a = v.getArray()) c.setTagIDs(*a);
                    else if (v.isNull()) c.clearTagIDs();
                })
            .readonly("tagSearchString", &C::tagSearchString)
            .property("videoURLString", &C::videoURLString_)
            .property("favorite", &C::isFavorite, &C::setFavorite)
            .property("recentlyWatched", &C::isRecentlyWatched, &C::setRecentlyWatched)
            .property("presentedInQuickPicks", &C::presentedInQuickPicks, &C::setPresentedInQuickPicks);
        // The key set comes from a static function because no instance exists at this point;
        // suggestedObservationKeys() returns the same set.
        return withAggregate(b, staticSuggestedKeys()).build();
    }();
    return info;
}

const KeyMap& OVLVideoModel::dictionaryKeyMap() const
{
    // Property names are on the left, record keys on the right. The two sides use "duration"
    // differently: in the record it is the number of milliseconds, while the property of that name
    // is the text derived from it.
    static const KeyMap map{
        {"videoID", "id"},
        {"descriptionText", "description"},
        {"durationInMilliseconds", "duration"},
        {"imagePrefix", "imageBasePath"},
        {"sharingURLString", "url"},
        {"title", "title"},
        {"typeCode", "typeCode"},
        {"category", "category.value"},
        {"categoryID", "category.id"},
        {"seriesID", "seriesId"},
        {"showID", "showId"},
        {"tagIDs", "tags"},
        {"disabled", "disableFlag"},
        {"videoURLString", "videoUrl"},
    };
    return map;
}

const KeySet& OVLVideoModel::requiredKeys() const
{
    // These are property names, not record keys, and include derived ones such as "duration" and
    // "contentType". Series, show and tags are left out, so a video may lack them.
    static const KeySet keys{"videoID", "title", "descriptionText", "duration", "category", "categoryID",
                             "contentType", "videoURLString"};
    return keys;
}

const KeySet& OVLVideoModel::staticSuggestedKeys()
{
    static const KeySet keys{"videoID",     "title",     "descriptionText", "duration",       "category",
                             "categoryID",  "contentType", "seriesID",       "showID",         "tagIDs",
                             "disabled",    "imagePrefix", "videoURLString", "recentlyWatched", "favorite"};
    return keys;
}

const KeySet& OVLVideoModel::suggestedObservationKeys() const { return staticSuggestedKeys(); }

void OVLVideoModel::setDurationInMilliseconds(double milliseconds)
{
    // The order matters: the text is made from durationInSeconds_, so the seconds must be stored
    // first. 90500 milliseconds become 90.5 seconds, and that value goes to the formatter.
    setProperty("durationInMilliseconds", durationInMilliseconds_, milliseconds);
    setProperty("durationInSeconds", durationInSeconds_, milliseconds / 1000.0);
    setProperty("duration", duration_, ovlHMSStringWithTimeInterval(durationInSeconds_));
}

void OVLVideoModel::setTypeCode(const std::string& code)
{
    // Codes must match exactly, including case. "eps" gives 1; an unknown code gives 0, the same
    // number as "pro", so typeCodeRecognized_ is what tells those two apart.
    static const std::pair<const char*, int> table[] = {
        {"ful", 3}, {"snk", 2}, {"eps", 1}, {"web", 4}, {"dmc", 5}, {"int", 6}, {"bsc", 7}, {"ext", 8}, {"pro", 0},
    };
    setProperty("typeCode", typeCode_, code);
    int type = 0;
    bool known = false;
    for (auto [name, number] : table) {
        if (code == name) {
            type = number;
            known = true;
            break;
        }
    }
    // Told by the integrity check, which runs once the whole record is read
    // and so names the video's own identifier.
    typeCodeRecognized_ = known;
    setProperty("contentType", contentType_, type);
}

void OVLVideoModel::setTagIDs(const foundation::Array& tagIDs)
{
    // Bars enclose each tag so that a search can match whole tags: elements printed as 12 and 7
    // give "|12|7|", where "|7|" is found but "|2|" is not. An empty array gives "||".
    std::string search = "|";
    for (std::size_t i = 0; i < tagIDs.size(); ++i) {
        if (i > 0) search += "|";
        search += printedElement(tagIDs[i]);
    }
    search += "|";
    // Both fields change between the two notifications because the "tagIDs" getter reads both; an
    // observer told in between would see a mixed state.
    willChangeValueForKey("tagIDs");
    tagIDs_ = tagIDs;
    tagIDsSet_ = true;
    didChangeValueForKey("tagIDs");
    setProperty("tagSearchString", tagSearchString_, std::move(search));
}

void OVLVideoModel::clearTagIDs()
{
    willChangeValueForKey("tagIDs");
    tagIDs_.clear();
    tagIDsSet_ = false;
    didChangeValueForKey("tagIDs");
    // Unset tags leave an empty search string, unlike the "||" of an empty array.
    setProperty("tagSearchString", tagSearchString_, std::string());
}

void OVLVideoModel::setFavorite(bool favorite) { setProperty("favorite", favorite_, favorite); }
void OVLVideoModel::setRecentlyWatched(bool recentlyWatched)
{
    setProperty("recentlyWatched", recentlyWatched_, recentlyWatched);
}
void OVLVideoModel::setPresentedInQuickPicks(bool presented)
{
    setProperty("presentedInQuickPicks", presentedInQuickPicks_, presented);
}

std::shared_ptr<OVLShowModel> OVLVideoModel::showModel() const
{
    // Identifiers below 1 mean that the video has no show, so the catalogue is not asked. A null
    // result can therefore mean no show, no lookup or an unknown identifier.
    if (showID_ < 1) return nullptr;
    auto* lookup = catalogueLookup();
    return lookup ? lookup->showModelWithID(showID_) : nullptr;
}

std::shared_ptr<OVLSeriesModel> OVLVideoModel::seriesModel() const
{
    // Follows the same rule as showModel(): below 1 there is no series.
    if (seriesID_ < 1) return nullptr;
    auto* lookup = catalogueLookup();
    return lookup ? lookup->seriesModelWithID(seriesID_) : nullptr;
}

std::optional<foundation::Url> OVLVideoModel::videoURL() const { return foundation::Url::parse(videoURLString()); }

std::optional<ui::Color> OVLVideoModel::accentColor() const { return accentColorWithCategoryName(category()); }

const std::vector<std::string>& OVLVideoModel::watchKitRepresentationKeys()
{
    // Must stay in step with the dictionary built in watchKitRepresentation(); a key added to one
    // belongs in the other as well.
    static const std::vector<std::string> keys{"videoID",
                                               "title",
                                               "descriptionText",
                                               "duration",
                                               "showSeriesPresentationTitle",
                                               "categoryColorHexValue",
                                               "isFavorite",
                                               "watchVideoDeepLinkURLString",
                                               "favoriteVideoDeepLinkURLString",
                                               "remoteVideoThumbnailURLString_38",
                                               "remoteVideoThumbnailURLString_42"};
    return keys;
}

Value OVLVideoModel::watchKitRepresentation() const
{
    // An absent optional becomes a null value, so its key stays in the dictionary.
    auto text = [](const auto& s) { return s.has_value() ? Value(*s) : Value(); };
    return Value::dictionary({
        {"videoID", videoID_},
        {"title", text(title_)},
        {"descriptionText", text(descriptionText_)},
        {"duration", duration_},
        {"showSeriesPresentationTitle", showSeriesPresentationTitle()},
        {"categoryColorHexValue", categoryColorHexValue()},
        {"isFavorite", favorite_ ? 1 : 0},
        {"watchVideoDeepLinkURLString", watchVideoDeepLinkURLString()},
        {"favoriteVideoDeepLinkURLString", favoriteVideoDeepLinkURLString()},
        {"remoteVideoThumbnailURLString_38", remoteVideoThumbnailURLString_38()},
        {"remoteVideoThumbnailURLString_42", remoteVideoThumbnailURLString_42()},
    });
}

std::string OVLVideoModel::showSeriesPresentationTitle() const
{
    // The show wins when both resolve. The series is the fallback, also when the video has a show
    // identifier that the catalogue does not know.
    if (auto show = showModel()) return show->seriesShowPresentationTitle();
    if (auto series = seriesModel()) return series->presentationTitle();
    return {};
}

std::string OVLVideoModel::categoryColorHexValue() const
{
    auto colour = accentColor();
    if (!colour) return "000000";
    // Fractions are cut off, not rounded: 0.5 gives 127.5, then 127, then "7f". The 0xFF mask
    // below holds each component to two digits, so six digits and the terminator fit in buf.
    auto component = [](double c) { return static_cast<int>(c * 255.0); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", component(colour->red) & 0xFF, component(colour->green) & 0xFF,
                  component(colour->blue) & 0xFF);
    return buf;
}

std::string OVLVideoModel::watchVideoDeepLinkURLString() const
{
    auto url = deepLinkURLWithContentIdentifier(videoID_, "WatchKit");
    return url ? url->absoluteString() : std::string();
}

std::string OVLVideoModel::favoriteVideoDeepLinkURLString() const
{
    // For videoID 42 the query ends in "contentID=42&source=WatchKit".
    return "vodudozevivovorara://favorite?contentType=videoID&contentID=" + std::to_string(videoID_) +
           "&source=WatchKit";
}

std::string OVLVideoModel::remoteVideoThumbnailURLString_38() const
{
    // A missing image gives an empty string here, so the watch dictionary carries text rather than
    // null.
    auto url = imageURLWithSize(320, 280);
    return url ? url->absoluteString() : std::string();
}

// Both thumbnail keys carry the same URL.
std::string OVLVideoModel::remoteVideoThumbnailURLString_42() const { return remoteVideoThumbnailURLString_38(); }

bool OVLVideoModel::passesRequiredAttributeIntegrityCheck()
{
    // The inherited check runs first and its result is kept, so one pass can report missing
    // attributes as well as an unknown type code.
    bool passes = OVLObjectModel::passesRequiredAttributeIntegrityCheck();
    if (!typeCodeRecognized_) {
        OVLDataIntegrityReporter::sharedReporter().reportIssue(
            "Unrecognized video typeCode: [" + typeCode_ + "], for video with videoID [" + std::to_string(videoID_) + "]",
            OVLDataIntegrityIssueTypeAttribute, 3, shared_from_this(), foundation::Value());
        passes = false;
    }
    return passes;
}

bool OVLVideoModel::passesReferentialIntegrityCheck()
{
    auto* lookup = catalogueLookup();
    bool passes = true;
    // Filing an issue and failing the check are tied together here, so neither can happen without
    // the other.
    auto file = [&](const std::string& summary) {
        fileRelationshipIssue(summary);
        passes = false;
    };
    const std::string video = std::to_string(videoID_);
    // With no lookup, an identifier of 1 or more counts as unresolved. Series and show are tested
    // separately, so one video can file two issues: seriesID 5 and showID 0 can fail on the series
    // alone.
    if (seriesID_ >= 1 && !(lookup && lookup->seriesModelWithID(seriesID_)))
        file("Relationship from video with videoID [" + video + "] to series with seriesID [" +
             std::to_string(seriesID_) + "] failed referential integrity check");
    if (showID_ > 0 && !(lookup && lookup->showModelWithID(showID_)))
        file("Relationship from video with videoID [" + video + "] to show with showID [" + std::to_string(showID_) +
             "] failed referential integrity check");
    return passes;
}

bool OVLVideoModel::isEqual(const foundation::Object& other) const
{
    // Identity is the videoID alone: two videos with different titles or favourite flags are equal
    // if their identifiers match. An object of another class is not equal.
    auto* video = dynamic_cast<const OVLVideoModel*>(&other);
    return video && video->videoID_ == videoID_;
}

std::string OVLVideoModel::description() const
{
    return OVLObjectModel::description() + " - QP: " + (presentedInQuickPicks_ ? "YES" : "NO");
}

std::optional<foundation::Url> OVLVideoModel::deepLinkURLWithContentIdentifier(std::int64_t identifier,
                                                                                const std::string& source)
{
    // "videoID" tells the link what kind of content the identifier belongs to, the same word that
    // the favourite link uses as its contentType.
    return selectDeepLinkURL("videoID", identifier, source);
}

}  // namespace ovl
