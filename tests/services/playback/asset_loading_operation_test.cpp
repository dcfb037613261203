/*
 * Runs asset loading operations against a simulated media backend and checks which of their two
 * blocks were called. The fixture installs that backend globally, and the blocks append to
 * `loaded` or `failures`, which the tests read after moving virtual time forward. Most tests go
 * through a queue and `settle`; the last one starts its operations directly and answers the held
 * loads by hand, to place a cancel between an asset's answer and the check that follows.
 */
#include <gtest/gtest.h>

#include "services/playback/asset_loading_operation.h"
#include "platform/foundation/operation_queue.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/media/simulated_backend.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/playback/engine_fixture.h"

namespace ovl {
namespace {

class AssetLoadingOperationTest : public ::testing::Test {
protected:
    AssetLoadingOperationTest()
    {
        media::setMediaBackend(backend);
        // One operation at a time: failures then arrive in the order the operations were added,
        // and a second operation stays queued while the first one loads.
        queue.setMaxConcurrentOperationCount(1);
    }
    ~AssetLoadingOperationTest() override
    {
        // The blocks capture the fixture, so outstanding operations are cancelled before the
        // backend is taken away and the members are destroyed.
        queue.cancelAllOperations();
        media::setMediaBackend(nullptr);
    }
    std::shared_ptr<GVNAVAssetLoadingOperation> operation(const std::string& url)
    {
        return std::make_shared<GVNAVAssetLoadingOperation>(
            url, GVNAVAssetLoadingOperation::assetKeysRequiredForPlayback(),
            [this](const std::shared_ptr<media::Asset>& asset) {
                EXPECT_TRUE(foundation::RunLoop::isMainThread());
                loaded.push_back(asset->url());
            },
            [this](const foundation::Error& error) {
                EXPECT_TRUE(foundation::RunLoop::isMainThread());
                failures.push_back(error);
            });
    }
    // Lets the queue's worker hand the start to the main loop, until the
    // queue is empty, then runs what the last operation handed back.
    void settle()
    {
        ASSERT_TRUE(bounded::advanceUntil(time, [&] { return queue.operationCount() == 0; }));
        time.advance(0.05);
    }

    // Declared ahead of the queue, so virtual time is in force before the queue is built and until
    // after it is destroyed.
    foundation::ScopedVirtualTime time;
    std::shared_ptr<test::TestBackend> backend = std::make_shared<test::TestBackend>();
    foundation::OperationQueue queue;
    std::vector<std::string> loaded;
    std::vector<foundation::Error> failures;
};

TEST_F(AssetLoadingOperationTest, KeysAndAPlayableAssetFromAWorker)
{
    EXPECT_EQ(GVNAVAssetLoadingOperation::assetKeysRequiredForPlayback(),
              (std::vector<std::string>{"playable", "hasProtectedContent"}));
    backend->simulated.addAsset("sim://lighthouse", {});
    queue.addOperation(operation("sim://lighthouse"));
    settle();
    EXPECT_EQ(loaded, std::vector<std::string>{"sim://lighthouse"});
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST_F(AssetLoadingOperationTest, FailedChecks)
{
    media::SimulatedManifest locked;
    locked.hasProtectedContent = true;
    backend->simulated.addAsset("sim://locked", locked);
    media::SimulatedManifest broken;
    broken.loadFails = true;
    backend->simulated.addAsset("sim://broken", broken);
    queue.addOperation(operation("sim://locked"));
    queue.addOperation(operation("sim://broken"));
    settle();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].domain(), kGVNAVAssetLoadingOperationErrorDomain);
    EXPECT_EQ(failures[0].code(), 2);
    EXPECT_EQ(failures[0].localizedDescription(), "Asset has protected content: sim://locked");
    // A failed key load reports that the asset does not play, not the platform's error.
    EXPECT_EQ(failures[1].code(), 1);
    EXPECT_EQ(failures[1].localizedDescription(), "Asset isn't playable: sim://broken");
    EXPECT_TRUE(loaded.empty());
}

TEST_F(AssetLoadingOperationTest, CancelledOperationsCallNeitherBlockAndLeaveTheQueue)
{
    media::SimulatedManifest slow;
    // The load would answer at 5 s. The test cancels after 1 s and later advances 10 s more, so a
    // load that was still alive would have reported by the end.
    slow.loadsAfter = 5;
    backend->simulated.addAsset("sim://slow", slow);
    backend->simulated.addAsset("sim://never", {});
    auto loading = operation("sim://slow");
    auto waiting = operation("sim://never");
    queue.addOperation(loading);
    queue.addOperation(waiting);
    // The first operation must be running before the cancels, so that one is cancelled during its
    // load and the other while still queued.
    ASSERT_TRUE(bounded::waitUntil([&] { return loading->isExecuting(); }));
    time.advance(1);
    // The queued operation goes first: cancelling the running one frees the single slot, and the
    // other could then start.
    waiting->cancelLoad();
    loading->cancelLoad();
    EXPECT_TRUE(loading->isFinished());
    settle();
    time.advance(10);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(queue.operationCount(), 0u);
}

}  // namespace
}  // namespace ovl

namespace ovl {
namespace {

TEST_F(AssetLoadingOperationTest, ACancelAfterTheAssetAnsweredStillReportsAFailedCheck)
{
    backend->heldURLs = {"sim://dark", "sim://bright"};
    auto failing = operation("sim://dark");
    auto passing = operation("sim://bright");
    // Started without the queue, so both loads are held when the lines below answer them and no
    // main loop pass comes in between.
    failing->start();
    passing->start();
    // The assets answer; their checks wait for the main loop's next pass.
    media::AssetLoadResult unplayable;
    unplayable.error = media::mediaError(media::kMediaErrorFileFormatNotRecognized, "Cannot Open");
    backend->heldLoads["sim://dark"](unplayable);
    media::AssetLoadResult playable;
    playable.description = media::AssetDescription{};
    playable.description->playable = true;
    backend->heldLoads["sim://bright"](playable);
    failing->cancelLoad();
    passing->cancelLoad();
    time.advance(1);
    // Both operations were cancelled at the same point, yet their outcomes differ: the failed
    // check is still reported, with the code for an asset that isn't playable, while the
    // successful load stays silent.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].code(), 1);
    EXPECT_TRUE(loaded.empty());
}

}  // namespace
}  // namespace ovl
