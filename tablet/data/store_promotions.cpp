/*
 * Fills the promotion lists from JSON feeds, some read from the data folder and the custom
 * playlists fetched from the service. A feed is an object with a "promotion" array, and each
 * promotion carries a "content" array of field and value entries. promotionsOf and contentOf turn
 * any other shape into an empty array, so the loaders can loop without checks. Playlists look
 * their ids up among the loaded videos, so the catalogue has to come first.
 */
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "lmcode/source/text_helpers.h"
#include "tablet/data/globals.h"
#include "tablet/data/json_text.h"
#include "tablet/data/service_request.h"
#include "tablet/data/store.h"

namespace OVL::Data {

namespace {

// Every promotion of a promotion feed; empty when the text is no such feed.
Json::Value promotionsOf(const Json::Value& root)
{
    // The object test comes first because JsonCpp does not allow a lookup by key on an array or a
    // plain value. A missing key gives a null value, which is no array.
    if (!root.isObject() || !root["promotion"].isArray()) return Json::Value(Json::arrayValue);
    return root["promotion"];
}

const Json::Value& contentOf(const Json::Value& promotion)
{
    // Static because a reference to it is returned; a local value would be gone by the time the
    // caller loops over it.
    static const Json::Value none(Json::arrayValue);
    return promotion.isObject() && promotion["content"].isArray() ? promotion["content"] : none;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    return text.str();
}

}  // namespace

void Store::addPlaylistFromJson(const std::string& name, const std::string& text)
{
    Json::Value root;
    if (!parseJson(text, root)) {
        std::cout << "Could not load playlist " << name << std::endl;
        return;
    }
    std::vector<Video*> videos;
    for (const Json::Value& promotion : promotionsOf(root)) {
        for (const Json::Value& entry : contentOf(promotion)) {
            if (jsonString(entry, "field") != "vidasset_id") continue;
            int id = lm::toInt(jsonString(entry, "value"));
            // Ids of zero or below and ids the catalogue does not hold are skipped. Only the first
            // vidasset_id of a promotion counts, because of the break below.
            if (Video* video = id > 0 ? videoForId(id) : nullptr) videos.push_back(video);
            break;
        }
    }
    if (videos.empty()) return;
    // The last promotion of the feed comes first in the playlist: ids 5, 8, 9 become 9, 8, 5.
    std::reverse(videos.begin(), videos.end());
    playlists_.push_back({name, videos});
}

void Store::loadFeaturedPlaylist()
{
    addPlaylistFromJson("Featured", fileText(dataFile(OVL::featuredVideosFeed)));
}

void Store::addFullEpisodesPlaylist()
{
    // Copies the list as it is now, so sortFullEpisodes has to run earlier for the playlist to be
    // in date order. It is added even when empty, unlike the playlists from JSON.
    playlists_.push_back({"FULL EPISODES", fullEpisodeVideos_});
}

void Store::loadMostPopularPlaylist()
{
    addPlaylistFromJson("Most Popular", fileText(dataFile(OVL::mostPopularFeed)));
}

void Store::loadCustomPlaylists()
{
    if (!feedMap_ || !feedMap_->has(OVL::customPlaylistsFeed)) return;
    Json::Value root;
    // The answer is needed at once, so this thread waits for the download, and again for each link
    // below.
    if (!parseJson(serviceRequest(feedMap_->getString(OVL::customPlaylistsFeed)).getFileAsString(), root)) {
        std::cout << "Could not load custom playlists." << std::endl;
        return;
    }
    for (const Json::Value& promotion : promotionsOf(root)) {
        std::string title, body;
        for (const Json::Value& entry : contentOf(promotion)) {
            std::string field = jsonString(entry, "field");
            if (field == "playlist title") title = jsonString(entry, "value");
            if (field == "link") body = serviceRequest(jsonString(entry, "value")).getFileAsString();
        }
        // Added after the loop because the title may come after the link in the content.
        addPlaylistFromJson(title, body);
    }
}

void Store::loadShowListPicks()
{
    Json::Value root;
    if (!readJsonFile(dataFile(OVL::showListPicksFeed), root)) {
        std::cout << "Could not load Show List Picks" << std::endl;
        return;
    }
    std::vector<ShowListPick> picks;
    for (const Json::Value& promotion : promotionsOf(root)) {
        int showId = 0, seriesId = 0;
        for (const Json::Value& entry : contentOf(promotion)) {
            std::string field = jsonString(entry, "field");
            if (field == "showid") showId = lm::toInt(jsonString(entry, "value"));
            if (field == "seriesid") seriesId = lm::toInt(jsonString(entry, "value"));
        }
        // A show id wins over a series id: showid 12 gives {12, false}, while seriesid 42 alone
        // gives {42, true}.
        picks.push_back({showId != 0 ? showId : seriesId, showId == 0});
    }
    // Reversing a separate list first leaves entries already in showListPicks_ in their place.
    showListPicks_.insert(showListPicks_.end(), picks.rbegin(), picks.rend());
}

void Store::loadHomeBackgrounds()
{
    Json::Value root;
    if (!readJsonFile(dataFile(OVL::homeImagesFeed), root)) {
        std::cout << "Could not load Homescreen BGs" << std::endl;
        return;
    }
    for (const Json::Value& promotion : promotionsOf(root)) {
        HomeBackground background;
        for (const Json::Value& entry : contentOf(promotion)) {
            std::string field = jsonString(entry, "field");
            if (field == "showid") background.showId = lm::toInt(jsonString(entry, "value"));
            if (field == "image") background.imageURL = jsonString(entry, "value");
        }
        // A background needs a show id to be kept, but not an image. The order of the feed is kept
        // here.
        if (background.showId != 0) homeBackgrounds_.push_back(background);
    }
}

void Store::loadArtifacts()
{
    Json::Value root;
    if (!readJsonFile(dataFile(OVL::artifactsFeed), root)) {
        std::cout << "Could not load Artifacts" << std::endl;
        return;
    }
    for (const Json::Value& promotion : promotionsOf(root)) {
        std::string correct;
        // A pass of its own, since the correct option may be listed after the options it names.
        for (const Json::Value& entry : contentOf(promotion))
            if (jsonString(entry, "field") == "correct option") correct = lm::toLowerCase(jsonString(entry, "value"));
        Artifact item;
        item.id = jsonInt(promotion, "promotionId", 0);
        item.viewed = isArtifactViewed(item.id);
        for (const Json::Value& entry : contentOf(promotion)) {
            std::string field = jsonString(entry, "field");
            std::string value = jsonString(entry, "value");
            if (field == "artifact question") {
                item.question = value;
            } else if (field == "artifact answer") {
                item.answer = value;
            } else if (field == "option 1" || field == "option 2" || field == "option 3" || field == "option 4") {
                // Compares the name of the field, not the text of the option, and takes the index
                // before the option is added. With "Option 2" as the correct one and option 1
                // already stored, correctOption becomes 1.
                if (lm::toLowerCase(field) == correct) item.correctOption = int(item.options.size());
                item.options.push_back(value);
            } else if (field == "image") {
                item.image = value;
            } else if (field == "link type") {
                if (value == "Learn More") item.linkType = 1;
                if (value == "Watch Video") item.linkType = 0;
            } else if (field == "link data") {
                item.linkData = lm::toInt(value);
            }
        }
        artifacts_.push_back(item);
    }
}

bool Store::isArtifactViewed(int id)
{
    // LIMIT 1 leaves at most one row, so a size of 1 means the id is recorded as viewed.
    return query("SELECT * FROM artifactsViewed WHERE id = ? LIMIT 1", {id}).rows.size() == 1;
}

}  // namespace OVL::Data
