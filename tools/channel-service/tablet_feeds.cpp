/*
 * Builds the tablet application's JSON feeds from the demo catalogue. One method assembles the set
 * of feeds with name, path and body, using Writer for shows, series, videos and airings and a
 * shared helper for lists of promotions. The dictionary names the feeds of that set and the path
 * lookup returns one body from it; both build the set anew on each call. The next airings and a
 * show's gallery images are answered from query parameters instead. Image addresses carry a key of
 * series, season and show ids, which picture() resolves back to the art to draw.
 */
#include "tools/channel-service/tablet_feeds.h"

#include <algorithm>
#include <cstdio>
#include <regex>

#include "platform/foundation/json.h"
#include "platform/foundation/value.h"
#include "tools/channel-service/eastern_time.h"
#include "tools/channel-service/service_paths.h"
#include "tools/demo-videos/demo_clips.h"

namespace channel_service {

using foundation::Array;
using foundation::Value;

namespace {

// The feeds of the dictionary, by name and file stem.
struct TabletFeedName {
    const char* name;
    // File name without its extension: "shows" is served as shows.json in the feed directory.
    const char* stem;
};
// feeds() picks these rows by index, so their order matters: a row put in the middle would pair
// the later names and paths with the wrong bodies.
const TabletFeedName kFeeds[] = {
    {"Orvandelyte Shows", "shows"},
    {"Orvandelyte Series", "series"},
    {"Orvandelyte Editor's Pick ShowList", "editors-pick-showlist"},
    {"Orvandelyte Most Popular Videos", "most-popular-videos"},
    {"Orvandelyte Editor's Pick Featured Videos", "editors-pick-featured-videos"},
    {"Orvandelyte Home Images", "home-images"},
    {"Orvandelyte Artifacts", "artifacts"},
    {"Orvandelyte Schedule", "schedule"},
    {"Orvandelyte Custom Playlists", "custom-playlists"},
};

// Publication dates run back an hour per video from the first schedule week.
constexpr double kNewestPublication = 1797829200.0;

// Keeps the last two digits only: 7 gives "07" and 123 gives "23".
std::string twoDigits(int number)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", number % 100);
    return text;
}

// The disable flag is sent as text, unlike hasImageGallery, which is a JSON boolean.
std::string flag(bool disabled) { return disabled ? "true" : "false"; }

Value named(const std::string& value) { return Value::dictionary({{"value", value}}); }

// Answers 0 for a missing, empty, overlong or non-numeric parameter, so callers treat 0 as "not
// given".
int queryInt(const std::map<std::string, std::string>& query, const std::string& key)
{
    auto it = query.find(key);
    // Nine digits reach at most 999999999, which fits an int, so std::stoi below cannot overflow.
    if (it == query.end() || it->second.empty() || it->second.size() > 9) return 0;
    if (!std::all_of(it->second.begin(), it->second.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stoi(it->second);
}

std::string queryText(const std::map<std::string, std::string>& query, const std::string& key)
{
    auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
}

}  // namespace

// The base address is given without a trailing slash, because the paths appended to it begin with
// one.
TabletFeeds::TabletFeeds(const Catalogue& catalogue, std::string baseURL)
    : catalogue_(catalogue), baseURL_(std::move(baseURL))
{
}

// Show 45 in season 3 of series 12 has the key "12_3_45". Outside a series the season is forced to
// 0 as well, giving "0_0_45".
std::string TabletFeeds::showImageKey(const Show& show) const
{
    return std::to_string(show.seriesId) + "_" + std::to_string(show.seriesId ? show.seasonNumber : 0) + "_" +
           std::to_string(show.id);
}

// Video 123 of the show with key "12_3_45" gets the file "12_3_45_23_640w.jpg" in the folder of
// that key. A video whose show is not found uses its series' key, such as "12_0_0".
std::string TabletFeeds::videoStillURL(const Video& video) const
{
    const Show* show = catalogue_.show(video.showId);
    std::string key = show ? showImageKey(*show) : std::to_string(video.seriesId) + "_0_0";
    return baseURL_ + kTabletImagePath + key + "/" + key + "_" + twoDigits(video.id) + "_640w.jpg";
}

// The number must be digits with an optional leading "g"; std::stoi throws when it finds no
// digits. A key that matches no show or series gives no picture.
std::optional<key_art::Subject> TabletFeeds::picture(const std::string& key, const std::string& number) const
{
    const int id = std::stoi(number.substr(number[0] == 'g' ? 1 : 0));
    // The scene comes from the owner's category in all three cases, and the seed decides the
    // variant: a gallery picture, the owner's own art for "01", or a video still for other
    // numbers.
    auto subject = [&](int categoryId, const char* family, std::int64_t owner) {
        const Category* category = catalogue_.category(categoryId);
        const key_art::Scene scene = key_art::sceneForCategory(category ? category->name : std::string());
        // Gallery numbers count from 1 in addresses and from 0 in seeds, so "g03" uses index 2.
        if (number[0] == 'g') return key_art::Subject{scene, key_art::pictureSeed("gallery", owner, id - 1)};
        if (number == "01") return key_art::Subject{scene, key_art::pictureSeed(family, owner)};
        return key_art::Subject{scene, key_art::pictureSeed("video", id)};
    };
    // Keys are rebuilt and compared, not taken apart, so this search follows any change to
    // showImageKey by itself.
    for (const Show& show : catalogue_.shows)
        if (showImageKey(show) == key) return subject(show.categoryId, "show", show.id);
    for (const Series& series : catalogue_.series)
        if (std::to_string(series.id) + "_0_0" == key) return subject(series.categoryId, "series", series.id);
    return std::nullopt;
}

namespace {

// Built while the program loads, before the server's threads, which would otherwise race on the
// locale's narrowing table compiling patterns at once.
const std::regex dimensionForm("([1-9][0-9]{0,3})x([1-9][0-9]{0,3})");

bool hasEnglishSubtitles(const demo_videos::DemoClip& clip)
{
    return std::any_of(clip.subtitles.begin(), clip.subtitles.end(), [](const auto& track) { return track.language == "en"; });
}

// Turns catalogue entries into the JSON objects of the feeds. It holds references only, so it must
// not outlive the TabletFeeds call that creates it.
class Writer {
public:
    Writer(const Catalogue& catalogue, const TabletFeeds& feeds, const std::string& baseURL)
        : catalogue_(catalogue), feeds_(feeds), baseURL_(baseURL)
    {
    }

    Value accessPoint(const Video& video, bool seriesVideo) const
    {
        Value body = Value::dictionary({
            {"id", video.id},
            {"typeCode", video.typeCode},
            {"title", video.title},
            {"description", video.description},
            {"duration", video.durationMilliseconds},
            {"videoUrl", std::string(kSharingHost) + "/videos/" + video.slug},
            {"imageUrl", feeds_.videoStillURL(video)},
        });
        // Only captions the service has are named: the English WebVTT file of the video's clip.
        if (video.id % 3 == 0 && hasEnglishSubtitles(demo_videos::demoClipForVideo(video.id))) {
            std::string base = baseURL_ + kVideoDirectoryPath + std::to_string(video.id);
            body.asDictionary()["ccType"] = Value::array({
                Value::dictionary({{"type", Value::dictionary({{"code", "VTT"}})}, {"filePath", base + "/subtitles_en.vtt"}}),
            });
        }
        // Only lists made for a series name the show; in a show's own list the enclosing object
        // already does.
        if (seriesVideo && video.showId != 0) body.asDictionary()["showId"] = video.showId;
        // Video 5 is dated five hours before the newest date. The remainder starts again at id
        // 2000, so no date lies more than 1999 hours back.
        foundation::Date published(kNewestPublication - 3600.0 * (video.id % 2000));
        return Value::dictionary({
            {"url", baseURL_ + kVideoDirectoryPath + std::to_string(video.id) + "/master.m3u8"},
            {"pubDate", Value::dictionary({{"date", easternScheduleText(published)}})},
            {"video", std::move(body)},
        });
    }

    // Unknown and disabled videos are dropped and the rest keep their order. With none left the
    // list is still present, holding an empty array.
    Value accessPoints(const std::vector<int>& ids, bool seriesVideos) const
    {
        Array points;
        for (int id : ids)
            if (const Video* video = catalogue_.video(id); video && !video->disabled)
                points.push_back(accessPoint(*video, seriesVideos));
        return Value::dictionary({{"videoAccessPoint", std::move(points)}});
    }

    // Serves both standalone shows and the episodes inside a series; a seriesId of 0 marks the
    // standalone ones.
    Value show(const Show& show) const
    {
        Array tags;
        for (int id : show.tagIds)
            if (const Tag* tag = catalogue_.tag(id)) tags.push_back(named(tag->name));
        const Category* category = catalogue_.category(show.categoryId);
        Value object = Value::dictionary({
            {"id", show.id},
            {"title", show.title},
            {"presentationTitle", show.presentationTitle},
            {"longDescription", show.description},
            {"disableFlag", flag(show.disabled)},
            {"hasImageGallery", !show.galleryCaptions.empty()},
            {"tagList", Value::dictionary({{"tag", std::move(tags)}})},
            {"videoAccessPointList", accessPoints(show.videoIds, false)},
        });
        auto& members = object.asDictionary();
        // A standalone show names its category. An episode carries its number instead, and the
        // series around it names the category.
        if (show.seriesId == 0) members["category"] = named(category ? category->name : "");
        if (show.seriesId != 0) members["episodeNumber"] = show.episodeNumber;
        // Shows 3, 6 and 9 go without product links while 4 and 5 have them, so the feed contains
        // both forms.
        if (show.id % 3 != 0) {
            auto link = [](const std::string& partner, const std::string& url) {
                return Value::dictionary({{"partner", Value::dictionary({{"partnerName", partner}})}, {"url", url}});
            };
            Array links{link("Orvandelyte Books", "https://books.orvandelyte.example/" + show.slug),
                        link("iTunes", "https://store.orvandelyte.example/season/" + show.slug)};
            members["partnerProductList"] = Value::dictionary(
                {{"partnerProduct",
                  Value::array({Value::dictionary({{"linkList", Value::dictionary({{"link", std::move(links)}})}})})}});
        }
        return object;
    }

    Value series(const Series& series) const
    {
        // Keyed by season number, so seasons come out in ascending order whatever the order of
        // showIds; within a season the episodes keep that order.
        std::map<int, Array> seasons;
        bool gallery = false;
        for (int id : series.showIds) {
            if (const Show* episode = catalogue_.show(id)) {
                seasons[episode->seasonNumber].push_back(show(*episode));
                // A series has no captions of its own here: one episode with a gallery is enough
                // to set its flag.
                gallery = gallery || !episode->galleryCaptions.empty();
            }
        }
        const Category* category = catalogue_.category(series.categoryId);
        Value object = Value::dictionary({
            {"id", series.id},
            {"title", series.title},
            {"presentationTitle", series.presentationTitle},
            {"longDescription", series.description},
            {"category", named(category ? category->name : "")},
            {"disableFlag", flag(series.disabled)},
            {"hasImageGallery", gallery},
            {"videoAccessPointList", accessPoints(series.videoIds, true)},
        });
        auto& members = object.asDictionary();
        // A series of one first season lists its episodes without seasons.
        if (seasons.size() == 1 && seasons.begin()->first == 1 && series.id % 2 == 1) {
            members["episodeList"] = Value::dictionary({{"episode", std::move(seasons.begin()->second)}});
        } else {
            Array list;
            for (auto& [number, episodes] : seasons)
                list.push_back(Value::dictionary(
                    {{"number", number}, {"episodeList", Value::dictionary({{"episode", std::move(episodes)}})}}));
            members["seasonList"] = Value::dictionary({{"season", std::move(list)}});
        }
        return object;
    }

    Value airing(const Airing& airing) const
    {
        // Only the first 14 characters of the schedule text are sent, whereas publication dates
        // keep the full text.
        return Value::dictionary({
            {"dateTime", Value::dictionary({{"date", easternScheduleText(airing.start).substr(0, 14)}})},
            {"minutes", airing.minutes},
            {"show", Value::dictionary({{"id", airing.showId}, {"series", Value::dictionary({{"id", airing.seriesId}})}})},
        });
    }

private:
    const Catalogue& catalogue_;
    const TabletFeeds& feeds_;
    const std::string& baseURL_;
};

}  // namespace

// Shows that belong to a series are left out, since the series feed nests them as episodes.
// Disabled shows stay in, marked by their flag.
std::string TabletFeeds::showsFeed() const
{
    Writer writer(catalogue_, *this, baseURL_);
    Array shows;
    for (const Show& show : catalogue_.shows)
        if (show.seriesId == 0) shows.push_back(writer.show(show));
    return foundation::writeJson(Value::dictionary({{"show", std::move(shows)}}), true);
}

std::string TabletFeeds::seriesFeed() const
{
    Writer writer(catalogue_, *this, baseURL_);
    Array series;
    for (const Series& s : catalogue_.series) series.push_back(writer.series(s));
    return foundation::writeJson(Value::dictionary({{"series", std::move(series)}}), true);
}

// Each inner list becomes one promotion and its pairs the content entries, in order. With ids the
// third promotion gets promotionId 3; without them the member is absent.
std::string TabletFeeds::promotionFeed(const std::vector<std::vector<std::pair<std::string, std::string>>>& promotions,
                                       bool withIds) const
{
    Array list;
    int id = 1;
    for (const auto& entries : promotions) {
        Array content;
        for (const auto& [field, value] : entries) content.push_back(Value::dictionary({{"field", field}, {"value", value}}));
        Value promotion = Value::dictionary({{"content", std::move(content)}});
        if (withIds) promotion.asDictionary()["promotionId"] = id;
        ++id;
        list.push_back(std::move(promotion));
    }
    return foundation::writeJson(Value::dictionary({{"promotion", std::move(list)}}), true);
}

// Writes the airings in the order given, so the caller decides between newest first and soonest
// first.
std::string TabletFeeds::scheduleFeed(const std::vector<Airing>& airings) const
{
    Writer writer(catalogue_, *this, baseURL_);
    Array list;
    for (const Airing& airing : airings) list.push_back(writer.airing(airing));
    return foundation::writeJson(Value::dictionary({{"airingList", Value::dictionary({{"airing", std::move(list)}})}}), true);
}

// Bodies are built in full on each call. A feed with an empty name can be fetched by its path but
// is not listed in the dictionary.
std::vector<TabletFeed> TabletFeeds::feeds() const
{
    auto path = [](const char* stem) { return std::string(kTabletFeedPath) + stem + ".json"; };
    auto videoPromotions = [](const std::vector<int>& ids) {
        std::vector<std::vector<std::pair<std::string, std::string>>> promotions;
        // Each promotion has the same title; the id, sent as text, is what tells the videos apart.
        for (int id : ids) promotions.push_back({{"title", "Video"}, {"vidasset_id", std::to_string(id)}});
        return promotions;
    };
    std::vector<TabletFeed> feeds;
    feeds.push_back({kFeeds[0].name, path(kFeeds[0].stem), showsFeed()});
    feeds.push_back({kFeeds[1].name, path(kFeeds[1].stem), seriesFeed()});

    std::vector<std::vector<std::pair<std::string, std::string>>> picks, backgrounds, artifacts, playlists;
    for (const Promotion& promotion : catalogue_.featuredShowsAndSeries) {
        // Show 12 without a series gives showid 12, and series 3 without a show gives seriesid 3.
        // A promotion that names both adds no entry.
        if (promotion.showId != 0 && promotion.seriesId == 0) picks.push_back({{"showid", std::to_string(promotion.showId)}});
        if (promotion.showId == 0) picks.push_back({{"seriesid", std::to_string(promotion.seriesId)}});
    }
    feeds.push_back({kFeeds[2].name, path(kFeeds[2].stem), promotionFeed(picks, false)});
    feeds.push_back({kFeeds[3].name, path(kFeeds[3].stem), promotionFeed(videoPromotions(catalogue_.mostPopularVideos.videoIds), false)});
    feeds.push_back({kFeeds[4].name, path(kFeeds[4].stem), promotionFeed(videoPromotions(catalogue_.featuredVideos.videoIds), false)});

    for (const Show& show : catalogue_.shows) {
        // Takes the first six enabled shows that have a gallery, in catalogue order.
        if (show.disabled || show.galleryCaptions.empty() || backgrounds.size() >= 6) continue;
        std::string key = showImageKey(show);
        // The number "01" in the file name is the one picture() resolves to the show's own art.
        backgrounds.push_back({{"showid", std::to_string(show.id)},
                               {"image", baseURL_ + kTabletImagePath + key + "/" + key + "_01_1024x768.jpg"}});
    }
    feeds.push_back({kFeeds[5].name, path(kFeeds[5].stem), promotionFeed(backgrounds, false)});

    for (const Artifact& artifact : catalogue_.artifacts) {
        std::vector<std::pair<std::string, std::string>> entries{{"artifact question", artifact.question}};
        // At most four options are sent, and the field names count from 1.
        for (std::size_t i = 0; i < artifact.options.size() && i < 4; ++i)
            entries.push_back({"option " + std::to_string(i + 1), artifact.options[i]});
        // The catalogue counts options from 0, so a correctOption of 2 is sent as "Option 3".
        entries.push_back({"correct option", "Option " + std::to_string(artifact.correctOption + 1)});
        entries.push_back({"artifact answer", artifact.answer});
        entries.push_back({"image", baseURL_ + kImageDirectoryPath + "artifacts/" + artifact.slug + "_640x360.jpg"});
        entries.push_back({"link type", artifact.linkType});
        entries.push_back({"link data", std::to_string(artifact.linkedContentId)});
        artifacts.push_back(std::move(entries));
    }
    feeds.push_back({kFeeds[6].name, path(kFeeds[6].stem), promotionFeed(artifacts, true)});

    // The service lists the schedule newest first.
    std::vector<Airing> airings(catalogue_.airings.rbegin(), catalogue_.airings.rend());
    feeds.push_back({kFeeds[7].name, path(kFeeds[7].stem), scheduleFeed(airings)});

    for (const Playlist& playlist : catalogue_.recommendedPlaylists) {
        // Each playlist gets a feed of its own: id 4 is written to playlist-4.json, and the entry
        // in the playlist index links to that address.
        std::string stem = "playlist-" + std::to_string(playlist.id);
        playlists.push_back({{"playlist title", playlist.title}, {"link", baseURL_ + path(stem.c_str())}});
        feeds.push_back({"", path(stem.c_str()), promotionFeed(videoPromotions(playlist.videoIds), false)});
    }
    // Comes after the loop because the loop fills the index while it adds the single playlists.
    feeds.push_back({kFeeds[8].name, path(kFeeds[8].stem), promotionFeed(playlists, false)});
    return feeds;
}

std::string TabletFeeds::dictionary(bool forceAppUpdate) const
{
    Array list;
    for (const TabletFeed& feed : feeds())
        if (!feed.name.empty()) list.push_back(Value::dictionary({{"name", feed.name}, {"url", baseURL_ + feed.path}}));
    // These two addresses are answered from query parameters and have no body in feeds(), so they
    // are added by hand.
    list.push_back(Value::dictionary({{"name", "Orvandelyte Next Airings"}, {"url", baseURL_ + kTabletAiringsPath}}));
    list.push_back(Value::dictionary({{"name", "Orvandelyte Asset List"}, {"url", baseURL_ + kTabletAssetListPath}}));
    return foundation::writeJson(
        Value::dictionary({{"dictionary", Value::dictionary({{"forceAppUpdate", forceAppUpdate ? "true" : "false"},
                                                             {"feedList", Value::dictionary({{"feed", std::move(list)}})}})}}),
        true);
}

std::optional<std::string> TabletFeeds::feedAtPath(const std::string& path) const
{
    // The temporary list lives until the loop ends, and the non-const reference lets the body be
    // moved out instead of copied.
    for (TabletFeed& feed : feeds())
        if (feed.path == path) return std::move(feed.body);
    return std::nullopt;
}

std::optional<std::string> TabletFeeds::nextAirings(const std::map<std::string, std::string>& query, foundation::Date now) const
{
    int count = queryInt(query, "numOfAirings");
    int showId = queryInt(query, "showId");
    int seriesId = queryInt(query, "seriesId");
    // Exactly one of showId and seriesId must be given: the comparison is true when both are
    // missing and when both are present. The count must lie between 1 and 50.
    if (queryText(query, "isEnabled") != "true" || count < 1 || count > 50 || (showId == 0) == (seriesId == 0))
        return std::nullopt;
    std::vector<Airing> found;
    for (const Airing& airing : catalogue_.airings) {
        // Stopping early relies on the catalogue listing airings oldest first, so the first
        // matches are the soonest.
        if (int(found.size()) >= count) break;
        // An airing that starts exactly now is kept, while one already running is passed over.
        // With no match the answer is an empty list, not a refusal.
        if (airing.start.timeIntervalSince1970() < now.timeIntervalSince1970()) continue;
        if ((showId && airing.showId == showId) || (seriesId && airing.seriesId == seriesId))
            found.push_back(airing);
    }
    return scheduleFeed(found);
}

std::optional<std::string> TabletFeeds::assetList(const std::map<std::string, std::string>& query) const
{
    std::smatch size;
    // Needs to be a named variable that stays unchanged, because the match results point into this
    // string until the sizes are read.
    std::string dimension = queryText(query, "dimension");
    std::string kind = queryText(query, "likeType");
    const Show* show = catalogue_.show(queryInt(query, "showId"));
    // The pattern allows one to four digits a side without a leading zero, so "640x360" passes and
    // "0x360" does not, and the conversions below cannot overflow.
    if (!show || (kind != "gal" && kind != "gth") || !std::regex_match(dimension, size, dimensionForm)) return std::nullopt;
    std::string key = showImageKey(*show);
    Array images;
    for (std::size_t i = 0; i < show->galleryCaptions.size(); ++i) {
        // Numbered from 1, as picture() expects: the first caption belongs to "g01".
        std::string url = baseURL_ + kTabletImagePath + key + "/" + key + "_g" + twoDigits(int(i) + 1) + "_" + dimension + ".jpg";
        Value image = Value::dictionary({{"url", url}, {"width", std::stoi(size[1])}, {"height", std::stoi(size[2])}});
        if (kind == "gal") image.asDictionary()["caption"] = show->galleryCaptions[i];
        images.push_back(std::move(image));
        // "gth" asks for the first image only, without its caption; "gal" lists them all with
        // captions. A show without a gallery gives an empty array for either.
        if (kind == "gth") break;
    }
    return foundation::writeJson(Value::dictionary({{"image", std::move(images)}}), true);
}

}  // namespace channel_service
