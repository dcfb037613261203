#pragma once

#include <string>
#include <vector>

#include "lmcode/source/dictionary.h"

class Series;
class Video;

namespace OVL::Data {

class Season;

// What a record asks of the catalogue while it is made from a row: the names
// behind the tag and category ids (the store answers from its database).
class CatalogueNames {
public:
    virtual ~CatalogueNames() = default;
    virtual std::string tagNameForId(int id) = 0;
    virtual std::string categoryNameForId(int id) = 0;
};

}  // namespace OVL::Data

// One show: a standalone show or an episode of a series, made from a row of
// the catalogue's shows table.
class Show {
public:
    Show(const lm::Dictionary& row, Series* series, OVL::Data::CatalogueNames& names);

    void addVideo(Video* video);

    bool hasSeries() const { return series != nullptr; }
    bool hasTag(const std::string& name) const;
    // Milliseconds over the clips only, or over every video.
    int totalDuration(bool clipsOnly) const;
    std::string imageKey() const;
    std::string imageFileName(int width, int height) const;
    std::string imageURL(int width, int height) const;
    std::string shareURL() const;
    // The episode's "series: show" presentation title, else its own.
    const std::string& displayTitle() const { return fullPresentationTitle; }

    int id = 0;
    std::string title;
    std::string presentationTitle;
    std::string fullTitle;
    std::string fullPresentationTitle;
    std::string description;
    int categoryID = 0;
    std::string categoryName;
    bool hasGallery = false;
    bool hasItunesLink = false;
    std::string itunesLink;
    Series* series = nullptr;
    int seasonNum = 0;
    int episodeNum = 0;
    std::vector<std::string> tags;  // lower case, ascending
    std::vector<Video*> videos;
    std::vector<Video*> clips;
    std::vector<Video*> fullEpisodes;
    bool hasBeenPressed = false;
    bool hasBeenWatched = false;
};

class Series {
public:
    Series(const lm::Dictionary& row, OVL::Data::CatalogueNames& names);

    void addVideo(Video* video);
    void addSeason(OVL::Data::Season* season) { seasons.push_back(season); }

    int episodeCount() const;
    int fullEpisodeCount() const;
    int videoCount() const;
    int galleryCount() const;
    std::string imageKey() const;
    std::string imageFileName(int width, int height) const;
    std::string imageURL(int width, int height) const;
    std::string shareURL() const;

    int id = 0;
    std::string title;
    std::string presentationTitle;
    std::string description;
    int categoryID = 0;
    std::string categoryName;
    std::vector<Video*> videos;
    std::vector<Video*> fullEpisodes;
    std::vector<OVL::Data::Season*> seasons;
};

class Video {
public:
    enum Type { Other = 0, SneakPeek = 1, FullEpisode = 2 };

    explicit Video(const lm::Dictionary& row);

    std::string categoryName() const;
    // The image server's folder of the stills: the first three "_" pieces of
    // the prefix; empty when the prefix has fewer, and then there is no URL.
    std::string imageFolder() const;
    std::string imageFileName(int width, int height) const;
    std::string imageURL(int width, int height) const;
    std::string shareURL() const;

    lm::Dictionary data;
    std::string imagePrefix;
    int id = 0;
    int type = Other;
    std::string typeName;
    std::string title;
    std::string description;
    std::string videoURL;
    std::string subtitleURL;
    std::string sharingURL;
    std::string pubDate;
    bool hasBeenWatched = false;
    bool isRecentlyWatched = false;
    bool isFavorite = false;
    int duration = 0;  // milliseconds
    Show* show = nullptr;
    Series* series = nullptr;
};

namespace OVL::Data {

class Season {
public:
    int seasonNum = 0;  // position among the series' seasons, 0 for the highest number
    std::vector<Show*> episodes;
};

// What the tablet player plays together: a series and show and their videos.
struct PlaylistGroup {
    Series* series = nullptr;
    Show* show = nullptr;
    std::vector<Video*> videos;
};

struct Playlist {
    std::string name;
    std::vector<Video*> videos;
};

}  // namespace OVL::Data
