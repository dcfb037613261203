/*
 * Renders a catalogue into the channel's JSON feeds and the dictionary that lists them. feeds()
 * turns each video into text once and splices that text into the series, show, playlist and video
 * feeds, then gives each document its revision, path and MD5 checksum. dictionary() takes those
 * finished files, so its checksums describe the bodies it is handed. The object methods build
 * single records, and the prefix methods keep image addresses the same wherever a record appears.
 * Unknown ids do not stop the rendering: they are left out or given an empty name.
 */
#include "tools/channel-service/feed_writer.h"

#include <cstdio>
#include <unordered_map>

#include "platform/foundation/json.h"
#include "tools/channel-service/eastern_time.h"
#include "platform/foundation/md5.h"
#include "tools/channel-service/service_paths.h"

namespace channel_service {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;
using foundation::md5Hex;

const std::vector<FeedDescriptor>& namedFeeds()
{
    // The second field ties three places together: it is the key under which feeds() stores the
    // document, the key it looks the document up by, and the member name in the dictionary. A
    // change here must be made in feeds() too, or the lookup yields an empty body.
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

namespace {

// Adds a member to the JSON text of an object: `valueText` is JSON already.
std::string withMember(std::string objectText, const std::string& key, const std::string& valueText)
{
    // The text must be an object that ends in its brace with nothing after it. Working on text
    // avoids parsing and writing again the large video lists: {"id":1} with "videos" and []
    // becomes {"id":1,"videos":[]}.
    objectText.pop_back();  // the closing brace
    // With the brace gone, "{}" is down to one character and needs no comma before its first
    // member. The key is written without escaping, so it must be plain text.
    if (objectText.size() > 1) objectText += ',';
    return objectText + "\"" + key + "\":" + valueText + "}";
}

std::string joinedArray(const std::vector<std::string>& texts)
{
    std::string list = "[";
    for (const auto& text : texts) {
        // A length above one means that an element already follows the opening bracket.
        if (list.size() > 1) list += ',';
        list += text;
    }
    return list + "]";
}

}  // namespace

// Keeps the JSON text of each video by id, so a video listed in several feeds is rendered once and
// reads the same in all of them.
class FeedWriter::VideoTexts {
public:
    VideoTexts(const FeedWriter& writer, const Catalogue& catalogue)
    {
        // If two videos share an id, the first one's text is kept.
        for (const auto& video : catalogue.videos) texts_.emplace(video.id, foundation::writeJson(writer.videoObject(video)));
    }

    // The JSON array of the listed videos that exist, in list order.
    std::string list(const std::vector<int>& ids) const
    {
        std::vector<std::string> items;
        // Ids without a video are skipped, so this list can be shorter than the "videoIdList"
        // written next to it.
        for (int id : ids)
            if (auto it = texts_.find(id); it != texts_.end()) items.push_back(it->second);
        return joinedArray(items);
    }

private:
    std::unordered_map<int, std::string> texts_;
};

FeedWriter::FeedWriter(const Catalogue& catalogue, std::string baseURL)
    : catalogue_(catalogue), baseURL_(std::move(baseURL))
{
}

// An address without size or file type; a user of the prefix adds them, as the home images do with
// "_1024x578.jpg" for series.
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
    // Indexes start at 0 but picture numbers at 1, with at least two digits: index 0 gives "_g01"
    // and index 11 gives "_g12".
    std::snprintf(number, sizeof number, "%02zu", index + 1);
    return baseURL_ + kImageDirectoryPath + "galleries/" + show.slug + "_g" + number;
}

// Unlike the prefixes, this is a complete address with a fixed size, because the artifact feed
// carries it as a plain field value.
std::string FeedWriter::artifactImageURL(const Artifact& artifact) const
{
    return baseURL_ + kImageDirectoryPath + "artifacts/" + artifact.slug + "_01_640x360.jpg";
}

Value FeedWriter::categoryObject(int categoryId) const
{
    const Category* category = catalogue_.category(categoryId);
    // An unknown category keeps its id and gets an empty name, so the member is there in either
    // case.
    return Value::dictionary({{"id", categoryId}, {"value", category ? category->name : std::string()}});
}

Value FeedWriter::idList(const std::vector<int>& ids, bool asText) const
{
    Array list;
    // The same id is written as "12" or as 12 depending on the flag, which lets a show's list
    // appear in either form.
    for (int id : ids) list.push_back(asText ? Value(std::to_string(id)) : Value(id));
    return list;
}

Value FeedWriter::videoObject(const Video& video) const
{
    // Videos list bare tag ids, while showObject() writes each tag with its name. The names can be
    // looked up in the tags feed.
    Array tags;
    for (int id : video.tagIds) tags.push_back(id);
    // Two kinds of address appear here: "url" is the page to share on the sharing host, while the
    // picture and stream addresses start with the service's own base URL. Disabled videos are not
    // left out but marked by "disableFlag".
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

Value FeedWriter::showObject(const Show& show) const
{
    Array tags;
    // A tag id the catalogue does not know is dropped, since there would be no name to write.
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
    });
    // A reference into the object itself, so the members added below become part of what is
    // returned.
    auto& members = object.asDictionary();
    // A series id of 0 marks a show that stands alone. Only episodes get the season members, and
    // the same test in feeds() decides which feed the show goes to.
    if (show.seriesId != 0) {
        const Series* series = catalogue_.findSeries(show.seriesId);
        members["seriesTitle"] = series ? series->presentationTitle : std::string();
        members["seasonNumber"] = show.seasonNumber;
        members["episodeNumber"] = show.episodeNumber;
    }
    // Every third id goes without partner products, so both shapes occur in the demo data: 1002
    // has no "partnerProductList", 1003 and 1004 do.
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

// Holds ids only; feeds() adds the full video records as "videos" once this object is text.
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
    });
}

std::string FeedWriter::playlistFeed(const Playlist& playlist, const VideoTexts& videos) const
{
    // The videos are added to the inner object before it is wrapped, so they end up beside the id
    // and title inside "playlist".
    const std::string inner = withMember(
        foundation::writeJson(Value::dictionary({{"playlistId", playlist.id}, {"playlistTitle", playlist.title}})), "videos",
        videos.list(playlist.videoIds));
    return "{\"playlist\":" + inner + "}";
}

Value FeedWriter::airingsAnswer(const std::vector<Airing>& airings) const
{
    Array list;
    for (const auto& airing : airings) {
        const Show* show = catalogue_.show(airing.showId);
        // An airing whose show is unknown is still listed, with its id and an empty title.
        Value showObject = Value::dictionary({{"id", airing.showId}, {"title", show ? show->title : std::string()}});
        // The "series" member is present only for an episode; a reader must expect it to be
        // missing.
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
    // Captions decide the number of pictures: each gives one address and keeps its place in the
    // order. A show without captions gives an empty "image" list, not a missing one.
    for (std::size_t i = 0; i < show.galleryCaptions.size(); ++i)
        images.push_back(Value::dictionary(
            {{"url", galleryImagePrefix(show, i) + "_" + dimension + ".jpg"}, {"caption", show.galleryCaptions[i]}}));
    return Value::dictionary({{"image", std::move(images)}});
}

std::vector<FeedFile> FeedWriter::feeds(const std::map<std::string, int>& revisions) const
{
    // Must exist before the documents are put together, because the series, show and playlist
    // texts below are all filled from it.
    const VideoTexts videos(*this, catalogue_);
    auto document = [](const char* key, const std::vector<std::string>& elements) {
        return withMember("{}", key, joinedArray(elements));
    };
    std::map<std::string, std::string> documents;
    {
        std::vector<std::string> series, episodes, shows, tags, categories, artifacts, promotions, homeImages;
        for (const auto& s : catalogue_.series)
            series.push_back(withMember(foundation::writeJson(seriesObject(s)), "videos", videos.list(s.videoIds)));
        // One pass fills two feeds: shows that belong to a series go to the episode feed, the rest
        // to the show feed.
        for (const auto& s : catalogue_.shows)
            (s.seriesId != 0 ? episodes : shows)
                .push_back(withMember(foundation::writeJson(showObject(s)), "videos", videos.list(s.videoIds)));
        for (const auto& t : catalogue_.tags)
            tags.push_back(foundation::writeJson(Value::dictionary({{"id", t.id}, {"value", t.name}})));
        for (const auto& c : catalogue_.categories)
            categories.push_back(foundation::writeJson(Value::dictionary({{"id", c.id}, {"value", c.name}})));
        for (const auto& a : catalogue_.artifacts) {
            // An artifact is a list of field and value pairs, with numbers written as text, so the
            // position and the linked id appear in quotes.
            Array content{
                Value::dictionary({{"field", "position"}, {"value", std::to_string(a.position)}}),
                Value::dictionary({{"field", "image"}, {"value", artifactImageURL(a)}}),
                Value::dictionary({{"field", "artifact question"}, {"value", a.question}}),
            };
            for (std::size_t i = 0; i < a.options.size(); ++i)
                content.push_back(Value::dictionary({{"field", "option " + std::to_string(i + 1)}, {"value", a.options[i]}}));
            // The stored index starts at 0 and the published options at 1: index 0 is written as
            // "Option 1" and refers to the field "option 1".
            content.push_back(Value::dictionary({{"field", "correct option"}, {"value", "Option " + std::to_string(a.correctOption + 1)}}));
            content.push_back(Value::dictionary({{"field", "artifact answer"}, {"value", a.answer}}));
            content.push_back(Value::dictionary({{"field", "link type"}, {"value", a.linkType}}));
            content.push_back(Value::dictionary({{"field", "link data"}, {"value", std::to_string(a.linkedContentId)}}));
            artifacts.push_back(foundation::writeJson(
                Value::dictionary({{"promotionId", a.id}, {"name", a.name}, {"content", std::move(content)}})));
        }
        for (const auto& p : catalogue_.featuredShowsAndSeries) {
            // A promotion can point to a show, a series or both; an id of 0 means none and adds no
            // field.
            Array content;
            if (p.showId != 0) content.push_back(Value::dictionary({{"field", "showid"}, {"value", std::to_string(p.showId)}}));
            if (p.seriesId != 0)
                content.push_back(Value::dictionary({{"field", "seriesid"}, {"value", std::to_string(p.seriesId)}}));
            promotions.push_back(foundation::writeJson(
                Value::dictionary({{"promotionId", p.id}, {"name", p.name}, {"content", std::move(content)}})));
        }
        // Takes the first five series in catalogue order, or fewer when the catalogue has fewer.
        for (const auto& s : catalogue_.series)
            if (homeImages.size() < 5)
                homeImages.push_back(foundation::writeJson(
                    Value::dictionary({{"url", seriesImagePrefix(s) + "_1024x578.jpg"}, {"title", s.title}})));
        // Listing the ids in catalogue order lets the full video feed use the same cached texts as
        // the others.
        std::vector<int> allVideoIds;
        for (const auto& v : catalogue_.videos) allVideoIds.push_back(v.id);

        documents["featuredVideosFeed"] = playlistFeed(catalogue_.featuredVideos, videos);
        documents["seriesFeed"] = document("series", series);
        documents["episodeFeed"] = document("episode", episodes);
        documents["showFeed"] = document("show", shows);
        documents["videoFeed"] = withMember("{}", "videos", videos.list(allVideoIds));
        documents["mostPopularVideosFeed"] = playlistFeed(catalogue_.mostPopularVideos, videos);
        documents["fullEpisodeVideosFeed"] = playlistFeed(catalogue_.fullEpisodeVideos, videos);
        documents["featuredShowsFeed"] =
            withMember(foundation::writeJson(Value::dictionary({{"sectionId", catalogue_.featuredSectionId}})), "promotion",
                       joinedArray(promotions));
        documents["scheduleFeed"] = foundation::writeJson(airingsAnswer(catalogue_.airings));
        documents["tagsFeed"] = document("tags", tags);
        documents["categoriesFeed"] = document("categories", categories);
        documents["artifactsFeed"] = document("promotion", artifacts);
        documents["homeImagesFeed"] = document("homeImages", homeImages);
    }

    auto finish = [&](std::string name, std::string key, std::string stem, std::string body) {
        // The revision goes into the body before the checksum is taken, so raising it changes the
        // feed's MD5 even when the catalogue is the same. Revision 0 or none adds nothing: such a
        // body is the plain document, while revision 2 ends in "revision":2}.
        if (auto it = revisions.find(name); it != revisions.end() && it->second > 0)
            body = withMember(std::move(body), "revision", std::to_string(it->second));
        // The name is moved away here, so the revision lookup has to come first.
        FeedFile file{std::move(name), std::move(key), std::string(kFeedDirectoryPath) + stem + ".json", std::move(body), {}};
        file.md5 = md5Hex(file.body);
        return file;
    };
    std::vector<FeedFile> files;
    for (const auto& d : namedFeeds()) files.push_back(finish(d.name, d.dictionaryKey, d.fileStem, documents[d.dictionaryKey]));
    // Recommended playlists have no dictionary key of their own. The empty key marks them for
    // dictionary(), and the playlist id keeps their file names apart: id 7 gives
    // recommended-7.json.
    for (const auto& p : catalogue_.recommendedPlaylists)
        files.push_back(finish(p.title, "", "recommended-" + std::to_string(p.id), playlistFeed(p, videos)));
    return files;
}

std::string FeedWriter::dictionary(const std::vector<FeedFile>& feeds, const std::string& minimumVersion,
                                   const std::function<bool(const FeedFile&)>& wrongChecksum) const
{
    auto entry = [&](const FeedFile& f) {
        // The altered checksum is a real MD5 of slightly different text, so it looks valid and
        // fails only when compared with the feed. Without a predicate each feed keeps its own
        // checksum.
        const std::string md5 = wrongChecksum && wrongChecksum(f) ? md5Hex(f.body + " (changed)") : f.md5;
        return Value::dictionary({{"name", f.name}, {"md5", md5}, {"url", baseURL_ + f.path}});
    };
    // The same version is given as minimum and as current, so the two cannot disagree.
    Dictionary members{
        {"versionInfo", Value::dictionary({{"minimumVersion", Value::dictionary({{"ios", minimumVersion}})},
                                           {"currentVersion", Value::dictionary({{"ios", minimumVersion}})}})},
        {"nextAiringsBaseURLString", baseURL_ + kAiringsPath},
        {"galleryBaseURLString", baseURL_ + kGalleryPath},
    };
    Array recommended;
    for (const auto& f : feeds) {
        // Named feeds become members under their own key, while those with an empty key are
        // gathered into one list in the order they came.
        if (f.dictionaryKey.empty())
            recommended.push_back(entry(f));
        else
            members[f.dictionaryKey] = entry(f);
    }
    // Written even when no playlist is recommended, with an empty list in that case.
    members["recommendedPlaylistFeeds"] =
        Value::dictionary({{"collectionId", catalogue_.recommendedCollectionId}, {"playlistFeeds", std::move(recommended)}});
    return foundation::writeJson(Value::dictionary({{"dictionary", Value(std::move(members))}}));
}

}  // namespace channel_service
