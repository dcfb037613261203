/*
 * Sends requests to one running service process and checks the status, headers and telling bytes
 * of the answers. The feed test follows the phone dictionary to the video feed, then goes from a
 * video's master playlist to its variant, segments and subtitles. The other tests ask for fixed
 * package files and for addresses that must answer 404. They share the process through a static
 * pointer, which the suite's set-up fills before the first test and its tear-down clears after the
 * last.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/tools/channel-service/service_fixture.h"
#include "tools/channel-service/service_paths.h"
#include "tools/demo-videos/demo_clips.h"
#include "tools/interstitial-movies/default_interstitial_movies.h"

namespace channel_service {
namespace {

// The lines of a playlist that name files (neither tags nor blank).
std::vector<std::string> namedFiles(const std::string& playlist)
{
    std::vector<std::string> files;
    std::istringstream lines(playlist);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') files.push_back(line);
    return files;
}

// Keeps the trailing slash so that a file name can be appended: "/videos/7/master.m3u8" gives
// "/videos/7/". Without a slash, rfind returns npos, npos + 1 wraps to 0 and the result is empty.
std::string folderOf(const std::string& url) { return url.substr(0, url.rfind('/') + 1); }

class VideoServing : public ::testing::Test {
protected:
    // Runs once for the suite rather than once per test, so the tests must not depend on a fresh
    // process.
    static void SetUpTestSuite() { service = new ChannelServiceProcess(); }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }
    static ChannelServiceProcess* service;
};
ChannelServiceProcess* VideoServing::service = nullptr;

TEST_F(VideoServing, EveryVideoAddressOfTheFeedsIsAnHlsStreamWithTwoSecondSegments)
{
    const auto dictionary = getJson(*service, kPhoneDictionaryPath);
    const auto feed = getJson(*service, at(dictionary, "dictionary.videoFeed.url").asString());
    const auto& videos = feed["videos"].asArray();
    // Without this check an empty feed would skip the loop's checks.
    ASSERT_FALSE(videos.empty());
    std::set<std::string> checkedClips;
    for (const auto& video : videos) {
        const std::string url = video["videoUrl"].asString();
        const auto master = get(*service, url);
        // ASSERT, not EXPECT, because the next lines dereference the answer.
        ASSERT_TRUE(master && master->status == 200) << url;
        EXPECT_EQ(master->get_header_value("Content-Type"), "application/vnd.apple.mpegurl");
        EXPECT_NE(master->body.find("#EXT-X-STREAM-INF"), std::string::npos) << url;
        const auto& clip = demo_videos::demoClipForVideo(video["id"].asInteger());
        // Videos may share a clip. The master playlist is checked for each video, but the variant,
        // segments and subtitles only the first time a clip's name is inserted.
        if (!checkedClips.insert(clip.name).second) continue;
        // One variant per clip; its segments are all there and last 2 s except the last.
        const auto variant = get(*service, folderOf(url) + namedFiles(master->body).at(0));
        ASSERT_TRUE(variant && variant->status == 200);
        EXPECT_NE(variant->body.find("#EXT-X-ENDLIST"), std::string::npos);
        EXPECT_NE(variant->body.find("#EXT-X-TARGETDURATION:2"), std::string::npos);
        for (const auto& segment : namedFiles(variant->body)) {
            const auto answer = get(*service, folderOf(url) + segment);
            ASSERT_TRUE(answer && answer->status == 200) << segment;
            EXPECT_EQ(answer->get_header_value("Content-Type"), "video/mp2t");
            // 0x47 fits a signed char, so the comparison holds whether char is signed or not.
            EXPECT_EQ(answer->body[0], 0x47) << "an MPEG-TS packet starts with the sync byte";
        }
        for (const auto& track : clip.subtitles) {
            EXPECT_NE(master->body.find("LANGUAGE=\"" + track.language + "\""), std::string::npos);
            const auto vtt = get(*service, folderOf(url) + "subtitles_" + track.language + ".vtt");
            ASSERT_TRUE(vtt && vtt->status == 200);
            // Searching backwards from position 0 can match only at the start, so this is a
            // starts-with test.
            EXPECT_EQ(vtt->body.rfind("WEBVTT", 0), 0u);
            EXPECT_NE(vtt->body.find(track.cues.front().text), std::string::npos);
        }
    }
    EXPECT_GE(checkedClips.size(), 2u);
}

TEST_F(VideoServing, PackageMoviesAreServedAsMp4)
{
    const auto blank = get(*service, std::string("/videos/package/") + demo_videos::kBlankClipFile);
    ASSERT_TRUE(blank && blank->status == 200);
    EXPECT_EQ(blank->get_header_value("Content-Type"), "video/mp4");
    // An MP4 file opens with a box: four bytes of size, then four of type, hence the offset of 4.
    EXPECT_EQ(blank->body.substr(4, 4), "ftyp");
    for (const auto& interstitial : interstitial_movies::defaultInterstitialMovies()) {
        const auto movie = get(*service, std::string("/videos/package/") + interstitial_movies::kFolder + "/" +
                                             interstitial.fileName());
        ASSERT_TRUE(movie && movie->status == 200) << interstitial.fileName();
        EXPECT_EQ(movie->body.substr(4, 4), "ftyp") << interstitial.fileName();
    }
}

TEST_F(VideoServing, UnknownVideosAndPathsOutsideTheLibraryAreNotFound)
{
    for (const char* path : {"/videos/999999999/master.m3u8", "/videos/100000/../../stamp", "/videos/100000/stamp",
                             "/videos/clips/nowhere/master.m3u8", "/videos/package/../stamp",
                             "/videos/clips/radio-tone/missing.ts"}) {
        const auto answer = get(*service, path);
        // A dropped connection fails here; only a real answer can count as not found.
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 404) << path;
    }
}

}  // namespace
}  // namespace channel_service
