/*
 * Plays three queued videos from a running channel service and checks the exact sequence of
 * delegate calls. The movies folder, the service, the media back-end and the external route are
 * all set up before the engine is made. The delegate's handlers append text lines to one local
 * list, which both ends the wait on the main run loop and is compared with the expected sequence
 * afterwards. The handlers and the data source hold references to the test's locals, so the engine
 * is unloaded and released before those go away.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "services/playback/video_playback_manager.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/external_output.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/data/data_test_environment.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/demo-videos/demo_clips.h"
#include "tools/interstitial-movies/default_interstitial_movies.h"

namespace ovl::test {
namespace {

// Catalogue videos that play the ten-second clip of the demo service.
std::vector<std::int64_t> workshopVideoIdentifiers()
{
    std::vector<std::int64_t> identifiers;
    // Looks at ten identifiers at most, 100000 to 100009, and stops at the third match. It can
    // return fewer than three, which the caller has to check.
    for (std::int64_t id = 100000; id < 100010 && identifiers.size() < 3; ++id)
        if (demo_videos::demoClipForVideo(id).name == "workshop-hour") identifiers.push_back(id);
    return identifiers;
}

// Three HLS videos of the demo service, each with its category's shipped
// interstitial movie in front (external playback is on), play through on
// the real clock with the FFmpeg back-end.
TEST(DemoServicePlaybackTest, AQueueOfThreeVideosWithTheirDefaultInterstitialsPlaysThrough)
{
    DataTestEnvironment environment;
    // OVL_BIN_DIR must be set, because getenv returns null otherwise and a path cannot be built
    // from null.
    const std::filesystem::path movies =
        std::filesystem::path(std::getenv("OVL_BIN_DIR")) / ".." / "demo-videos" / "package" /
        interstitial_movies::kFolder;
    // Stops the test before the link is made, since canonical throws for a folder that does not
    // exist.
    ASSERT_TRUE(std::filesystem::exists(movies / "history.mp4")) << movies;
    // The canonical path is absolute and has no "..", so the link resolves wherever the resource
    // directory lies.
    std::filesystem::create_directory_symlink(std::filesystem::canonical(movies),
                                              ui::resourceDirectory() / interstitial_movies::kFolder);
    channel_service::ChannelServiceProcess service;
    // Null removes a back-end that an earlier test installed, so no simulated one takes part here.
    media::setMediaBackend(nullptr);
    media::ExternalOutput::shared().reset();
    media::ExternalOutput::shared().setRouteName("Living Room Television");

    const auto identifiers = workshopVideoIdentifiers();
    // The loop below indexes identifiers 0 to 2, so a shorter list must end the test here.
    ASSERT_EQ(identifiers.size(), 3u);
    const std::vector<std::string> categories{"Sky & Space", "History", "Culture"};
    std::vector<OVLPlaybackEntryRef> entries;
    // The three entries share one clip address but differ in identifier and category, so the
    // recorded lines can still be told apart.
    for (std::size_t i = 0; i < 3; ++i)
        entries.push_back(OVLVideoPlaybackEntry::playbackEntry(
            // The clip itself: the catalogue videos last as long as their entries.
            identifiers[i], service.baseURL() + "/videos/clips/workshop-hour/master.m3u8",
            "The Workshop Hour, part " + std::to_string(i + 1), categories[i],
            foundation::Url::parse("https://www.orvandelyte.example/videos/workshop-hour/" +
                                   std::to_string(identifiers[i]))));

    auto engine = OVLVideoPlaybackManager::make();
    auto datasource = std::make_shared<OVLVideoPlaybackManagerDatasource>();
    // Captures the list by reference and returns a copy at each call, so the list has to outlive
    // the engine's use of the data source.
    datasource->orderedPlaybackEntries = [&] { return entries; };
    auto delegate = std::make_shared<OVLVideoPlaybackManagerDelegate>();
    std::vector<std::string> calls;
    std::vector<std::string> movieKinds;
    // The returned handler copies the pointer to the call's name, which is a string literal, and
    // refers to the shared list. A null entry is recorded as -1.
    auto note = [&](const char* call) {
        return [&calls, call](OVLVideoPlaybackManager&, const OVLPlaybackEntryRef& entry) {
            calls.push_back(std::string(call) + ":" + std::to_string(entry ? entry->videoIdentifier : -1));
        };
    };
    delegate->willBeginRenderedInterstitial = [&](OVLVideoPlaybackManager& playing, const OVLPlaybackEntryRef& entry) {
        note("willBeginInterstitial")(playing, entry);
        // The content type is read inside the callback, while the interstitial is expected to be
        // the player's current item. Later the queue will have moved on.
        movieKinds.push_back(asOVLPlayerItem(playing.player()->currentItem())->ovl_contentTypeString());
    };
    delegate->didFinishRenderedInterstitial = note("didFinishInterstitial");
    delegate->willBeginVideo = note("willBeginVideo");
    delegate->didFinishVideo = note("didFinishVideo");
    delegate->failedToFinishVideo = [&](OVLVideoPlaybackManager&, const OVLPlaybackEntryRef& entry,
                                        const std::optional<foundation::Error>& error) {
        // The line starts with "failed", the prefix that the wait below looks for.
        calls.push_back("failedVideo:" + std::to_string(entry->videoIdentifier) + " " +
                        (error ? error->description() : std::string()));
    };
    delegate->failedToFinishRenderedInterstitial = [&](OVLVideoPlaybackManager&, const OVLPlaybackEntryRef& entry,
                                                       const foundation::Error& error) {
        calls.push_back("failedInterstitial:" + std::to_string(entry->videoIdentifier) + " " + error.description());
    };
    engine->setDatasource(datasource);
    engine->setDelegate(delegate);
    ASSERT_TRUE(engine->player()->isExternalPlaybackActive());

    engine->reloadData();
    engine->moveToPlaybackEntry(entries[0]);
    const std::string last = "didFinishVideo:" + std::to_string(identifiers[2]);
    // Waits for the last video's finish or for a failure, so an error ends the test without using
    // up the time limit. The empty check comes first because back() needs an element, and rfind
    // with position 0 matches only at the start of the line.
    const bool ended = bounded::runMainLoopUntil(
        [&] { return !calls.empty() && (calls.back() == last || calls.back().rfind("failed", 0) == 0); });
    EXPECT_TRUE(ended);

    // Three identifiers with four calls each make twelve lines. A failure, a repeated call or a
    // changed order breaks the equality, even where the wait itself succeeded.
    std::vector<std::string> expected;
    for (auto id : identifiers)
        for (const char* call : {"willBeginInterstitial", "didFinishInterstitial", "willBeginVideo", "didFinishVideo"})
            expected.push_back(std::string(call) + ":" + std::to_string(id));
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(movieKinds, (std::vector<std::string>{"Default-Interstitial", "Default-Interstitial", "Default-Interstitial"}));

    // The engine goes first, then the shared output and the main run loop are reset, so that no
    // pending work reaches the locals captured above or the next test.
    engine->unloadEnqueuedData();
    engine.reset();
    media::ExternalOutput::shared().reset();
    foundation::RunLoop::main().reset();
}

}  // namespace
}  // namespace ovl::test
