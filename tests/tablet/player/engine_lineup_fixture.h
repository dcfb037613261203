/*
 * Sets up a real playback manager over a simulated media back-end, so tests can play a lineup in
 * virtual time. When the engine asks its datasource for entries, the fixture takes them from the
 * lineup and registers an asset under each entry's URL before returning them. Tests fill lineup
 * and manifests before the engine asks, then advance the clock.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/media/external_output.h"
#include "platform/media/simulated_backend.h"
#include "services/playback/queue_player_tools.h"
#include "services/playback/video_playback_manager.h"
#include "tests/services/data/data_test_environment.h"
#include "tests/tablet/player/lineup_fixture.h"

// The shared engine's kind on the simulated back-end, playing a lineup whose
// videos last 2 s each unless the test gives a video a manifest of its own;
// native interstitials end at once.
class EngineLineupTest : public ::testing::Test {
protected:
    EngineLineupTest()
    {
        // The back-end and the external output are process-wide, so they are set before the engine
        // is made and reset after it is gone.
        media::setMediaBackend(backend);
        media::ExternalOutput::shared().reset();
        ovl::ovl_setSystemVersion("10.0");
        engine = ovl::OVLVideoPlaybackManager::make();
        datasource->orderedPlaybackEntries = [this] {
            auto entries = lineup.playbackEntries();
            for (const auto& entry : entries) {
                media::SimulatedManifest manifest;
                manifest.duration = 2;
                // Looked up by video identifier on every request, so an entry added to manifests
                // later counts from the next request on.
                if (auto special = manifests.find(entry->videoIdentifier); special != manifests.end())
                    manifest = special->second;
                backend->addAsset(entry->contentURL->absoluteString(), manifest);
            }
            return entries;
        };
        // Calls the completion straight away, as the engine is told through it that the
        // interstitial is over.
        delegate->presentNativeInterstitial = [](ovl::OVLVideoPlaybackManager&, bool, const ovl::OVLPlaybackEntryRef&,
                                                 const ovl::OVLInterstitialAttributesRef&,
                                                 std::function<void()> completion) { completion(); };
        engine->setDatasource(datasource);
        engine->setDelegate(delegate);
    }
    ~EngineLineupTest() override
    {
        // The queue is unloaded while the back-end is still installed, and the engine is released
        // before the back-end is taken away.
        engine->unloadEnqueuedData();
        engine.reset();
        media::ExternalOutput::shared().reset();
        media::setMediaBackend(nullptr);
    }

    std::int64_t currentIdentifier() const
    {
        // Zero stands for no current entry, so tests should not give a video the identifier 0.
        return engine->currentPlaybackEntry() ? engine->currentPlaybackEntry()->videoIdentifier : 0;
    }

    // The environment and the clock come first, so they are ready before the engine and outlast
    // the other members.
    ovl::test::DataTestEnvironment environment;
    foundation::ScopedVirtualTime clock;
    std::shared_ptr<media::SimulatedBackend> backend = std::make_shared<media::SimulatedBackend>();
    std::shared_ptr<ovl::OVLVideoPlaybackManager> engine;
    std::shared_ptr<ovl::OVLVideoPlaybackManagerDatasource> datasource =
        std::make_shared<ovl::OVLVideoPlaybackManagerDatasource>();
    std::shared_ptr<ovl::OVLVideoPlaybackManagerDelegate> delegate = std::make_shared<ovl::OVLVideoPlaybackManagerDelegate>();
    LineupFixture fixture;
    // Starts empty; a test puts its own lineup here, and the datasource reads it at the time of
    // each request.
    OVL::PlayerLineup lineup{{}};
    std::map<std::int64_t, media::SimulatedManifest> manifests;
};
