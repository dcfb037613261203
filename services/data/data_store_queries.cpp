/*
 * Answers lookups and list requests from the models held by the store, loading a feed on first
 * need. A typical getter moves to the main thread, makes sure its data has been loaded, and then
 * returns a shared model or a new list, so callers can filter a list without touching the maps. A
 * lazy load that fails is not repeated at once; the getter then returns null or what is in the
 * map. Playlist and tag lookups by identifier, title or name start no load and see only what is
 * already there.
 */
#include <algorithm>

#include "services/data/data_store.h"
#include "services/data/feed_dictionary.h"
#include "services/data/main_thread_call.h"
#include "services/data/model_values.h"
#include "services/data/random_collections.h"
#include "platform/foundation/log.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

namespace {

// Copies the models out in ascending order of identifier, the order in which std::map is walked.
template <class Model>
std::vector<std::shared_ptr<Model>> valuesOf(const std::map<std::int64_t, std::shared_ptr<Model>>& index)
{
    std::vector<std::shared_ptr<Model>> all;
    all.reserve(index.size());
    for (const auto& [id, model] : index) all.push_back(model);
    return all;
}

// The model under the identifier, or a random one for the random-model
// identifier. A miss is a debug line only: screens look up the same missing
// identifier on every launch, and the integrity report names each broken
// relationship once.
template <class Model>
std::shared_ptr<Model> lookUp(const std::map<std::int64_t, std::shared_ptr<Model>>& index, std::int64_t id,
                              const char* missText)
{
    // Stays null on a miss, so callers must be ready for null.
    std::shared_ptr<Model> model;
    // Tested before the map, so a model stored under this special identifier could not be reached
    // by it. An empty map has no random model to offer and ends as a miss.
    if (id == OVLDataStore::kRandomModelIdentifier) {
        model = gvn_randomObject(valuesOf(index)).value_or(nullptr);
    } else if (auto it = index.find(id); it != index.end()) {
        model = it->second;
    }
    if (!model) foundation::log(foundation::LogLevel::Debug, missText + std::to_string(id));
    return model;
}

bool containsIgnoringCase(const std::string& text, const std::string& part)
{
    return foundation::containsString(text, part, foundation::kCaseInsensitive);
}

}  // namespace
// The list is a snapshot: videos added or pruned later do not alter it, though the models in it
// are shared with the store.
VideoList OVLDataStore::allVideoModels()
{
    return callOnMainThread([&]() -> VideoList {
        loadAllVideosIfEmpty();
        return valuesOf(videoModels_);
    });
}
std::shared_ptr<OVLVideoModel> OVLDataStore::videoModelWithID(std::int64_t videoID)
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLVideoModel> {
        loadAllVideosIfEmpty();
        return lookUp(videoModels_, videoID, "No video model found for videoID: ");
    });
}
// Keeps the order and the repeats of the input and leaves out what is missing: 9, 4, 9 with no
// video 4 gives video 9 twice. Positions in the result therefore need not match those in ids. The
// random-model identifier has no special meaning here.
VideoList OVLDataStore::videoModelsWithVideoIDs(const std::vector<std::int64_t>& ids)
{
    return callOnMainThread([&]() -> VideoList {
        loadAllVideosIfEmpty();
        VideoList videos;
        for (auto id : ids) {
            if (auto it = videoModels_.find(id); it != videoModels_.end())
                videos.push_back(it->second);
            else
                foundation::log("Missing video with video ID: " + std::to_string(id));
        }
        return videos;
    });
}
// Converts the raw JSON identifiers to integers in their given order, then leaves lookup and the
// handling of missing videos to videoModelsWithVideoIDs.
VideoList OVLDataStore::videoModelsWithVideoIDValues(const foundation::Array& ids)
{
    return callOnMainThread([&]() -> VideoList {
        std::vector<std::int64_t> numbers;
        numbers.reserve(ids.size());
        for (const auto& id : ids) numbers.push_back(integerValue(id));
        return videoModelsWithVideoIDs(numbers);
    });
}

VideoList OVLDataStore::videoModelsForContentItem(const OVLContentItem& item)
{
    return callOnMainThread([&] { return videoModelsWithVideoIDValues(item.videoIDs()); });
}
VideoList OVLDataStore::videoModelsForPlaylist(const OVLPlaylistModel& playlist)
{
    return callOnMainThread([&]() -> VideoList {
        // A playlist without an identifier list is treated as an empty one.
        return videoModelsWithVideoIDValues(playlist.videoIDs().value_or(foundation::Array()));
    });
}
// Contains both standalone shows and episodes, since the two feeds fill one map; the next two
// getters split it by hasSeries().
ShowList OVLDataStore::allShowModels()
{
    return callOnMainThread([&]() -> ShowList {
        loadAllShowsIfEmpty();
        return valuesOf(showModels_);
    });
}
ShowList OVLDataStore::allStandaloneShowModels()
{
    return callOnMainThread([&]() -> ShowList {
        auto shows = allShowModels();
        // Filters the copy returned by allShowModels, so the store's map is not affected.
        std::erase_if(shows, [](const auto& show) { return show->hasSeries(); });
        return shows;
    });
}
ShowList OVLDataStore::allEpisodeShowModels()
{
    return callOnMainThread([&]() -> ShowList {
        auto shows = allShowModels();
        std::erase_if(shows, [](const auto& show) { return !show->hasSeries(); });
        return shows;
    });
}
std::shared_ptr<OVLShowModel> OVLDataStore::showModelWithID(std::int64_t showID)
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLShowModel> {
        loadAllShowsIfEmpty();
        return lookUp(showModels_, showID, "No show model found for showID: ");
    });
}
// Checks each show against the series, so the cost grows with the number of shows and not with the
// size of the series.
ShowList OVLDataStore::showModelsForSeriesModel(const OVLSeriesModel& series)
{
    return callOnMainThread([&]() -> ShowList {
        auto shows = allShowModels();
        // The cast gives both identifiers the same type before they are compared.
        std::erase_if(shows, [&](const auto& show) { return show->seriesID() != static_cast<std::int64_t>(series.seriesID()); });
        return shows;
    });
}

// Needs no thread switch of its own, because showModelWithID makes one. A video whose show is
// unknown gives null.
std::shared_ptr<OVLShowModel> OVLDataStore::showModelForVideoModel(const OVLVideoModel& video)
{
    return showModelWithID(video.showID());
}
SeriesList OVLDataStore::allSeriesModels()
{
    return callOnMainThread([&]() -> SeriesList {
        loadAllSeriesIfEmpty();
        return valuesOf(seriesModels_);
    });
}
std::shared_ptr<OVLSeriesModel> OVLDataStore::seriesModelWithID(std::int64_t seriesID)
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLSeriesModel> {
        loadAllSeriesIfEmpty();
        return lookUp(seriesModels_, seriesID, "No series model found for seriesID: ");
    });
}

// Returns null for a standalone show whose series identifier is not in the map.
std::shared_ptr<OVLSeriesModel> OVLDataStore::seriesModelForShowModel(const OVLShowModel& show)
{
    return seriesModelWithID(show.seriesID());
}

std::shared_ptr<OVLSeriesModel> OVLDataStore::seriesModelForVideoModel(const OVLVideoModel& video)
{
    return seriesModelWithID(video.seriesID());
}
// The load is needed only while the pointer is null. If it fails the pointer stays null, and the
// failure list keeps the next call from reading the file again.
std::shared_ptr<OVLFeaturedShowsAndSeriesCollection> OVLDataStore::featuredShowsAndSeriesCollection()
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLFeaturedShowsAndSeriesCollection> {
        lazyLoad(!featuredShowsAndSeriesCollection_, &OVLDataStore::loadFeaturedShowsAndSeriesCollectionDataWithError,
                 "Featured series and shows data loading error: ");
        return featuredShowsAndSeriesCollection_;
    });
}
std::vector<std::shared_ptr<OVLContentItem>> OVLDataStore::featuredShowAndSeriesModels()
{
    return callOnMainThread([&]() -> std::vector<std::shared_ptr<OVLContentItem>> {
        auto collection = featuredShowsAndSeriesCollection();
        return collection ? collection->featuredContentModels() : std::vector<std::shared_ptr<OVLContentItem>>{};
    });
}

// Returns the playlists loaded so far and starts no load, so the list may be empty early on.
PlaylistList OVLDataStore::allPlaylistModels() const
{
    return callOnMainThread([&] { return valuesOf(playlistModels_); });
}
// The loader fills this slot through loadNamedPlaylist, and the return statement then reads it;
// after a failed load it is null.
std::shared_ptr<OVLPlaylistModel> OVLDataStore::featuredVideosPlaylistModel()
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLPlaylistModel> {
        lazyLoad(!featuredVideosPlaylistModel_, &OVLDataStore::loadFeaturedVideosPlaylistDataWithError,
                 "Featured videos playlist data loading error: ");
        return featuredVideosPlaylistModel_;
    });
}
std::shared_ptr<OVLPlaylistModel> OVLDataStore::mostPopularVideosPlaylistModel()
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLPlaylistModel> {
        lazyLoad(!mostPopularVideosPlaylistModel_, &OVLDataStore::loadMostPopularPlaylistDataWithError,
                 "Most popular videos playlist data loading error: ");
        return mostPopularVideosPlaylistModel_;
    });
}
std::shared_ptr<OVLPlaylistModel> OVLDataStore::fullEpisodeVideosPlaylistModel()
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLPlaylistModel> {
        lazyLoad(!fullEpisodeVideosPlaylistModel_, &OVLDataStore::loadFullEpisodeVideosPlaylistDataWithError,
                 "Full episode videos playlist data loading error: ");
        return fullEpisodeVideosPlaylistModel_;
    });
}
VideoList OVLDataStore::featuredPlaylistVideoModels()
{
    return callOnMainThread([&]() -> VideoList {
        // The scope carries the same key that loadNamedPlaylist announces. The lazy load below can
        // send that change from inside this getter, so the scope has to be opened first.
        GetterScope scope(*this, "featuredPlaylistVideoModels");
        auto playlist = featuredVideosPlaylistModel();
        return playlist ? videoModelsForPlaylist(*playlist) : VideoList{};
    });
}
VideoList OVLDataStore::mostPopularPlaylistVideoModels()
{
    return callOnMainThread([&]() -> VideoList {
        // Opened before the playlist is fetched, for the same reason as in
        // featuredPlaylistVideoModels: the fetch may load it and announce this key.
        GetterScope scope(*this, "mostPopularPlaylistVideoModels");
        auto playlist = mostPopularVideosPlaylistModel();
        return playlist ? videoModelsForPlaylist(*playlist) : VideoList{};
    });
}
VideoList OVLDataStore::fullEpisodePlaylistVideoModels()
{
    return callOnMainThread([&]() -> VideoList {
        GetterScope scope(*this, "fullEpisodePlaylistVideoModels");
        auto playlist = fullEpisodeVideosPlaylistModel();
        return playlist ? videoModelsForPlaylist(*playlist) : VideoList{};
    });
}
// Looks only in the map. Playlists enter it when their own feed is loaded, so a miss can simply
// mean that this has not happened yet.
std::shared_ptr<OVLPlaylistModel> OVLDataStore::playlistModelWithID(std::int64_t playlistID) const
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLPlaylistModel> {
        if (auto it = playlistModels_.find(playlistID); it != playlistModels_.end()) return it->second;
        foundation::log("No playlist model found for playlistID: " + std::to_string(playlistID));
        return nullptr;
    });
}
// The title must match exactly, including case. If several playlists share it, the one with the
// lowest identifier is returned, since the map is walked in that order.
std::shared_ptr<OVLPlaylistModel> OVLDataStore::playlistModelWithTitle(const std::string& title) const
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLPlaylistModel> {
        for (const auto& [id, playlist] : playlistModels_)
            if (playlist->title() == title) return playlist;
        return nullptr;
    });
}
// Returns the recommended playlists in the dictionary's order, loading those not found by title,
// and then drops recommended playlists that no longer belong. A playlist that cannot be loaded is
// logged and left out.
PlaylistList OVLDataStore::orderedRecommendedPlaylistModels()
{
    return callOnMainThread([&]() -> PlaylistList {
        GetterScope scope(*this, "orderedRecommendedPlaylistModels");
        PlaylistList taken;
        auto dictionary = feedDictionary();
        if (dictionary && dictionary->recommendedFeedEntries()) {
            for (const auto& entry : *dictionary->recommendedFeedEntries()) {
                // Relies on the playlist's title being the name of its feed entry. When the two
                // differ, the playlist is not found here and its file is read again by the load
                // below, which updates the same model.
                if (auto playlist = playlistModelWithTitle(entry->name().value_or(""))) {
                    taken.push_back(playlist);
                    continue;
                }
                std::shared_ptr<OVLPlaylistModel> playlist;
                foundation::Error error;
                if (!loadRecommendedPlaylistDataForFeedListEntry(entry, &playlist, &error))
                    foundation::log("Playlist loading error: " + error.description());
                if (playlist) taken.push_back(playlist);
            }
        }
        // Only type 1 is considered, so the featured, most popular and full episode playlists
        // survive unless they were marked as recommended too. Without a dictionary nothing is
        // taken, and each playlist of type 1 is removed.
        std::erase_if(playlistModels_, [&](const auto& item) {
            return item.second->playlistType() == 1 && std::find(taken.begin(), taken.end(), item.second) == taken.end();
        });
        return taken;
    });
}
std::shared_ptr<OVLScheduleModel> OVLDataStore::scheduleModel()
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLScheduleModel> {
        lazyLoad(!scheduleModel_, &OVLDataStore::loadScheduleDataWithError, "Schedule data loading error: ");
        return scheduleModel_;
    });
}
// Computed from the schedule on each call; without a schedule the list is empty, so callers need
// no null check.
TimeSlotList OVLDataStore::allScheduleTimeslotModels()
{
    return callOnMainThread([&]() -> TimeSlotList {
        GetterScope scope(*this, "allScheduleTimeslotModels");
        auto schedule = scheduleModel();
        return schedule ? schedule->allTimeslotModels() : TimeSlotList{};
    });
}
std::vector<TimeSlotList> OVLDataStore::scheduleTimeSlotModelsGroupedByDay()
{
    return callOnMainThread([&]() -> std::vector<TimeSlotList> {
        // loadScheduleDataWithError announces this key and that of the flat list together, so each
        // of the two getters opens a scope for its own key.
        GetterScope scope(*this, "scheduleTimeSlotModelsGroupedByDay");
        auto schedule = scheduleModel();
        return schedule ? schedule->scheduleTimeSlotModelsGroupedByDay() : std::vector<TimeSlotList>{};
    });
}
// Does not load the tags feed, so null can mean an unknown tag or tags not yet loaded.
std::shared_ptr<OVLTagModel> OVLDataStore::tagModelWithID(std::int64_t tagID) const
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLTagModel> {
        auto it = tagModelsByID_.find(tagID);
        return it == tagModelsByID_.end() ? nullptr : it->second;
    });
}
std::shared_ptr<OVLTagModel> OVLDataStore::tagModelWithName(const std::string& name) const
{
    return callOnMainThread([&]() -> std::shared_ptr<OVLTagModel> {
        // The map's keys are lowercased names, so the name must be lowercased the same way: "Outer
        // Space" and "outer space" find the same tag.
        auto it = tagModelsByName_.find(foundation::lowercased(name));
        return it == tagModelsByName_.end() ? nullptr : it->second;
    });
}
// Gives an empty string both for an unknown tag and for one without a name.
std::string OVLDataStore::tagNameWithTagID(std::int64_t tagID) const
{
    return callOnMainThread([&]() -> std::string {
        auto tag = tagModelWithID(tagID);
        return tag ? tag->tagName() : std::string();
    });
}
// Collects the names from both maps, removes exact repeats and sorts them without regard to case.
std::vector<std::string> OVLDataStore::alphabeticallySortedTags()
{
    return callOnMainThread([&]() -> std::vector<std::string> {
        lazyLoad(!tagDataLoaded_, &OVLDataStore::loadTagDataWithError, "Tag loading error: ");
        std::set<std::string> names;
        for (const auto& [id, tag] : tagModelsByID_)
            if (!tag->tagName().empty()) names.insert(tag->tagName());
        // The name map can hold a tag that the identifier map lost to a later tag with the same
        // identifier, so both have to be read. Nameless tags do not enter this map and need no
        // test here.
        for (const auto& [key, tag] : tagModelsByName_) names.insert(tag->tagName());
        std::vector<std::string> sorted(names.begin(), names.end());
        // The set orders by character code, which puts "Zebra" before "apple"; this sort turns
        // them round. Names that differ only in case, such as "Mars" and "mars", both stay, and
        // stability keeps them in the set's order.
        std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            return foundation::compareStrings(a, b, foundation::kCaseInsensitive) < 0;
        });
        return sorted;
    });
}
// Turns the name into a tag identifier and searches the videos' tag strings for it, so it works
// only once tags are loaded.
VideoList OVLDataStore::videoModelsWithTagName(const std::string& tagName)
{
    return callOnMainThread([&]() -> VideoList {
        auto tag = tagModelWithName(tagName);
        // The bars make it a match on the whole identifier: for tag 12 the needle is "|12|", which
        // does not occur in "|112|". An unknown name gives "|0|".
        const std::string needle = "|" + std::to_string(tag ? tag->tagID() : 0) + "|";
        auto videos = allVideoModels();
        std::erase_if(videos, [&](const auto& video) { return !containsIgnoringCase(video->tagSearchString(), needle); });
        return videos;
    });
}
// A set removes repeats and orders the identifiers, so the order of the video list is lost.
std::set<std::int32_t> OVLDataStore::videoIdentifiersWithTagName(const std::string& tagName)
{
    return callOnMainThread([&]() -> std::set<std::int32_t> {
        std::set<std::int32_t> ids;
        for (const auto& video : videoModelsWithTagName(tagName)) ids.insert(video->videoID());
        return ids;
    });
}
ShowList OVLDataStore::showModelsWithTagName(const std::string& tagName)
{
    return callOnMainThread([&]() -> ShowList {
        // Whole tag names only: "space" must not match a show tagged "outer space",
        // so the name is matched between separators, not as a substring.
        const std::string& name = tagName;
        auto shows = allShowModels();
        // The predicate tells which shows to remove: one equal tag is enough to keep a show, and a
        // show without tags goes. Names are compared directly here, so unlike the video search
        // this works without the tags feed.
        std::erase_if(shows, [&](const auto& show) {
            for (const auto& tag : show->tags())
                if (foundation::compareStrings(tag, name, foundation::kCaseInsensitive) == 0) return false;
            return true;
        });
        return shows;
    });
}
std::vector<std::shared_ptr<OVLArtifactModel>> OVLDataStore::artifactModels()
{
    return callOnMainThread([&] {
        GetterScope scope(*this, "artifactModels");
        // Tests whether a list is present, not whether it has elements, so a feed accepted with no
        // artifacts is not loaded again.
        lazyLoad(!artifactModels_, &OVLDataStore::loadArtifactDataWithError, "Artifact data loading error: ");
        // After a failed load there is no list, and the caller gets an empty one.
        return artifactModels_.value_or(std::vector<std::shared_ptr<OVLArtifactModel>>{});
    });
}

}  // namespace ovl
