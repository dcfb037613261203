/*
 * Builds shows, series and videos from rows like those of the catalogue and checks what the
 * records derive from them: tags, image names, addresses, titles, counts and durations. Names of
 * tags and categories come from a FakeNames that is filled before the record is constructed.
 * Records refer to one another by plain pointers, so each test keeps the series, shows and videos
 * alive until its last check.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/tablet/data/fake_names.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace {

// Both titles get the same text. A test that needs them to differ sets one again on the returned
// row, and the later value replaces the earlier one.
lm::Dictionary showRow(int id, const std::string& title, int seasonNum = 0)
{
    lm::Dictionary row;
    row.set("id", id).set("title", title).set("presentationTitle", title).set("seasonNum", seasonNum);
    return row;
}

// The prefix is stored as given, with or without a closing underscore, because the image tests
// depend on that difference.
lm::Dictionary videoRow(int id, const std::string& type, int duration = 0, const std::string& prefix = "")
{
    lm::Dictionary row;
    row.set("id", id).set("type", type).set("duration", duration).set("imagePrefix", prefix).set("title", "Clip");
    return row;
}

// A text shorter than count is returned whole, since the subtraction would otherwise wrap round
// and substr would throw.
std::string endOf(const std::string& text, std::size_t count)
{
    return text.size() < count ? text : text.substr(text.size() - count);
}

TEST(TabletRecords, TagsSkipZeroColumnsAndAreLowerCaseAscending)
{
    FakeNames names;
    names.tagNames = {{4, "Ocean"}, {9, "animals"}};
    lm::Dictionary row = showRow(5, "Reef Nights");
    // A 0 means that the column holds no tag. Ids 4 and 9 give Ocean and animals in column order;
    // the record lower-cases and sorts them, so animals comes first.
    row.set("tagID1", 4).set("tagID2", 0).set("tagID3", 0).set("tagID4", 9).set("tagID5", 0);
    Show show(row, nullptr, names);
    EXPECT_EQ(show.tags, (std::vector<std::string>{"animals", "ocean"}));
    // The search ignores case but compares whole tags, so the beginning of one is no match.
    EXPECT_TRUE(show.hasTag("OCEAN"));
    EXPECT_FALSE(show.hasTag("oce"));
}

TEST(TabletRecords, ImageKeysFileNamesAndUrls)
{
    FakeNames names;
    lm::Dictionary seriesRow;
    seriesRow.set("id", 12).set("title", "Harbour Lights").set("presentationTitle", "Harbour Lights");
    Series series(seriesRow, names);
    Show episode(showRow(77, "Low Tide", 2), &series, names);
    Show standalone(showRow(77, "Low Tide"), nullptr, names);

    // The key is series id, season number and show id, with 0 for a part that is absent: show 77
    // in season 2 of series 12 gives 12_2_77, and the series itself 12_0_0. The file name adds
    // _01_ and the size. A height of -1 leaves the width alone, as in 1024w, while a height of 0
    // is written out, as in 300x0.
    struct Case {
        std::string got, want;
    } cases[] = {
        {episode.imageKey(), "12_2_77"},
        {standalone.imageKey(), "0_0_77"},
        {series.imageKey(), "12_0_0"},
        {episode.imageFileName(380, 214), "12_2_77_01_380x214.jpg"},
        {episode.imageFileName(1024, -1), "12_2_77_01_1024w.jpg"},
        {episode.imageFileName(300, 0), "12_2_77_01_300x0.jpg"},
        {series.imageFileName(380, 214), "12_0_0_01_380x214.jpg"},
        {episode.imageURL(380, 214), OVL::imageBaseURL + "12_2_77/12_2_77_01_380x214.jpg"},
        {series.imageURL(100, -1), OVL::imageBaseURL + "12_0_0/12_0_0_01_100w.jpg"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
    // Compares the last 23 characters, the length of the expected path, so the test does not
    // depend on the host.
    EXPECT_EQ(endOf(OVL::imageBaseURL, 23), "/site/image-bin/images/");
}

TEST(TabletRecords, VideoImageNamesAndShortPrefixes)
{
    // For a video a height of 0 gives the width-only form too, unlike for a show. The size follows
    // the prefix with nothing in between, so 0_0_31 and 640 run together as 0_0_31640w. The folder
    // is the first three pieces of the prefix: 12_2_77_05_ lies in 12_2_77. Empty pieces do not
    // count, which leaves __77_ with one.
    struct Case {
        std::string prefix;
        int width, height;
        std::string fileName, url;
    } cases[] = {
        {"12_2_77_05_", 300, 0, "12_2_77_05_300w.jpg", OVL::imageBaseURL + "12_2_77/12_2_77_05_300w.jpg"},
        {"12_2_77_05_", 640, 360, "12_2_77_05_640x360.jpg", OVL::imageBaseURL + "12_2_77/12_2_77_05_640x360.jpg"},
        {"0_0_31", 640, -5, "0_0_31640w.jpg", OVL::imageBaseURL + "0_0_31/0_0_31640w.jpg"},
        // Fewer than three pieces: no folder, so no address at all.
        {"12_2", 640, 360, "12_2640x360.jpg", ""},
        {"", 640, 360, "640x360.jpg", ""},
        {"__77_", 640, 360, "__77_640x360.jpg", ""},
    };
    for (const Case& c : cases) {
        Video video(videoRow(1, "clp", 0, c.prefix));
        EXPECT_EQ(video.imageFileName(c.width, c.height), c.fileName) << c.prefix;
        EXPECT_EQ(video.imageURL(c.width, c.height), c.url) << c.prefix;
    }
}

TEST(TabletRecords, VideoTypesAreCaseSensitive)
{
    // The type must match exactly; upper case, an unknown text and an empty one end up as Other.
    struct Case {
        std::string name;
        int type;
    } cases[] = {{"ful", Video::FullEpisode}, {"snk", Video::SneakPeek}, {"FUL", Video::Other}, {"clp", Video::Other}, {"", Video::Other}};
    for (const Case& c : cases) EXPECT_EQ(Video(videoRow(1, c.name)).type, c.type) << c.name;
}

TEST(TabletRecords, ShareUrlsWithEncodedSlugs)
{
    FakeNames names;
    lm::Dictionary seriesRow;
    seriesRow.set("id", 12).set("title", "Harbour Lights").set("presentationTitle", "Harbour Lights: The Return");
    Series series(seriesRow, names);
    Show episode(showRow(77, "Secrets: What's Next?", 1), &series, names);
    Show standalone(showRow(31, "A - B"), nullptr, names);
    Show percent(showRow(32, "50% Off"), nullptr, names);
    Show slash(showRow(33, "Rock/Pop & Soul"), nullptr, names);
    lm::Dictionary row = videoRow(900, "clp");
    row.set("title", "50% Off \"Live\"");
    Video video(row);

    // Slugs are lower case with a hyphen for each space, so "A - B" becomes a---b. Colons,
    // apostrophes and question marks are dropped. A show's slug percent-encodes %, / and &,
    // whereas the video's slug drops the % and the quotation marks. An episode's address uses the
    // presentation title of its series, but the series' own address uses the plain title. The
    // closing numbers are series id and show id, with 0 for no series.
    struct Case {
        std::string got, want;
    } cases[] = {
        {episode.shareURL(), OVL::siteURL + "shows/harbour-lights-the-return/secrets-whats-next/12/77"},
        {series.shareURL(), OVL::siteURL + "shows/harbour-lights/12"},
        {standalone.shareURL(), OVL::siteURL + "shows/a---b/0/31"},
        {percent.shareURL(), OVL::siteURL + "shows/50%25-off/0/32"},
        {slash.shareURL(), OVL::siteURL + "shows/rock%2Fpop-%26-soul/0/33"},
        {video.shareURL(), OVL::siteURL + "videos/50-off-live/900"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TabletRecords, TitlesOfEpisodesCarryTheSeries)
{
    FakeNames names;
    names.categoryNames = {{3, "Nature"}};
    lm::Dictionary seriesRow;
    seriesRow.set("id", 12).set("title", "Harbour").set("presentationTitle", "Harbour Lights").set("categoryID", 3);
    Series series(seriesRow, names);
    lm::Dictionary row = showRow(77, "Low Tide", 1);
    row.set("presentationTitle", "The Low Tide").set("itunesLink", "https://store.example/low-tide");
    Show episode(row, &series, names);
    // The full title joins the two plain titles, the display title the two presentation titles;
    // all four differ here, so a mix-up would show.
    EXPECT_EQ(episode.fullTitle, "Harbour: Low Tide");
    EXPECT_EQ(episode.displayTitle(), "Harbour Lights: The Low Tide");
    EXPECT_TRUE(episode.hasItunesLink);
    EXPECT_EQ(series.categoryName, "Nature");
    Video video(videoRow(1, "clp"));
    // The row names no category, so the video's category name has to come through this pointer.
    video.series = &series;
    EXPECT_EQ(video.categoryName(), "Nature");
}

TEST(TabletRecords, CountsOverSeasonsAndEpisodes)
{
    FakeNames names;
    lm::Dictionary seriesRow;
    seriesRow.set("id", 12);
    Series series(seriesRow, names);
    // The records are held by unique_ptr so that their addresses, which the series and shows
    // store, stay valid while the vectors grow.
    std::vector<std::unique_ptr<Show>> shows;
    std::vector<std::unique_ptr<Video>> videos;
    std::vector<std::unique_ptr<OVL::Data::Season>> seasons;
    int nextId = 1;
    for (int s = 0; s < 2; ++s) {
        seasons.push_back(std::make_unique<OVL::Data::Season>());
        for (int e = 0; e < 3; ++e) {
            lm::Dictionary row = showRow(nextId++, "Episode", 2 - s);
            // The first episode of each season has a gallery, which makes two in total.
            row.set("hasGallery", e == 0 ? 1 : 0);
            shows.push_back(std::make_unique<Show>(row, &series, names));
            for (const char* type : {"ful", "clp", "clp"}) {
                videos.push_back(std::make_unique<Video>(videoRow(nextId++, type)));
                shows.back()->addVideo(videos.back().get());
            }
            seasons.back()->episodes.push_back(shows.back().get());
        }
        series.addSeason(seasons.back().get());
    }
    // This full episode belongs to the series itself and to no show.
    videos.push_back(std::make_unique<Video>(videoRow(nextId++, "ful")));
    series.addVideo(videos.back().get());

    // Two seasons of three episodes give 6. Each episode has three videos, so 18 and the series'
    // own one make 19. The full episode count stays at 6 because it leaves out the series' own,
    // which is found in series.fullEpisodes instead.
    EXPECT_EQ(series.episodeCount(), 6);
    EXPECT_EQ(series.fullEpisodeCount(), 6);
    EXPECT_EQ(series.videoCount(), 19);
    EXPECT_EQ(series.galleryCount(), 2);
    EXPECT_EQ(series.fullEpisodes.size(), 1u);
}

TEST(TabletRecords, TotalDurationAndVideoLists)
{
    FakeNames names;
    Show show(showRow(1, "Show"), nullptr, names);
    Video full(videoRow(10, "ful", 1800000));
    Video sneak(videoRow(11, "snk", 60000));
    Video clipA(videoRow(12, "clp", 90000));
    Video clipB(videoRow(13, "", 30000));
    show.addVideo(&full);
    // With true the sum takes in clips alone, so a show that has just a full episode gives 0.
    EXPECT_EQ(show.totalDuration(true), 0);
    EXPECT_EQ(show.totalDuration(false), 1800000);
    show.addVideo(&sneak);
    show.addVideo(&clipA);
    show.addVideo(&clipB);
    // The clips give 90000 + 30000 = 120000; the sneak peek is left out like the full episode.
    // With false both are added: 1800000 + 60000 + 120000 = 1980000. The clip with an empty type
    // counts as a clip.
    EXPECT_EQ(show.totalDuration(true), 120000);
    EXPECT_EQ(show.totalDuration(false), 1980000);
    EXPECT_EQ(show.videos.size(), 4u);
    EXPECT_EQ(show.clips, (std::vector<Video*>{&clipA, &clipB}));
    EXPECT_EQ(show.fullEpisodes, (std::vector<Video*>{&full}));
}

}  // namespace
