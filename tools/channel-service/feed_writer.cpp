#include "tools/channel-service/feed_writer.h"

#include <cstdio>

#include "platform/foundation/json.h"
#include "tools/channel-service/eastern_time.h"
#include "tools/channel-service/md5.h"
#include "tools/channel-service/service_paths.h"

namespace channel_service {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

const std::vector<FeedDescriptor>& namedFeeds()
{
    static const std::vector<FeedDescriptor> feeds{
        {"Orvandelyte Editor's Pick Featured Videos", "featuredVideosFeed", "featured-videos"},
        {"Orvandelyte Series List", "seriesFeed", "series"},
        {"Orvandelyte Episode List", "episodeFeed", "episodes"},
        {"Orvandelyte Show List", "showFeed", "shows"},
        {"Orvandelyte Video List", "videoFeed", "videos"},
        {"Orvandelyte Most Popular Videos", "mostPopularVideosFeed", "most-popular-videos"},
        {"Orvandelyte Full Episode Videos", "fullEpisodeVideosFeed", "full-episode-videos"},
        {"Orvandelyte Editor's Pick ShowList", "featuredShowsFeed", "featured-shows"},
        {"Orvandelyte Schedule", "scheduleFeed", "schedule"},
        {"Orvandelyte Tags", "tagsFeed", "tags"},
        {"Orvandelyte Categories", "categoriesFeed", "categories"},
        {"Orvandelyte Artifacts", "artifactsFeed", "artifacts"},
        {"Orvandelyte Home Images", "homeImagesFeed", "home-images"},
    };
    return feeds;
}

FeedWriter::FeedWriter(const Catalogue& catalogue, std::string baseURL)
    : catalogue_(catalogue), baseURL_(std::move(baseURL))
{
}

std::string FeedWriter::showImagePrefix(const Show& show) const
{
    return baseURL_ + kImageDirectoryPath + "shows/" + show.slug + "_01";
}

std::string FeedWriter::seriesImagePrefix(const Series& series) const
{
    return baseURL_ + kImageDirectoryPath + "series/" + series.slug + "_01";
}

std::string FeedWriter::videoImagePrefix(const Video& video) const
{
    return baseURL_ + kImageDirectoryPath + "videos/" + video.slug + "_01";
}

std::string FeedWriter::galleryImagePrefix(const Show& show, std::size_t index) const
{
    char number[8];
    std::snprintf(number, sizeof number, "%02zu", index + 1);
    return baseURL_ + kImageDirectoryPath + "galleries/" + show.slug + "_g" + number;
}

std::string FeedWriter::artifactImageURL(const Artifact& artifact) const
{
    return baseURL_ + kImageDirectoryPath + "artifacts/" + artifact.slug + "_01_640x360.jpg";
}

Value FeedWriter::categoryObject(int categoryId) const
{
    const Category* category = catalogue_.category(categoryId);
    return Value::dictionary({{"id", categoryId}, {"value", category ? category->name : std::string()}});
}

Value FeedWriter::idList(const std::vector<int>& ids, bool asText) const
{
    Array list;
    for (int id : ids) list.push_back(asText ? Value(std::to_string(id)) : Value(id));
    return list;
}

Value FeedWriter::videoObject(const Video& video) const
{
    Array tags;
    for (int id : video.tagIds) tags.push_back(id);
    return Value::dictionary({
        {"id", video.id},
        {"title", video.title},
        {"description", video.description},
        {"duration", video.durationMilliseconds},
        {"imageBasePath", videoImagePrefix(video)},
        {"url", std::string(kSharingHost) + "/videos/" + video.slug},
        {"typeCode", video.typeCode},
        {"category", categoryObject(video.categoryId)},
        {"seriesId", video.seriesId},
        {"showId", video.showId},
        {"tags", std::move(tags)},
        {"disableFlag", video.disabled},
        {"videoUrl", baseURL_ + kVideoDirectoryPath + std::to_string(video.id) + "/master.m3u8"},
    });
}

Value FeedWriter::videoList(const std::vector<int>& ids) const
{
    Array list;
    for (int id : ids)
        if (const Video* video = catalogue_.video(id)) list.push_back(videoObject(*video));
    return list;
}

Value FeedWriter::showObject(const Show& show) const
{
    Array tags;
    for (int id : show.tagIds)
        if (const Tag* tag = catalogue_.tag(id)) tags.push_back(Value::dictionary({{"id", tag->id}, {"value", tag->name}}));
    Value object = Value::dictionary({
        {"id", show.id},
        {"title", show.title},
        {"presentationTitle", show.presentationTitle},
        {"longDescription", show.description},
        {"category", categoryObject(show.categoryId)},
        {"imageBasePath", showImagePrefix(show)},
        {"seriesId", show.seriesId},
        {"url", std::string(kSharingHost) + "/shows/" + show.slug},
        {"hasImageGallery", !show.galleryCaptions.empty()},
        {"videoIdList", idList(show.videoIds, show.videoIdsAsText)},
        {"tagList", Value::dictionary({{"tag", std::move(tags)}})},
        {"disableFlag", show.disabled},
        {"videos", videoList(show.videoIds)},
    });
    auto& members = object.asDictionary();
    if (show.seriesId != 0) {
        const Series* series = catalogue_.findSeries(show.seriesId);
        members["seriesTitle"] = series ? series->presentationTitle : std::string();
        members["seasonNumber"] = show.seasonNumber;
        members["episodeNumber"] = show.episodeNumber;
    }
    if (show.id % 3 != 0) {
        Array links{
            Value::dictionary({{"partner", Value::dictionary({{"parterId", 17}})},
                               {"url", "https://books.orvandelyte.example/" + show.slug}}),
            Value::dictionary({{"partner", Value::dictionary({{"parterId", 42}})},
                               {"url", "https://store.orvandelyte.example/season/" + show.slug}}),
        };
        members["partnerProductList"] = Value::dictionary(
            {{"partnerProduct",
              Value::array({Value::dictionary({{"linkList", Value::dictionary({{"link", std::move(links)}})}})})}});
    }
    return object;
}

Value FeedWriter::seriesObject(const Series& series) const
{
    return Value::dictionary({
        {"id", series.id},
        {"title", series.title},
        {"presentationTitle", series.presentationTitle},
        {"longDescription", series.description},
        {"category", categoryObject(series.categoryId)},
        {"imageBasePath", seriesImagePrefix(series)},
        {"videoIdList", idList(series.videoIds, false)},
        {"episodeIdList", idList(series.showIds, false)},
        {"disableFlag", series.disabled},
        {"url", std::string(kSharingHost) + "/series/" + series.slug},
        {"videos", videoList(series.videoIds)},
    });
}

Value FeedWriter::playlistFeed(const Playlist& playlist) const
{
    return Value::dictionary({{"playlist", Value::dictionary({{"playlistId", playlist.id},
                                                              {"playlistTitle", playlist.title},
                                                              {"videos", videoList(playlist.videoIds)}})}});
}

Value FeedWriter::airingsAnswer(const std::vector<Airing>& airings) const
{
    Array list;
    for (const auto& airing : airings) {
        const Show* show = catalogue_.show(airing.showId);
        Value showObject = Value::dictionary({{"id", airing.showId}, {"title", show ? show->title : std::string()}});
        if (airing.seriesId != 0) showObject.asDictionary()["series"] = Value::dictionary({{"id", airing.seriesId}});
        list.push_back(Value::dictionary({{"id", airing.id},
                                          {"minutes", airing.minutes},
                                          {"show", std::move(showObject)},
                                          {"dateTime", Value::dictionary({{"date", easternScheduleText(airing.start)}})}}));
    }
    return Value::dictionary({{"airingList", Value::dictionary({{"airing", std::move(list)}})}});
}

Value FeedWriter::galleryAnswer(const Show& show, const std::string& dimension) const
{
    Array images;
    for (std::size_t i = 0; i < show.galleryCaptions.size(); ++i)
        images.push_back(Value::dictionary(
            {{"url", galleryImagePrefix(show, i) + "_" + dimension + ".jpg"}, {"caption", show.galleryCaptions[i]}}));
    return Value::dictionary({{"image", std::move(images)}});
}

std::vector<FeedFile> FeedWriter::feeds(const std::map<std::string, int>& revisions) const
{
    std::map<std::string, Value> documents;
    {
        Array series, episodes, shows, tags, categories, airings, artifacts, promotions, homeImages;
        for (const auto& s : catalogue_.series) series.push_back(seriesObject(s));
        for (const auto& s : catalogue_.shows) (s.seriesId != 0 ? episodes : shows).push_back(showObject(s));
        for (const auto& t : catalogue_.tags) tags.push_back(Value::dictionary({{"id", t.id}, {"value", t.name}}));
        for (const auto& c : catalogue_.categories)
            categories.push_back(Value::dictionary({{"id", c.id}, {"value", c.name}}));
        for (const auto& a : catalogue_.artifacts) {
            Array content{
                Value::dictionary({{"field", "position"}, {"value", std::to_string(a.position)}}),
                Value::dictionary({{"field", "image"}, {"value", artifactImageURL(a)}}),
                Value::dictionary({{"field", "artifact question"}, {"value", a.question}}),
            };
            for (std::size_t i = 0; i < a.options.size(); ++i)
                content.push_back(Value::dictionary({{"field", "option " + std::to_string(i + 1)}, {"value", a.options[i]}}));
            content.push_back(Value::dictionary({{"field", "correct option"}, {"value", "Option " + std::to_string(a.correctOption + 1)}}));
            content.push_back(Value::dictionary({{"field", "artifact answer"}, {"value", a.answer}}));
            content.push_back(Value::dictionary({{"field", "link type"}, {"value", a.linkType}}));
            content.push_back(Value::dictionary({{"field", "link data"}, {"value", std::to_string(a.linkedContentId)}}));
            artifacts.push_back(Value::dictionary({{"promotionId", a.id}, {"name", a.name}, {"content", std::move(content)}}));
        }
        for (const auto& p : catalogue_.featuredShowsAndSeries) {
            Array content;
            if (p.showId != 0) content.push_back(Value::dictionary({{"field", "showid"}, {"value", std::to_string(p.showId)}}));
            if (p.seriesId != 0)
                content.push_back(Value::dictionary({{"field", "seriesid"}, {"value", std::to_string(p.seriesId)}}));
            promotions.push_back(Value::dictionary({{"promotionId", p.id}, {"name", p.name}, {"content", std::move(content)}}));
        }
        for (const auto& s : catalogue_.series)
            if (homeImages.size() < 5)
                homeImages.push_back(Value::dictionary({{"url", seriesImagePrefix(s) + "_1024x578.jpg"}, {"title", s.title}}));
        documents["featuredVideosFeed"] = playlistFeed(catalogue_.featuredVideos);
        documents["seriesFeed"] = Value::dictionary({{"series", std::move(series)}});
        documents["episodeFeed"] = Value::dictionary({{"episode", std::move(episodes)}});
        documents["showFeed"] = Value::dictionary({{"show", std::move(shows)}});
        documents["videoFeed"] = Value::dictionary({{"videos", videoList([this] {
                                                         std::vector<int> ids;
                                                         for (const auto& v : catalogue_.videos) ids.push_back(v.id);
                                                         return ids;
                                                     }())}});
        documents["mostPopularVideosFeed"] = playlistFeed(catalogue_.mostPopularVideos);
        documents["fullEpisodeVideosFeed"] = playlistFeed(catalogue_.fullEpisodeVideos);
        documents["featuredShowsFeed"] =
            Value::dictionary({{"sectionId", catalogue_.featuredSectionId}, {"promotion", std::move(promotions)}});
        documents["scheduleFeed"] = airingsAnswer(catalogue_.airings);
        documents["tagsFeed"] = Value::dictionary({{"tags", std::move(tags)}});
        documents["categoriesFeed"] = Value::dictionary({{"categories", std::move(categories)}});
        documents["artifactsFeed"] = Value::dictionary({{"promotion", std::move(artifacts)}});
        documents["homeImagesFeed"] = Value::dictionary({{"homeImages", std::move(homeImages)}});
    }

    auto finish = [&](std::string name, std::string key, std::string stem, Value document) {
        if (auto it = revisions.find(name); it != revisions.end() && it->second > 0)
            document.asDictionary()["revision"] = it->second;
        FeedFile file{std::move(name), std::move(key), std::string(kFeedDirectoryPath) + stem + ".json",
                      foundation::writeJson(document), {}};
        file.md5 = md5Hex(file.body);
        return file;
    };
    std::vector<FeedFile> files;
    for (const auto& d : namedFeeds()) files.push_back(finish(d.name, d.dictionaryKey, d.fileStem, documents[d.dictionaryKey]));
    for (const auto& p : catalogue_.recommendedPlaylists)
        files.push_back(finish(p.title, "", "recommended-" + std::to_string(p.id), playlistFeed(p)));
    return files;
}

std::string FeedWriter::dictionary(const std::vector<FeedFile>& feeds, const std::string& minimumVersion,
                                   const std::function<bool(const FeedFile&)>& wrongChecksum) const
{
    auto entry = [&](const FeedFile& f) {
        const std::string md5 = wrongChecksum && wrongChecksum(f) ? md5Hex(f.body + " (changed)") : f.md5;
        return Value::dictionary({{"name", f.name}, {"md5", md5}, {"url", baseURL_ + f.path}});
    };
    Dictionary members{
        {"versionInfo", Value::dictionary({{"minimumVersion", Value::dictionary({{"ios", minimumVersion}})},
                                           {"currentVersion", Value::dictionary({{"ios", minimumVersion}})}})},
        {"nextAiringsBaseURLString", baseURL_ + kAiringsPath},
        {"galleryBaseURLString", baseURL_ + kGalleryPath},
    };
    Array recommended;
    for (const auto& f : feeds) {
        if (f.dictionaryKey.empty())
            recommended.push_back(entry(f));
        else
            members[f.dictionaryKey] = entry(f);
    }
    members["recommendedPlaylistFeeds"] =
        Value::dictionary({{"collectionId", catalogue_.recommendedCollectionId}, {"playlistFeeds", std::move(recommended)}});
    return foundation::writeJson(Value::dictionary({{"dictionary", Value(std::move(members))}}));
}

}  // namespace channel_service
