#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/date.h"

namespace channel_service {

// The invented demo catalogue of the channel: plain records that the feed
// writer turns into the channel's JSON feeds. Identifiers are unique per kind.

struct Category {
    int id = 0;
    std::string name;
};

struct Tag {
    int id = 0;
    std::string name;
};

struct Video {
    int id = 0;
    std::string slug;  // image name stem, unique
    std::string title;
    std::string description;
    int durationMilliseconds = 0;
    std::string typeCode;
    int categoryId = 0;
    int showId = 0;
    int seriesId = 0;
    std::vector<int> tagIds;
    bool disabled = false;
};

struct Show {
    int id = 0;
    std::string slug;
    std::string title;
    std::string presentationTitle;
    std::string description;
    int categoryId = 0;
    int seriesId = 0;  // 0 for a standalone show
    int seasonNumber = 0;
    int episodeNumber = 0;
    std::vector<int> videoIds;
    bool videoIdsAsText = false;  // the feed lists some identifier lists as texts
    std::vector<int> tagIds;
    std::vector<std::string> galleryCaptions;  // empty: the show has no gallery
    bool disabled = false;
};

struct Series {
    int id = 0;
    std::string slug;
    std::string title;
    std::string presentationTitle;
    std::string description;
    int categoryId = 0;
    std::vector<int> videoIds;  // series-level videos
    std::vector<int> showIds;   // episodes
    bool disabled = false;
};

struct Playlist {
    int id = 0;
    std::string title;
    std::vector<int> videoIds;
};

struct Promotion {
    int id = 0;
    std::string name;
    int showId = 0;
    int seriesId = 0;
};

struct Airing {
    int id = 0;
    int showId = 0;
    int seriesId = 0;
    foundation::Date start;
    int minutes = 0;
};

struct Artifact {
    int id = 0;
    std::string slug;
    std::string name;
    int position = 0;
    std::string question;
    std::vector<std::string> options;
    int correctOption = 0;  // index into options
    std::string answer;
    std::string linkType;   // "Watch Video" or "Learn More"
    int linkedContentId = 0;
};

struct Catalogue {
    std::vector<Category> categories;
    std::vector<Tag> tags;
    std::vector<Series> series;
    std::vector<Show> shows;  // standalone shows and episodes
    std::vector<Video> videos;
    Playlist featuredVideos;
    Playlist mostPopularVideos;
    Playlist fullEpisodeVideos;
    int recommendedCollectionId = 0;
    std::vector<Playlist> recommendedPlaylists;
    int featuredSectionId = 0;
    std::vector<Promotion> featuredShowsAndSeries;
    std::vector<Airing> airings;  // ascending start
    std::vector<Artifact> artifacts;

    const Show* show(int id) const;
    const Series* findSeries(int id) const;
    const Video* video(int id) const;
    const Category* category(int id) const;
    const Tag* tag(int id) const;
};

struct CatalogueOptions {
    // Multiplies the number of shows, series and so videos: 1 gives a few
    // hundred videos, 100 tens of thousands for load tests.
    int scale = 1;
    // Midnight (US Eastern time) of the first day of the broadcast schedule.
    foundation::Date scheduleStart;
    int scheduleDays = 7;
};

// The same options always give the same catalogue.
Catalogue generateCatalogue(const CatalogueOptions& options);

}  // namespace channel_service
