#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "tools/channel-service/catalogue.h"
#include "tools/demo-videos/key-art/key_art.h"

namespace channel_service {

inline constexpr const char* kTabletDictionaryPath = "/feeds/ox/product/3267/3.0/dictionary.json";
inline constexpr const char* kTabletDirectoryPath = "/feeds/ox/product/";
inline constexpr const char* kTabletFeedPath = "/feeds/ox/product/feeds/";
inline constexpr const char* kTabletAiringsPath = "/feeds/ox/product/airings";
inline constexpr const char* kTabletAssetListPath = "/feeds/ox/product/assets";
inline constexpr const char* kTabletImagePath = "/site/image-bin/images/";

// One tablet feed: the name the dictionary lists it under, its URL path, and
// its bytes.
struct TabletFeed {
    std::string name;
    std::string path;
    std::string body;
};

// The tablet's feed dictionary and feeds, made from the same catalogue as the
// phone's: shows and series with their episodes and video access points, the
// editor's picks, featured and most popular videos, home images, artifacts,
// the schedule, custom playlists, and the next-airings and asset-list
// services. Addresses start with the base URL.
class TabletFeeds {
public:
    TabletFeeds(const Catalogue& catalogue, std::string baseURL);

    // The dictionary; "forceAppUpdate" is "true" when asked for.
    std::string dictionary(bool forceAppUpdate) const;
    // Every feed the dictionary lists with a body (the two services aside).
    std::vector<TabletFeed> feeds() const;
    std::optional<std::string> feedAtPath(const std::string& path) const;
    // The services' answers; nothing for a request they refuse.
    std::optional<std::string> nextAirings(const std::map<std::string, std::string>& query, foundation::Date now) const;
    std::optional<std::string> assetList(const std::map<std::string, std::string>& query) const;

    // The image-server key of a show (series_season_show, 0_0_show) or series
    // (series_0_0) and the 640-wide still of a video.
    std::string showImageKey(const Show& show) const;
    std::string videoStillURL(const Video& video) const;
    // What a picture of the image server shows, by its key and its number
    // ("01" the show's or series' own, "g02" a gallery's second, a video's id a still).
    std::optional<key_art::Subject> picture(const std::string& key, const std::string& number) const;

private:
    std::string showsFeed() const;
    std::string seriesFeed() const;
    std::string promotionFeed(const std::vector<std::vector<std::pair<std::string, std::string>>>& promotions,
                              bool withIds) const;
    std::string scheduleFeed(const std::vector<Airing>& airings) const;

    const Catalogue& catalogue_;
    std::string baseURL_;
};

}  // namespace channel_service
