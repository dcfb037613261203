/*
 * Turns the local copies of the downloaded feeds into model objects and keeps them in the store's
 * maps by identifier. A load starts from loadLocalData, from the synchronizer's callback or from a
 * getter's lazy load; it picks a loader, reads and parses the feed text, checks its shape, merges
 * the records into the maps and then drops models the feed no longer lists. Existing series, show,
 * video and playlist models are updated in place rather than replaced. The maps, flags and list of
 * failed lazy loads are shared state, handled inside callOnMainThread. Pruning must come after the
 * survivors check, or an unreadable feed would empty a map.
 */
#include <algorithm>
#include <unordered_set>

#include "services/data/data_settings.h"
#include "services/data/data_store.h"
#include "services/data/feed_dictionary.h"
#include "services/data/feed_records.h"
#include "services/data/feed_validation.h"
#include "services/data/local_urls.h"
#include "services/data/main_thread_call.h"
#include "services/data/model_values.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/json_document.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

using foundation::Value;

namespace {

// These are the keys given to willChange and didChange around each insertion into the matching
// map, so they must equal the property names observers use.
constexpr const char* kAllVideoModels = "allVideoModels";
constexpr const char* kAllShowModels = "allShowModels";
constexpr const char* kAllSeriesModels = "allSeriesModels";

// The elements of the first of the two arrays that has any.
const foundation::Array& elementsOf(const Value& json, const char* first, const char* second)
{
    // The function returns a reference, so the empty result has to outlive the call; a static
    // array does.
    static const foundation::Array none;
    // An empty first array does not win: with {"videos": [], "video": [a]} the test on empty()
    // fails and the second array, holding a, is returned. A value that is not an array counts as
    // missing.
    if (auto* a = json[first].getArray(); a && !a->empty()) return *a;
    if (auto* a = json[second].getArray()) return *a;
    return none;
}

// The result is optional because a record may have no readable "id"; the record loaders then skip
// the map lookup and treat the model as new.
std::optional<std::int64_t> identifierOf(const Value& element) { return identifierValue(element["id"]); }

std::string notAnObjectText(const std::shared_ptr<OVLFeedListEntry>& entry)
{
    return "The feed [" + entry->name().value_or("") + "] is not a JSON object";
}

// The loaded models as a set, so that pruning an index is one pass.
template <class Model>
std::unordered_set<const Model*> loadedSet(const std::vector<std::shared_ptr<Model>>& list)
{
    // Models are compared by address, which works because the record loaders return the very
    // objects they put in the maps. Two records with the same identifier normally yield one model
    // and so one element here. The set owns nothing, and its pointers are compared but not
    // followed.
    std::unordered_set<const Model*> set;
    set.reserve(list.size());
    for (const auto& model : list) set.insert(model.get());
    return set;
}

}  // namespace
// Puts the store back to its unloaded state, so the next getter reads the feeds again. The fields
// are changed directly, without willChange or didChange, so observers of these keys hear nothing
// from here. The failed lazy loads are forgotten too; otherwise a loader that failed before the
// reset would not be tried again by a getter.
void OVLDataStore::resetCachedModels()
{
    return callOnMainThread([&]() -> void {
        artifactObservations_.unobserveAll();
        videoDataLoaded_ = false;
        tagDataLoaded_ = false;
        videoModels_.clear();
        showModels_.clear();
        seriesModels_.clear();
        tagModelsByID_.clear();
        tagModelsByName_.clear();
        playlistModels_.clear();
        featuredVideosPlaylistModel_.reset();
        mostPopularVideosPlaylistModel_.reset();
        fullEpisodeVideosPlaylistModel_.reset();
        featuredShowsAndSeriesCollection_.reset();
        scheduleModel_.reset();
        artifactModels_.reset();
        failedLazyLoads_.clear();
    });
}

// Drops the models before the synchronizer's own cached data, both in one main-thread call, so no
// other main-thread work runs between the two steps.
void OVLDataStore::purgeCachedData()
{
    callOnMainThread([&] {
        resetCachedModels();
        synchronizer_->purgeCachedData();
    });
}

std::shared_ptr<OVLFeedDictionary> OVLDataStore::feedDictionary() const { return synchronizer_->feedDictionary(); }

foundation::Error OVLDataStore::storeError(std::int64_t code, std::string message) const
{
    return foundation::Error::withDescription(errorDomain(), code, std::move(message));
}
// One bad feed does not stop the others: each entry gets a fresh error, which is logged before the
// loop moves on. Without a dictionary there is nothing to list and the call does nothing.
void OVLDataStore::loadLocalData()
{
    return callOnMainThread([&]() -> void {
        auto dictionary = feedDictionary();
        if (!dictionary) return;
        for (const auto& entry : dictionary->feedListEntries()) {
            foundation::Error error;
            if (!loadDataForFeedListEntry(entry, &error)) foundation::log("Data Loading Error: " + error.description());
        }
    });
}
// Chooses the loader by the exact feed name. The loaders in the table take no entry: they look up
// their own feed in the current dictionary, so the entry passed in serves only for its name. Just
// the recommended playlists, which have no fixed name, are read from the entry itself.
bool OVLDataStore::loadDataForFeedListEntry(const std::shared_ptr<OVLFeedListEntry>& entry, foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        // A null loader marks a feed that is known but not turned into models here. It has to stay
        // in the table, since a name found nowhere is reported as an error.
        static const std::pair<const char*, Loader> table[] = {
            {"Orvandelyte Series List", &OVLDataStore::loadSeriesDataWithError},
            {"Orvandelyte Episode List", &OVLDataStore::loadEpisodeDataWithError},
            {"Orvandelyte Show List", &OVLDataStore::loadShowDataWithError},
            {"Orvandelyte Video List", &OVLDataStore::loadVideoDataWithError},
            {"Orvandelyte Editor's Pick Featured Videos", &OVLDataStore::loadFeaturedVideosPlaylistDataWithError},
            {"Orvandelyte Most Popular Videos", &OVLDataStore::loadMostPopularPlaylistDataWithError},
            {"Orvandelyte Full Episode Videos", &OVLDataStore::loadFullEpisodeVideosPlaylistDataWithError},
            {"Orvandelyte Schedule", &OVLDataStore::loadScheduleDataWithError},
            {"Orvandelyte Artifacts", &OVLDataStore::loadArtifactDataWithError},
            {"Orvandelyte Editor's Pick ShowList", &OVLDataStore::loadFeaturedShowsAndSeriesCollectionDataWithError},
            {"Orvandelyte Categories", nullptr},
            {"Orvandelyte Tags", &OVLDataStore::loadTagDataWithError},
            {"Orvandelyte Asset List", nullptr},
            {"Orvandelyte Home Images", nullptr},
            {"Orvandelyte Series", nullptr},
            {"Orvandelyte Shows", nullptr},
        };
        const std::string name = entry ? entry->name().value_or("") : std::string();
        // For "Orvandelyte Categories" the loader is null, so the result is true and the error is
        // left untouched; for "Orvandelyte Tags" the result is that of loadTagDataWithError.
        for (const auto& [feedName, loader] : table)
            if (name == feedName) return loader ? (this->*loader)(error) : true;

        // A recommended playlist: the very entry of the current dictionary, or an
        // entry of the same name from a dictionary loaded before it (a download
        // that finishes after a newer dictionary arrived is still handled).
        if (auto dictionary = feedDictionary(); dictionary && dictionary->recommendedFeedEntries()) {
            for (const auto& recommended : *dictionary->recommendedFeedEntries()) {
                if (recommended == entry || (recommended && recommended->name() == entry->name())) {
                    // The playlist is not used afterwards, yet a real pointer must be passed: the
                    // callee sets the playlist type only through this argument, and
                    // orderedRecommendedPlaylistModels relies on that type when it prunes.
                    std::shared_ptr<OVLPlaylistModel> playlist;
                    return loadRecommendedPlaylistDataForFeedListEntry(entry, &playlist, error);
                }
            }
        }
        if (error) *error = storeError(kUnhandledFeedEntryError, "Unhandled feed entry [" + name + "]");
        return false;
    });
}

// Returns the raw text of the local copy, or nothing with the reason in error. A null entry is an
// expected input: loaders pass one when no dictionary is loaded or it has no such feed, and it
// ends here as an error. Callers may therefore use entry freely once this has succeeded.
std::optional<std::string> OVLDataStore::readFeedText(const std::shared_ptr<OVLFeedListEntry>& entry,
                                                      foundation::Error* error)
{
    auto path = entry ? entry->localURL() : std::nullopt;
    if (!path) {
        if (error)
            *error = storeError(kUnhandledFeedEntryError,
                                entry ? "No local copy of feed [" + entry->name().value_or("") + "]"
                                      : std::string("No feed dictionary has been loaded"));
        return std::nullopt;
    }
    foundation::Error readError;
    // simdjson reads in blocks that can run past the end of its input, hence the padding requested
    // along with the file.
    auto bytes = foundation::readFile(path->string(), &readError, foundation::kJsonDocumentPadding);
    // The caller's error is written on failure only, so a successful read does not overwrite what
    // it held.
    if (!bytes && error) *error = readError;
    return bytes;
}

// Parses with the exact reader and insists on an object at the top, because the loaders go on to
// look values up by key. json is assigned only on success, so a failed parse leaves the caller's
// value as it was. Both failures carry the same error code, but only the parser's is logged here.
bool OVLDataStore::parsedFeed(const std::shared_ptr<OVLFeedListEntry>& entry, std::string_view text, Value& json,
                              foundation::Error* error)
{
    auto parsed = foundation::parseJson(text);
    if (!parsed) {
        auto parseError = storeError(3840, parsed.error);
        foundation::log("JSON Error: " + parseError.description());
        if (error) *error = parseError;
        return false;
    }
    if (!parsed.value->isDictionary()) {
        if (error) *error = storeError(3840, notAnObjectText(entry));
        return false;
    }
    json = std::move(*parsed.value);
    return true;
}

// The plain form, without a shape check. Its && keeps the parser from running on text that could
// not be read, and the error then remains the one set by readFeedText.
bool OVLDataStore::readFeed(const std::shared_ptr<OVLFeedListEntry>& entry, Value& json, foundation::Error* error)
{
    auto text = readFeedText(entry, error);
    return text && parsedFeed(entry, *text, json, error);
}

// Adds the shape check for feeds that are read whole. When the shape is wrong, json already holds
// the parsed document although the result is false, so callers must go by the result and not by
// whether json is filled.
bool OVLDataStore::readFeed(const std::shared_ptr<OVLFeedListEntry>& entry, const FeedListShape& shape, Value& json,
                            foundation::Error* error)
{
    if (!readFeed(entry, json, error)) return false;
    // entry cannot be null here, since the read above fails for a null entry.
    if (auto problem = feedProblem(json, shape, entry->name().value_or(""))) {
        if (error) *error = storeError(kMalformedFeedError, *problem);
        return false;
    }
    return true;
}
// The form for the long lists of series, shows and videos. It tries a simdjson document first and
// falls back to the exact reader; either way the records end up in feed.records, so callers need
// not know which was used. The feed also holds the parsed source, document or json, and should be
// kept until the records have been walked.
bool OVLDataStore::readFeed(const std::shared_ptr<OVLFeedListEntry>& entry, const FeedListShape& shape, ListFeed& feed,
                            foundation::Error* error)
{
    auto text = readFeedText(entry, error);
    if (!text) return false;
    const std::string name = entry->name().value_or("");
    std::optional<std::string> problem;
    feed.document = foundation::JsonDocument::read(*text);
    if (feed.document) {
        // A document that parsed but is not an object is refused at once; the exact reader would
        // reject it for the same reason.
        if (!feed.document->root().is_object()) {
            if (error) *error = storeError(3840, notAnObjectText(entry));
            return false;
        }
        // This overload of the check also receives feed.records, whereas the fallback below has to
        // build the list itself.
        problem = feedProblem(feed.document->root(), shape, name, feed.records);
    } else {
        // What simdjson refuses, the exact reader reads whole.
        if (!parsedFeed(entry, *text, feed.json, error)) return false;
        problem = feedProblem(feed.json, shape, name);
        // feedMainList returns a pointer that is dereferenced here, so the list is built only
        // after the shape check has found no problem.
        if (!problem) feed.records = FeedRecordList(*feedMainList(feed.json, shape));
    }
    if (problem && error) *error = storeError(kMalformedFeedError, *problem);
    return !problem;
}

// Decides whether a load may replace what the store holds. An empty feed is accepted and empties
// the map; 40 records with 1 survivor are accepted as well; 40 records with 0 survivors are
// refused, and the caller returns before pruning, so the earlier models stay. Disabled models
// count as survivors, because the record loaders return them.
bool OVLDataStore::survivorsAccepted(std::size_t records, std::size_t survivors,
                                     const std::shared_ptr<OVLFeedListEntry>& entry, foundation::Error* error) const
{
    if (records == 0 || survivors > 0) return true;
    if (error)
        *error = storeError(kMalformedFeedError, "The feed [" + entry->name().value_or("") + "]: none of its " +
                                                     std::to_string(records) + " records can be read");
    return false;
}
// Series lists have a single key, so the same name is given for both choices.
std::vector<std::shared_ptr<OVLSeriesModel>> OVLDataStore::loadSeriesEntryDataFromJSONDictionary(const Value& json)
{
    return callOnMainThread([&] { return loadSeriesRecords(FeedRecordList(elementsOf(json, "series", "series"))); });
}

// Merges series records into seriesModels_ and returns the models in feed order, including
// disabled ones. A known identifier keeps its object and takes the new values, so code already
// holding the model sees the update. Records that are not objects or cannot be read are skipped,
// which makes the result shorter than the input.
std::vector<std::shared_ptr<OVLSeriesModel>> OVLDataStore::loadSeriesRecords(const FeedRecordList& records)
{
    return callOnMainThread([&]() -> std::vector<std::shared_ptr<OVLSeriesModel>> {
        // Filled at the first series that has videos of its own and then reused, so a feed without
        // nested videos does not ask for the user's queues at all.
        std::optional<QueueMembership> queues;
        std::vector<std::shared_ptr<OVLSeriesModel>> loaded;
        loaded.reserve(records.size());
        records.forEach([&](std::size_t index, const Value& element) {
            if (!element.isDictionary()) return;
            // A model is built even for a known identifier: it shows that the record can be read
            // before any of its values reach the existing model.
            auto model = readRecord<OVLSeriesModel>(element, "series", index);
            if (!model) return;
            auto id = identifierOf(element);
            if (auto it = id ? seriesModels_.find(*id) : seriesModels_.end(); it != seriesModels_.end()) {
                // The freshly built model is dropped here in favour of the indexed one.
                model = it->second;
                takeRecordValues(*model, element);
            } else {
                willChange(kAllSeriesModels);
                seriesModels_[model->seriesID()] = model;
                didChange(kAllSeriesModels);
            }
            // Must come before the disabled test. A feed holding only disabled series was still
            // readable, and survivorsAccepted has to see that.
            loaded.push_back(model);
            if (model->disabled()) {
                foundation::log("Series model with seriesID [" + std::to_string(model->seriesID()) +
                                "] disabled, filtering from collection.");
                // A disabled series leaves the map whether it was just added or known before. With
                // series 12 indexed and a record for 12 that is now disabled, the values are
                // taken, 12 is erased, and the model still appears in the returned list. Its
                // nested videos are not loaded.
                seriesModels_.erase(model->seriesID());
            } else if (!elementsOf(element, "videos", "video").empty()) {
                // The nested videos go straight to loadVideoElements, which needs the queues from
                // its caller; loadVideoRecords would fetch them again for each series.
                if (!queues) queues = queueMembership();
                loadVideoElements(FeedRecordList(elementsOf(element, "videos", "video")), *queues);
            }
        });
        return loaded;
    });
}
// A feed of shows keeps its list under "show" and one of episodes under "episode"; both end up in
// the same map.
std::vector<std::shared_ptr<OVLShowModel>> OVLDataStore::loadShowEntryDataFromJSONDictionary(const Value& json)
{
    return callOnMainThread([&] { return loadShowRecords(FeedRecordList(elementsOf(json, "show", "episode"))); });
}

// Works as loadSeriesRecords does, for standalone shows and episodes alike. Since both kinds share
// showModels_, an identifier used by one kind would update the model of the other.
std::vector<std::shared_ptr<OVLShowModel>> OVLDataStore::loadShowRecords(const FeedRecordList& records)
{
    return callOnMainThread([&]() -> std::vector<std::shared_ptr<OVLShowModel>> {
        std::optional<QueueMembership> queues;
        std::vector<std::shared_ptr<OVLShowModel>> loaded;
        loaded.reserve(records.size());
        records.forEach([&](std::size_t index, const Value& element) {
            if (!element.isDictionary()) return;
            auto model = readRecord<OVLShowModel>(element, "shows", index);
            if (!model) return;
            auto id = identifierOf(element);
            if (auto it = id ? showModels_.find(*id) : showModels_.end(); it != showModels_.end()) {
                // Keeping the indexed object preserves its identity, which the later pruning by
                // address depends on.
                model = it->second;
                takeRecordValues(*model, element);
            } else {
                willChange(kAllShowModels);
                showModels_[model->showID()] = model;
                didChange(kAllShowModels);
            }
            loaded.push_back(model);
            if (model->disabled()) {
                foundation::log("Show model with showID [" + std::to_string(model->showID()) +
                                "] disabled, filtering from collection.");
                // Erased after being added to the result, so the disabled show counts as read but
                // can no longer be looked up.
                showModels_.erase(model->showID());
            } else if (!elementsOf(element, "videos", "video").empty()) {
                if (!queues) queues = queueMembership();
                loadVideoElements(FeedRecordList(elementsOf(element, "videos", "video")), *queues);
            }
        });
        return loaded;
    });
}

// Copies both of the user's queues into sets, so that marking a video is a lookup and not a walk
// through a queue. It is a snapshot: a batch of records is marked by the state of the queues when
// the batch began.
OVLDataStore::QueueMembership OVLDataStore::queueMembership() const
{
    auto recentIDs = userData_->recentlyWatchedVideosQueue()->ascendingVideoModelIDs();
    auto favoriteIDs = userData_->favoriteVideosQueue()->ascendingVideoModelIDs();
    return {{recentIDs.begin(), recentIDs.end()}, {favoriteIDs.begin(), favoriteIDs.end()}};
}
std::vector<std::shared_ptr<OVLVideoModel>> OVLDataStore::loadVideoEntryDataFromJSONDictionary(const Value& json)
{
    return callOnMainThread([&] { return loadVideoRecords(FeedRecordList(elementsOf(json, "videos", "video"))); });
}

std::vector<std::shared_ptr<OVLVideoModel>> OVLDataStore::loadVideoRecords(const FeedRecordList& records)
{
    return callOnMainThread([&]() -> std::vector<std::shared_ptr<OVLVideoModel>> {
        // Returning early spares the two queue copies when a playlist or feed brings no videos.
        if (records.empty()) return {};
        return loadVideoElements(records, queueMembership());
    });
}

// The shared step for videos from the video feed, from playlists and from inside shows and series.
// It does not switch threads itself, so it must be called from within callOnMainThread, as its
// callers do.
std::vector<std::shared_ptr<OVLVideoModel>> OVLDataStore::loadVideoElements(const FeedRecordList& records,
                                                                            const QueueMembership& queues)
{
    std::vector<std::shared_ptr<OVLVideoModel>> loaded;
    loaded.reserve(records.size());
    const auto& recent = queues.recentlyWatched;
    const auto& favorites = queues.favorites;
    records.forEach([&](std::size_t index, const Value& element) {
        if (!element.isDictionary()) return;
        auto model = readRecord<OVLVideoModel>(element, "videos", index);
        if (!model) return;
        auto id = identifierOf(element);
        if (auto it = id ? videoModels_.find(*id) : videoModels_.end(); it != videoModels_.end()) {
            model = it->second;
            takeRecordValues(*model, element);
        } else {
            // Only a model that is new to the map gets its two flags from the queues. Without a
            // readable identifier both are false.
            model->setRecentlyWatched(id && recent.count(*id) > 0);
            model->setFavorite(id && favorites.count(*id) > 0);
            // A video without a positive content type is returned but not indexed. A new record
            // with id 7 and content type 0 skips this block, joins the result, and the erase below
            // finds nothing to remove. If 7 was indexed earlier, that same erase takes it out.
            if (model->contentType() > 0) {
                willChange(kAllVideoModels);
                videoModels_[model->videoID()] = model;
                didChange(kAllVideoModels);
            }
        }
        loaded.push_back(model);
        // A record that no longer has a content type is not indexed, as when first read.
        if (model->disabled() || model->contentType() <= 0) videoModels_.erase(model->videoID());
    });
    return loaded;
}
// Unlike the other record loaders, this one puts a new model in place of the old one. Pruning in
// loadTagDataWithError depends on that: whatever still points to an older tag object is out of
// date.
std::vector<std::shared_ptr<OVLTagModel>> OVLDataStore::loadTagEntryDataWithTagDictionaries(const foundation::Array& tags)
{
    return callOnMainThread([&]() -> std::vector<std::shared_ptr<OVLTagModel>> {
        std::vector<std::shared_ptr<OVLTagModel>> loaded;
        for (std::size_t index = 0; index < tags.size(); ++index) {
            if (!tags[index].isDictionary()) continue;
            auto tag = readRecord<OVLTagModel>(tags[index], "tags", index);
            if (!tag) continue;
            // Of two tags with the same identifier the later one wins in this map, while both can
            // remain reachable by name.
            tagModelsByID_[tag->tagID()] = tag;
            // The key is lowercased to match the lookup in tagModelWithName, so "Space" and
            // "SPACE" share one entry and the later tag holds it. A tag without a name can be
            // found by identifier only.
            if (!tag->tagName().empty()) tagModelsByName_[foundation::lowercased(tag->tagName())] = tag;
            loaded.push_back(tag);
        }
        return loaded;
    });
}
// Reads the series feed, merges its records and then removes series the feed did not list. A
// failure at either check returns before the removal, so the series already loaded remain
// available.
bool OVLDataStore::loadSeriesDataWithError(foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        auto dictionary = feedDictionary();
        ListFeed feed;
        auto entry = dictionary ? dictionary->seriesFeed() : nullptr;
        if (!readFeed(entry, feed_shapes::series, feed, error)) return false;
        const auto loaded = loadedSet(loadSeriesRecords(feed.records));
        if (!survivorsAccepted(feed.records.size(), loaded.size(), entry, error))
            return false;
        // Runs after the merge, when the returned models and the indexed ones are the same objects
        // and can be compared by address.
        std::erase_if(seriesModels_, [&](const auto& item) { return !loaded.contains(item.second.get()); });
        return true;
    });
}

// Loads one of the two feeds that share showModels_; episodes selects the feed and also which half
// of the map may be pruned.
bool OVLDataStore::loadShowList(bool episodes, foundation::Error* error)
{
    auto dictionary = feedDictionary();
    auto entry = dictionary ? (episodes ? dictionary->episodeFeed() : dictionary->showFeed()) : nullptr;
    ListFeed feed;
    if (!readFeed(entry, feed_shapes::shows, feed, error)) return false;
    const auto loaded = loadedSet(loadShowRecords(feed.records));
    if (!survivorsAccepted(feed.records.size(), loaded.size(), entry, error))
        return false;
    // Each feed may remove only its own kind. While loading episodes, a standalone show has
    // hasSeries() false, which differs from true, so it stays; an episode absent from the feed
    // meets both conditions and goes. Without the first condition, loading one feed would wipe out
    // the models of the other.
    std::erase_if(showModels_, [&](const auto& item) {
        return item.second->hasSeries() == episodes && !loaded.contains(item.second.get());
    });
    return true;
}

bool OVLDataStore::loadShowDataWithError(foundation::Error* error)
{
    return callOnMainThread([&] { return loadShowList(false, error); });
}

bool OVLDataStore::loadEpisodeDataWithError(foundation::Error* error)
{
    return callOnMainThread([&] { return loadShowList(true, error); });
}
// The video feed decides which videos stay: those that came only from a playlist, show or series
// are pruned here as well. videoDataLoaded_ is left alone; loadAllVideosIfEmpty sets it after a
// lazy load.
bool OVLDataStore::loadVideoDataWithError(foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        auto dictionary = feedDictionary();
        ListFeed feed;
        auto entry = dictionary ? dictionary->videoFeed() : nullptr;
        if (!readFeed(entry, feed_shapes::videos, feed, error)) return false;
        const auto loaded = loadedSet(loadVideoRecords(feed.records));
        if (!survivorsAccepted(feed.records.size(), loaded.size(), entry, error))
            return false;
        std::erase_if(videoModels_, [&](const auto& item) { return !loaded.contains(item.second.get()); });
        return true;
    });
}
bool OVLDataStore::loadTagDataWithError(foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        auto dictionary = feedDictionary();
        Value json;
        auto entry = dictionary ? dictionary->tagsFeed() : nullptr;
        if (!readFeed(entry, feed_shapes::tags, json, error)) return false;
        // A reference into json, so json must stay alive and unchanged until the last use of tags.
        const auto& tags = *feedMainList(json, feed_shapes::tags);
        const auto loaded = loadedSet(loadTagEntryDataWithTagDictionaries(tags));
        if (!survivorsAccepted(tags.size(), loaded.size(), entry, error)) return false;
        // Tags the feed no longer lists go, as a relaunch would not have them.
        std::erase_if(tagModelsByID_, [&](const auto& item) { return !loaded.contains(item.second.get()); });
        // The name map needs its own pass because of renamed tags. If tag 5 changes from "Mars" to
        // "Red Planet", a new model is stored under 5 and "red planet", while "mars" still leads
        // to the old object; that object is not in the loaded set, so the entry goes.
        std::erase_if(tagModelsByName_, [&](const auto& item) { return !loaded.contains(item.second.get()); });
        // Announced after both maps are pruned, so an observer that reads the tags on this change
        // finds the finished maps.
        willChangeValueForKey("tagDataLoaded");
        tagDataLoaded_ = true;
        didChangeValueForKey("tagDataLoaded");
        return true;
    });
}
// Reads one playlist feed, adds or updates its model and merges the videos it carries. The
// caller's playlist pointer is cleared first and set only when the feed is usable, so null
// afterwards means failure.
bool OVLDataStore::loadPlaylistDataForFeedEntry(const std::shared_ptr<OVLFeedListEntry>& entry,
                                                std::shared_ptr<OVLPlaylistModel>* playlist, foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        if (playlist) playlist->reset();
        // The full video list has to be loaded before the playlist's own videos are merged. In the
        // reverse order, a later lazy load of the video feed would prune the videos that only this
        // playlist supplies.
        loadAllVideosIfEmpty();
        Value json;
        if (!readFeed(entry, feed_shapes::playlistVideos, json, error)) return false;
        // Checked before a model is built, since the identifier is the map key; a playlist without
        // one is reported along with the value that was found.
        const std::optional<std::int32_t> playlistID = readableIdentifier(json["playlist"]["playlistId"]);
        if (!playlistID) {
            if (error)
                *error = storeError(kMalformedFeedError, "The feed [" + entry->name().value_or("") +
                                                             "] has no readable \"playlist.playlistId\": " +
                                                             json["playlist"]["playlistId"].description());
            return false;
        }

        std::shared_ptr<OVLPlaylistModel> model;
        if (auto it = playlistModels_.find(*playlistID); it != playlistModels_.end()) {
            // Updating in place keeps the named slots, which may hold this same playlist, in step
            // with the map.
            model = it->second;
            takeRecordValues(*model, json);
        } else {
            model = OVLObjectModel::initWithDictionary<OVLPlaylistModel>(json);
            playlistModels_[model->playlistID()] = model;
        }
        if (playlist) *playlist = model;
        // The returned list is not needed: the call is made for the videos it puts into
        // videoModels_, where the playlist's identifiers are looked up later.
        loadVideoEntryDataFromJSONDictionary(json["playlist"]);
        return true;
    });
}

// Loads a playlist and stores it in one of the fixed slots. The slot is assigned on failure too,
// and then becomes null, so a failed reload takes away the earlier playlist although
// playlistModels_ still holds it. key names the video list derived from the slot, not the slot
// itself.
bool OVLDataStore::loadNamedPlaylist(const std::shared_ptr<OVLFeedListEntry>& entry,
                                     std::shared_ptr<OVLPlaylistModel>& slot, const char* key, foundation::Error* error)
{
    std::shared_ptr<OVLPlaylistModel> playlist;
    bool ok = loadPlaylistDataForFeedEntry(entry, &playlist, error);
    willChange(key);
    slot = playlist;
    didChange(key);
    return ok;
}
bool OVLDataStore::loadFeaturedVideosPlaylistDataWithError(foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        auto dictionary = feedDictionary();
        return loadNamedPlaylist(dictionary ? dictionary->featuredVideosFeed() : nullptr, featuredVideosPlaylistModel_,
                                 "featuredPlaylistVideoModels", error);
    });
}
bool OVLDataStore::loadMostPopularPlaylistDataWithError(foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        auto dictionary = feedDictionary();
        return loadNamedPlaylist(dictionary ? dictionary->mostPopularFeed() : nullptr, mostPopularVideosPlaylistModel_,
                                 "mostPopularPlaylistVideoModels", error);
    });
}
bool OVLDataStore::loadFullEpisodeVideosPlaylistDataWithError(foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        auto dictionary = feedDictionary();
        return loadNamedPlaylist(dictionary ? dictionary->fullEpisodeVideosFeed() : nullptr,
                                 fullEpisodeVideosPlaylistModel_, "fullEpisodePlaylistVideoModels", error);
    });
}
// Loads a playlist and marks it as recommended by type 1. The mark is set only when the caller
// passes a place for the playlist and the load filled it, so callers should not pass null.
bool OVLDataStore::loadRecommendedPlaylistDataForFeedListEntry(const std::shared_ptr<OVLFeedListEntry>& entry,
                                                               std::shared_ptr<OVLPlaylistModel>* playlist,
                                                               foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        // The load runs between the two notices, and didChange is sent on failure as well, so each
        // willChange has its partner.
        willChange("orderedRecommendedPlaylistModels");
        bool ok = loadPlaylistDataForFeedEntry(entry, playlist, error);
        if (playlist && *playlist) (*playlist)->setPlaylistType(1);
        didChange("orderedRecommendedPlaylistModels");
        return ok;
    });
}
bool OVLDataStore::loadScheduleDataWithError(foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        auto dictionary = feedDictionary();
        Value json;
        auto entry = dictionary ? dictionary->scheduleFeed() : nullptr;
        if (!readFeed(entry, feed_shapes::schedule, json, error)) return false;
        // The new schedule is built aside and replaces the old one only after the check below, so
        // a feed with no readable airing leaves the current schedule in place.
        auto schedule = OVLObjectModel::initWithDictionary<OVLScheduleModel>(json);
        // Every record read counts, also those of airings already over.
        if (!survivorsAccepted(feedMainList(json, feed_shapes::schedule)->size(), schedule->timeslotModels().size(), entry,
                               error))
            return false;
        // Both keys are computed from scheduleModel_, so the two notices enclose the one
        // assignment.
        willChange("allScheduleTimeslotModels");
        willChange("scheduleTimeSlotModelsGroupedByDay");
        scheduleModel_ = std::move(schedule);
        didChange("allScheduleTimeslotModels");
        didChange("scheduleTimeSlotModelsGroupedByDay");
        return true;
    });
}
// Builds a new list of artifacts, restores which ones the user has answered, and swaps it in as a
// whole. Observation of the old artifacts ends only once the new feed has been accepted, so a
// failed load leaves them both listed and observed.
bool OVLDataStore::loadArtifactDataWithError(foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        auto dictionary = feedDictionary();
        Value json;
        auto entry = dictionary ? dictionary->artifactsFeed() : nullptr;
        if (!readFeed(entry, feed_shapes::promotions, json, error)) return false;
        const auto& answered = userData_->artifactsUserData()->answeredArtifactIDSet();
        std::vector<std::shared_ptr<OVLArtifactModel>> artifacts;
        const auto& promotions = *feedMainList(json, feed_shapes::promotions);
        for (std::size_t index = 0; index < promotions.size(); ++index) {
            if (!promotions[index].isDictionary()) continue;
            auto artifact = readRecord<OVLArtifactModel>(promotions[index], "promotion", index);
            if (!artifact) continue;
            // Set before observeArtifact is called, so restoring the saved answer is not a change
            // made under observation.
            artifact->setHasBeenAnswered(answered.count(artifact->artifactID()) > 0);
            artifacts.push_back(artifact);
        }
        if (!survivorsAccepted(promotions.size(), artifacts.size(), entry, error))
            return false;
        artifactObservations_.unobserveAll();
        for (const auto& artifact : artifacts) observeArtifact(artifact);
        // Heaviest first. The sort is stable, so equal weights keep the feed's order: weights 1,
        // 5, 5 become 5, 5, 1 with the two fives as they were listed.
        std::stable_sort(artifacts.begin(), artifacts.end(),
                         [](const auto& a, const auto& b) { return a->sortOrderWeight() > b->sortOrderWeight(); });
        willChange("artifactModels");
        // An accepted empty feed stores an empty list, which is different from no list:
        // artifactModels tests only whether a list is present and so will not load again.
        artifactModels_ = std::move(artifacts);
        didChange("artifactModels");
        return true;
    });
}
// Replaces the collection without a survivors check and without change notices. If the feed cannot
// be read, the earlier collection stays.
bool OVLDataStore::loadFeaturedShowsAndSeriesCollectionDataWithError(foundation::Error* error)
{
    return callOnMainThread([&]() -> bool {
        auto dictionary = feedDictionary();
        Value json;
        if (!readFeed(dictionary ? dictionary->featuredShowsAndSeriesFeed() : nullptr, feed_shapes::promotions, json, error))
            return false;
        featuredShowsAndSeriesCollection_ = OVLObjectModel::initWithDictionary<OVLFeaturedShowsAndSeriesCollection>(json);
        return true;
    });
}

bool OVLDataStore::lazyLoadFailed(Loader loader) const
{
    return std::find(failedLazyLoads_.begin(), failedLazyLoads_.end(), loader) != failedLazyLoads_.end();
}

// Runs a loader for a getter that lacks its data, and remembers a failure so that later getters do
// not read and log the same bad file again. The entry is cleared by a reset or by the arrival of a
// new feed copy. Failures of loaders called directly are not recorded here.
void OVLDataStore::lazyLoad(bool needed, Loader loader, const char* logText)
{
    if (!needed || lazyLoadFailed(loader)) return;
    foundation::Error error;
    if (!(this->*loader)(&error)) {
        failedLazyLoads_.push_back(loader);
        foundation::log(std::string(logText) + error.description());
    }
}

void OVLDataStore::setVideoDataLoaded(bool loaded) { setProperty("videoDataLoaded", videoDataLoaded_, loaded); }
// Goes by the flag and not by an empty map, despite the name: videos nested in shows or series can
// fill videoModels_ before the video feed has been read.
void OVLDataStore::loadAllVideosIfEmpty()
{
    return callOnMainThread([&]() -> void {
        if (videoDataLoaded_ || lazyLoadFailed(&OVLDataStore::loadVideoDataWithError)) return;
        lazyLoad(true, &OVLDataStore::loadVideoDataWithError, "Video data load error: ");
        // lazyLoad returns nothing, so its outcome is read from the failure list. After a failure
        // the flag stays false, and a later feed copy allows another attempt.
        if (lazyLoadFailed(&OVLDataStore::loadVideoDataWithError)) return;
        setVideoDataLoaded(true);
        // The watch file is made on the next pass of the main loop: the first
        // video query often comes in the middle of loading the other feeds, whose
        // shows and series the watch representations name.
        std::weak_ptr<OVLDataStore> weak = std::static_pointer_cast<OVLDataStore>(shared_from_this());
        // The block holds a weak pointer, so waiting in the queue does not keep the store alive;
        // if the store is gone by then, nothing is written.
        foundation::MainQueue::async([weak] {
            auto store = weak.lock();
            auto path = OVLLocalURLs::ovl_watchKitJSONDataURL();
            if (store && path) store->updateWatchVideoCollectionAtURL(*path, kInitialWatchVideoCount, nullptr);
        });
    });
}
// The map is tested once, before both loads. A test before the second would fail as soon as the
// show feed had added a show, and the episodes would be left out.
void OVLDataStore::loadAllShowsIfEmpty()
{
    return callOnMainThread([&]() -> void {
        if (!showModels_.empty()) return;
        lazyLoad(true, &OVLDataStore::loadShowDataWithError, "Show load error: ");
        lazyLoad(true, &OVLDataStore::loadEpisodeDataWithError, "Episode load error: ");
    });
}
// Tests the map itself, so an accepted but empty series feed is read again on the next call.
void OVLDataStore::loadAllSeriesIfEmpty()
{
    return callOnMainThread([&]() -> void {
        lazyLoad(seriesModels_.empty(), &OVLDataStore::loadSeriesDataWithError, "Series load error: ");
    });
}
// Reloads the local feeds on each call before collecting, so it is costly. The result lists
// series, shows, videos, playlists and then timeslots; tags and artifacts are not part of it.
std::vector<std::shared_ptr<OVLObjectModel>> OVLDataStore::allObjectModels()
{
    return callOnMainThread([&]() -> std::vector<std::shared_ptr<OVLObjectModel>> {
        loadLocalData();
        std::vector<std::shared_ptr<OVLObjectModel>> all;
        for (auto& [id, m] : seriesModels_) all.push_back(m);
        for (auto& [id, m] : showModels_) all.push_back(m);
        for (auto& [id, m] : videoModels_) all.push_back(m);
        for (auto& [id, m] : playlistModels_) all.push_back(m);
        if (scheduleModel_)
            for (auto& slot : scheduleModel_->allTimeslotModels()) all.push_back(slot);
        return all;
    });
}

void OVLDataStore::synchronizerWillRemoveOrphanedData(OVLDataAPISynchronizer&) {}
// Takes in a feed that has just been downloaded and then asks the indexer to update what depends
// on it. The result says whether the feed could be loaded, and a store without an indexer still
// reports success.
bool OVLDataStore::synchronizerDidSuccessfullyLoadFeedListEntry(OVLDataAPISynchronizer&, OVLFeedListEntry& entry)
{
    return callOnMainThread([&]() -> bool {
        // A new copy of a feed: lazy loads that failed may work now.
        failedLazyLoads_.clear();
        // The loading code works with shared pointers, so the entry must already be owned by one;
        // shared_from_this throws otherwise.
        auto shared = std::static_pointer_cast<OVLFeedListEntry>(entry.shared_from_this());
        foundation::Error error;
        if (!loadDataForFeedListEntry(shared, &error)) {
            foundation::log("Feed loading error: " + error.description());
            return false;
        }
        const std::string name = entry.name().value_or("");
        if (!dataIndexer_) return true;
        // Indexing is requested only after the load, when the maps hold the new models. The names
        // must match those in the table of loadDataForFeedListEntry letter for letter.
        if (name == "Orvandelyte Video List") {
            foundation::log("Requesting video indexing");
            dataIndexer_->indexVideos();
        } else if (name == "Orvandelyte Tags") {
            // Video keywords are tag names: a tags feed that loads after the
            // videos were indexed (as on the first sync) re-indexes them.
            dataIndexer_->indexVideosForNewTagNames();
        } else if (name == "Orvandelyte Episode List") {
            foundation::log("Requesting episode indexing");
            dataIndexer_->indexEpisodes();
        } else if (name == "Orvandelyte Show List") {
            foundation::log("Requesting show indexing");
            dataIndexer_->indexShows();
        } else if (name == "Orvandelyte Series List") {
            foundation::log("Requesting series indexing");
            dataIndexer_->indexSeries();
        }
        return true;
    });
}

}  // namespace ovl
