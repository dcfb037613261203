/*
 * Reads the feed dictionary into one list entry per feed, and derives from it the download list,
 * the version check and the endpoint URLs. The key map sends JSON members to input properties,
 * whose setters check the raw object and store an entry built from it; members that fail the check
 * are gathered in unreadableMembers_. Local file names are handed out after population, because
 * they depend on the whole set of entries and their order. The web host and the device idiom come
 * from the shared data settings at the time of each call.
 */
#include "services/data/feed_dictionary.h"

#include <cctype>
#include <cstdlib>
#include <set>

#include "services/data/data_settings.h"
#include "services/data/feed_validation.h"
#include "services/data/local_urls.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

using foundation::Value;
using C = OVLFeedDictionary;


// A feed has two properties here: the entry itself, such as "seriesFeed", and an input, such as
// "seriesFeedDictionary", that takes the raw JSON object. A new feed needs both, and also a place
// in dictionaryKeyMap() and feedListEntries(); without the latter it would get no local file name
// from assignLocalFileNames().
const foundation::ClassInfo& OVLFeedDictionary::staticClassInfo()
{
    static const foundation::ClassInfo info = [] {
        foundation::ClassBuilder<C> b("OVLFeedDictionary", OVLObjectModel::staticClassInfo());
        b.property("minimumApplicationVersion", &C::minimumApplicationVersion_)
            .property("currentApplicationVersion", &C::currentApplicationVersion_)
            .property("seriesFeed", &C::seriesFeed_)
            .property("episodeFeed", &C::episodeFeed_)
            .property("showFeed", &C::showFeed_)
            .property("videoFeed", &C::videoFeed_)
            .property("featuredVideosFeed", &C::featuredVideosFeed_)
            .property("mostPopularFeed", &C::mostPopularFeed_)
            .property("fullEpisodeVideosFeed", &C::fullEpisodeVideosFeed_)
            .property("featuredShowsAndSeriesFeed", &C::featuredShowsAndSeriesFeed_)
            .property("scheduleFeed", &C::scheduleFeed_)
            .property("artifactsFeed", &C::artifactsFeed_)
            .property("tagsFeed", &C::tagsFeed_)
            .property("categoriesFeed", &C::categoriesFeed_)
            .property("recommendedFeedCollectionID", &C::recommendedFeedCollectionID_)
            .property("recommendedFeedEntries", &C::recommendedFeedEntries_)
            .property("nextAiringsBaseURLString", &C::nextAiringsBaseURLString_)
            .property("galleryBaseURLString", &C::galleryBaseURLString_);
        // Input properties: setting one builds its entry; the raw object is not kept.
        const std::vector<std::tuple<const char*, const char*, std::shared_ptr<OVLFeedListEntry> C::*>> inputs = {
            {"seriesFeedDictionary", "seriesFeed", &C::seriesFeed_},
            {"episodeFeedDictionary", "episodeFeed", &C::episodeFeed_},
            {"showFeedDictionary", "showFeed", &C::showFeed_},
            {"videoFeedDictionary", "videoFeed", &C::videoFeed_},
            {"featuredShowsAndSeriesFeedDictionary", "featuredShowsAndSeriesFeed", &C::featuredShowsAndSeriesFeed_},
            {"featuredVideosFeedDictionary", "featuredVideosFeed", &C::featuredVideosFeed_},
            {"mostPopularVideosFeedDictionary", "mostPopularFeed", &C::mostPopularFeed_},
            {"fullEpisodeVideosFeedDictionary", "fullEpisodeVideosFeed", &C::fullEpisodeVideosFeed_},
            {"scheduleFeedDictionary", "scheduleFeed", &C::scheduleFeed_},
            {"artifactsFeedDictionary", "artifactsFeed", &C::artifactsFeed_},
            {"tagsFeedDictionary", "tagsFeed", &C::tagsFeed_},
            {"categoriesFeedDictionary", "categoriesFeed", &C::categoriesFeed_},
        };
        for (const auto& [inputKey, entryKey, storage] : inputs) {
            // The key and the member pointer are copied into the setter, as it outlives this loop.
            // The key names the entry property, so a change through "seriesFeedDictionary" is made
            // as a change of "seriesFeed". Reading an input gives null.
            b.property(
                inputKey, [](const C&) { return Value(); },
                [key = entryKey, member = storage](C& c, const Value& object) { c.setEntry(key, c.*member, object); });
        }
        // Unlike the inputs above, this object is kept raw. No entry is built for it, so it does
        // not appear in feedListEntries().
        b.property(
            "homeImagesFeedDictionary", [](const C& c) { return c.homeImagesFeedDictionary_; },
            [](C& c, const Value& object) { c.setProperty("homeImagesFeedDictionary", c.homeImagesFeedDictionary_, object); });
        b.property(
            "recommendedFeedsDictionary", [](const C&) { return Value(); },
            [](C& c, const Value& object) { c.setRecommendedFeedsDictionary(object); });
        // Computed at each read from the entries held then, with absent feeds left out.
        b.readonly("feedListEntries", [](const C& c) {
            foundation::Array entries;
            for (auto& entry : c.feedListEntries()) entries.emplace_back(entry);
            return Value(std::move(entries));
        });
        return b.build();
    }();
    return info;
}

std::shared_ptr<OVLFeedDictionary> OVLFeedDictionary::initWithDictionary(const Value& dictionary)
{
    auto model = std::make_shared<OVLFeedDictionary>();
    // The setters that run during this call may already have added names to unreadableMembers_, so
    // the returned ones are appended to the list instead of replacing it.
    auto unreadable = model->populateUsingDefaultKeymapWithDictionary(dictionary);
    model->unreadableMembers_.insert(model->unreadableMembers_.end(), unreadable.begin(), unreadable.end());
    model->assignLocalFileNames();
    return model;
}

const KeyMap& OVLFeedDictionary::dictionaryKeyMap() const
{
    // Feed members lead to the input properties, so that they pass through entryFrom(). Some names
    // differ on the two sides: "featuredShowsAndSeriesFeedDictionary" reads "featuredShowsFeed",
    // and "recommendedFeedsDictionary" reads "recommendedPlaylistFeeds".
    static const KeyMap map{
        {"minimumApplicationVersion", "dictionary.versionInfo.minimumVersion.ios"},
        {"currentApplicationVersion", "dictionary.versionInfo.currentVersion.ios"},
        {"nextAiringsBaseURLString", "dictionary.nextAiringsBaseURLString"},
        {"galleryBaseURLString", "dictionary.galleryBaseURLString"},
        {"seriesFeedDictionary", "dictionary.seriesFeed"},
        {"episodeFeedDictionary", "dictionary.episodeFeed"},
        {"showFeedDictionary", "dictionary.showFeed"},
        {"videoFeedDictionary", "dictionary.videoFeed"},
        {"featuredShowsAndSeriesFeedDictionary", "dictionary.featuredShowsFeed"},
        {"featuredVideosFeedDictionary", "dictionary.featuredVideosFeed"},
        {"mostPopularVideosFeedDictionary", "dictionary.mostPopularVideosFeed"},
        {"fullEpisodeVideosFeedDictionary", "dictionary.fullEpisodeVideosFeed"},
        {"recommendedFeedsDictionary", "dictionary.recommendedPlaylistFeeds"},
        {"scheduleFeedDictionary", "dictionary.scheduleFeed"},
        {"tagsFeedDictionary", "dictionary.tagsFeed"},
        {"categoriesFeedDictionary", "dictionary.categoriesFeed"},
        {"homeImagesFeedDictionary", "dictionary.homeImagesFeed"},
        {"artifactsFeedDictionary", "dictionary.artifactsFeed"},
    };
    return map;
}

const KeySet& OVLFeedDictionary::requiredKeys() const
{
    // Built on the first call and shared by later ones. It lists the stored entries and not the
    // inputs, whose getters give null even after a successful read. The versions, the endpoint
    // bases and the home images are not added here.
    static const KeySet keys = [this] {
        KeySet all = OVLObjectModel::requiredKeys();
        all.insert({"seriesFeed", "episodeFeed", "showFeed", "videoFeed", "featuredVideosFeed", "mostPopularFeed",
                    "fullEpisodeVideosFeed", "recommendedFeedEntries", "featuredShowsAndSeriesFeed", "scheduleFeed",
                    "tagsFeed", "categoriesFeed", "artifactsFeed"});
        return all;
    }();
    return keys;
}

// Null means that the object cannot be used as an entry. Nothing is recorded here, since the
// callers know which member the object came from.
std::shared_ptr<OVLFeedListEntry> OVLFeedDictionary::entryFrom(const Value& object)
{
    if (!object.isDictionary()) return nullptr;
    // An entry is a named text URL with an optional text checksum: a name or
    // URL of another kind would name or fetch the wrong file, and a checksum
    // of another kind could never match.
    const auto& members = object.asDictionary();
    for (const char* key : {"name", "url"})
        if (!object[key].isString()) return nullptr;
    // Tested for presence first, so that a missing checksum is accepted while one that is there as
    // a number is refused.
    if (members.contains("md5") && !object["md5"].isString()) return nullptr;
    return OVLFeedListEntry::initWithDictionary(object);
}

void OVLFeedDictionary::setEntry(const char* key, std::shared_ptr<OVLFeedListEntry>& storage, const Value& object)
{
    // A null object is passed over as absent; another unusable one is recorded under the entry's
    // key. In both cases the storage keeps what it held.
    if (auto entry = entryFrom(object)) setProperty(key, storage, std::move(entry));
    else if (!object.isNull()) unreadableMembers_.push_back(key);
}

void OVLFeedDictionary::setRecommendedFeedsDictionary(const Value& collection)
{
    // Without a dictionary the recommended entries stay as they were, on a new model unset, which
    // differs from the empty list that a collection without playlists gets.
    if (!collection.isDictionary()) return;
    const Value& identifier = collection["collectionId"];
    const auto collectionID = readableIdentifier(identifier);
    if (!collectionID && !identifier.isNull()) unreadableMembers_.push_back("recommendedPlaylistFeeds.collectionId");
    // A missing and an unreadable identifier both give 0; the difference shows in
    // unreadableMembers_ alone.
    setProperty("recommendedFeedCollectionID", recommendedFeedCollectionID_, collectionID.value_or(0));

    FeedListEntries entries;
    if (auto* feeds = collection["playlistFeeds"].getArray()) {
        for (const auto& element : *feeds) {
            auto entry = entryFrom(element);
            if (!entry) {
                // A bad playlist does not stop the loop: the remaining ones are still read. The
                // same name is added once per bad element, so the list can hold duplicates.
                unreadableMembers_.push_back("recommendedPlaylistFeeds.playlistFeeds");
                continue;
            }
            // The parent name becomes part of the entry's user defaults keys. A playlist "News"
            // uses "OVLFeed_Recommended_News-MD5" and a named feed "News" uses "OVLFeed_News-MD5",
            // so their checksums do not share a key.
            entry->setParentCollectionName("Recommended");
            entries.push_back(std::move(entry));
        }
    }
    // Set even when "playlistFeeds" is missing or not an array; the list is then empty but
    // present.
    setProperty("recommendedFeedEntries", recommendedFeedEntries_, std::optional<FeedListEntries>(std::move(entries)));
}

FeedListEntries OVLFeedDictionary::feedListEntries() const
{
    FeedListEntries entries;
    // The order matters beyond downloading: assignLocalFileNames() numbers clashing names along
    // it, so moving a feed can change which entry gets the plain file name. The loop goes over
    // pointers to the members, so that a shared pointer is copied just for the feeds that are
    // present.
    for (const auto* entry : {&featuredVideosFeed_, &seriesFeed_, &episodeFeed_, &showFeed_, &videoFeed_,
                              &mostPopularFeed_, &fullEpisodeVideosFeed_, &featuredShowsAndSeriesFeed_,
                              &scheduleFeed_, &tagsFeed_, &categoriesFeed_, &artifactsFeed_}) {
        if (*entry) entries.push_back(*entry);
    }
    if (recommendedFeedEntries_) entries.insert(entries.end(), recommendedFeedEntries_->begin(), recommendedFeedEntries_->end());
    return entries;
}

void OVLFeedDictionary::assignLocalFileNames() const
{
    // Names that sanitise alike ("News" and "News!") would share one file and
    // overwrite each other's copy: the first in download order keeps the
    // plain name, each later one gets a numbered name of its own. Sanitised
    // names never hold a ".", so a numbered name meets no plain one.
    std::set<std::string> used;
    for (const auto& entry : feedListEntries()) {
        const std::string stem = OVLLocalURLs::ovl_sanitizedName(entry->name().value_or(""));
        std::string fileName = "OVLFeed_" + stem + ".json";
        // Counting starts at 2, as the plain name stands for the first. For three entries with the
        // stem "News" the files are "OVLFeed_News.json", "OVLFeed_News.2.json" and
        // "OVLFeed_News.3.json".
        for (int ordinal = 2; used.contains(fileName); ++ordinal)
            fileName = "OVLFeed_" + stem + "." + std::to_string(ordinal) + ".json";
        used.insert(fileName);
        // The list is a copy but its pointers are shared with this model, so the name reaches the
        // stored entries even from a const method.
        entry->setLocalFileName(fileName);
    }
}

std::string OVLFeedDictionary::remoteURL()
{
    // Any idiom other than the tablet takes the second path.
    const bool tablet = OVLDataSettings::shared().userInterfaceIdiom == OVLUserInterfaceIdiom::Tablet;
    return OVLDataSettings::shared().channelWebHost +
           (tablet ? "/feeds/ov/mobile/3267/dictionary.json" : "/feeds/ov/mobile/3268/dictionary.json");
}

std::optional<std::filesystem::path> OVLFeedDictionary::localURL()
{
    return OVLLocalURLs::ovl_localFeedURLWithName("Dictionary", true);
}

std::optional<std::filesystem::path> OVLFeedDictionary::applicationGroupLocalURL()
{
    return OVLLocalURLs::ovl_localFeedURLWithName("Dictionary", false);
}

bool OVLFeedDictionary::requiresApplicationUpdate(std::string_view applicationVersion) const
{
    // Without a minimum version no update is required, and a version equal to the minimum passes,
    // as the comparison must be above zero.
    return minimumApplicationVersion_ && foundation::compareVersions(*minimumApplicationVersion_, applicationVersion) > 0;
}

namespace {

// Puts an endpoint URL together from the dictionary's base or, when that is missing or empty, from
// the web host and the default path. The default path is added to the host as it stands, so it has
// to bring its own leading slash.
std::string joined(const std::optional<std::string>& base, const char* defaultPath, const std::string& query)
{
    std::string start = base && !base->empty() ? *base : OVLDataSettings::shared().channelWebHost + defaultPath;
    // Avoids a double slash: a base ending in "/airings" and one ending in "/airings/" both give
    // "/airings/?isEnabled=true" and so on.
    const char* joiner = !start.empty() && start.back() == '/' ? "" : "/";
    return start + joiner + query;
}

}  // namespace

std::optional<std::string> OVLFeedDictionary::nextAiringsFeedURLForShowID(std::int32_t showID) const
{
    if (showID < 1) return std::nullopt;
    return joined(nextAiringsBaseURLString_, "/ov/api/schedulefeed/airings",
                  "?isEnabled=true&numOfAirings=3&showId=" + std::to_string(showID));
}

std::optional<std::string> OVLFeedDictionary::nextAiringsFeedURLForSeriesID(std::int32_t seriesID) const
{
    if (seriesID < 1) return std::nullopt;
    // Shows and series share one endpoint and one base; the last query parameter alone tells them
    // apart.
    return joined(nextAiringsBaseURLString_, "/ov/api/schedulefeed/airings",
                  "?isEnabled=true&numOfAirings=3&seriesId=" + std::to_string(seriesID));
}

std::optional<std::string> OVLFeedDictionary::galleryFeedURLForShowID(std::int32_t showID) const
{
    if (showID < 1) return std::nullopt;
    const bool phone = OVLDataSettings::shared().userInterfaceIdiom != OVLUserInterfaceIdiom::Tablet;
    // The image size follows the device: 1024x578 on a tablet, 568x320 on any other idiom. The
    // base comes from the gallery member, so overriding the airings endpoint does not affect this
    // URL.
    return joined(galleryBaseURLString_, "/ov/api/assets/images",
                  std::string("?likeType=gal&dimension=") + (phone ? "568x320" : "1024x578") +
                      "&showId=" + std::to_string(showID));
}

}  // namespace ovl
