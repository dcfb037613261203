#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/media/external_output.h"
#include "platform/media/simulated_backend.h"
#include "services/playback/queue_player_tools.h"
#include "tablet/player/lineup_navigation.h"
#include "tests/services/data/data_test_environment.h"
#include "tests/tablet/player/lineup_fixture.h"

namespace {

using OVL::EndOfVideo;

// The shared engine's kind on the simulated back-end, playing a lineup whose
// videos last 2 s each; native interstitials end at once; the outcome of
// every video's end is noted.
class LineupNavigationTest : public ::testing::Test {
protected:
    LineupNavigationTest()
    {
        media::setMediaBackend(backend);
        media::ExternalOutput::shared().reset();
        ovl::ovl_setSystemVersion("10.0");
        engine = ovl::OVLVideoPlaybackManager::make();
        datasource->orderedPlaybackEntries = [this] {
            auto entries = lineup.playbackEntries();
            for (const auto& entry : entries) {
                media::SimulatedManifest manifest;
                manifest.duration = 2;
                backend->addAsset(entry->contentURL->absoluteString(), manifest);
            }
            return entries;
        };
        delegate->presentNativeInterstitial = [](ovl::OVLVideoPlaybackManager&, bool, const ovl::OVLPlaybackEntryRef&,
                                                 const ovl::OVLInterstitialAttributesRef&,
                                                 std::function<void()> completion) { completion(); };
        delegate->didFinishVideo = [this](ovl::OVLVideoPlaybackManager& playing, const ovl::OVLPlaybackEntryRef&) {
            endings.push_back(OVL::endOfVideo(playing));
        };
        engine->setDatasource(datasource);
        engine->setDelegate(delegate);
    }
    ~LineupNavigationTest() override
    {
        engine->unloadEnqueuedData();
        engine.reset();
        media::ExternalOutput::shared().reset();
        media::setMediaBackend(nullptr);
    }

    std::int64_t currentIdentifier() const
    {
        return engine->currentPlaybackEntry() ? engine->currentPlaybackEntry()->videoIdentifier : 0;
    }

    ovl::test::DataTestEnvironment environment;
    foundation::ScopedVirtualTime clock;
    std::shared_ptr<media::SimulatedBackend> backend = std::make_shared<media::SimulatedBackend>();
    std::shared_ptr<ovl::OVLVideoPlaybackManager> engine;
    std::shared_ptr<ovl::OVLVideoPlaybackManagerDatasource> datasource =
        std::make_shared<ovl::OVLVideoPlaybackManagerDatasource>();
    std::shared_ptr<ovl::OVLVideoPlaybackManagerDelegate> delegate = std::make_shared<ovl::OVLVideoPlaybackManagerDelegate>();
    LineupFixture fixture;
    OVL::PlayerLineup lineup{{}};
    std::vector<EndOfVideo> endings;
};

TEST_F(LineupNavigationTest, StartsAtTheFourthOfFiveEntriesForGroupOneVideoZero)
{
    lineup = fixture.threeAndTwo();
    OVL::startLineup(*engine, lineup, {1, 0});
    ASSERT_EQ(engine->orderedPlaybackEntries().size(), 5u);
    EXPECT_EQ(engine->pendingPlaybackEntry(), engine->orderedPlaybackEntries()[3]);
    clock.advance(0.5);
    EXPECT_EQ(currentIdentifier(), 21);
}

TEST_F(LineupNavigationTest, AStartOutsideTheLineupStartsNothing)
{
    lineup = fixture.threeAndTwo();
    for (OVL::LineupIndex start : std::vector<OVL::LineupIndex>{{2, 0}, {0, 3}, {-1, 0}}) {
        OVL::startLineup(*engine, lineup, start);
        clock.advance(0.5);
        EXPECT_EQ(engine->pendingPlaybackEntry(), nullptr);
        EXPECT_EQ(engine->currentPlaybackEntry(), nullptr);
        EXPECT_EQ(engine->orderedPlaybackEntries().size(), 5u);
    }
}

TEST_F(LineupNavigationTest, ThumbnailMovesToTheFirstEntryOfItsVideo)
{
    Video* shared = fixture.video(5, "Bridges Over the Vell");
    lineup = OVL::PlayerLineup({LineupFixture::group({fixture.video(4, "Winter Ferry"), shared}),
                                LineupFixture::group({shared})});
    OVL::startLineup(*engine, lineup, {0, 0});
    clock.advance(0.5);
    EXPECT_TRUE(OVL::moveEngineToVideoAt(*engine, lineup, {1, 0}));
    clock.advance(0.5);
    EXPECT_EQ(engine->currentPlaybackEntry(), engine->orderedPlaybackEntries()[1]);
    EXPECT_FALSE(OVL::moveEngineToVideoAt(*engine, lineup, {1, 1}));
}

TEST_F(LineupNavigationTest, TheEndOfAMultiVideoLineupLeavesAndAOneVideoLineupStays)
{
    lineup = OVL::PlayerLineup({LineupFixture::group({fixture.video(31, "Lanterns of Keld")}),
                                LineupFixture::group({fixture.video(32, "The Glassblowers' Street")})});
    OVL::startLineup(*engine, lineup, {0, 0});
    clock.advance(10);
    EXPECT_EQ(endings, (std::vector<EndOfVideo>{EndOfVideo::EngineContinues, EndOfVideo::LeavePlayer}));

    endings.clear();
    lineup = OVL::PlayerLineup({LineupFixture::group({fixture.video(41, "A Single Crossing")})});
    OVL::startLineup(*engine, lineup, {0, 0});
    clock.advance(10);
    EXPECT_EQ(endings, (std::vector<EndOfVideo>{EndOfVideo::StayOpen}));
}

}  // namespace
