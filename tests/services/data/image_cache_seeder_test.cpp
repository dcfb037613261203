/*
 * Checks that the seeder fills the shared image cache, using pictures served by a channel service
 * process. A request for a cached picture is answered from the cache inside the enqueue call; any
 * other goes through the operation queue and reports later on the main run loop, which is why the
 * tests spin that loop. The cache is shared by the whole process, so the fixture empties it before
 * and after each test.
 */
#include "services/data/image_cache_seeder.h"

#include <gtest/gtest.h>

#include "platform/foundation/run_loop.h"
#include "platform/net/image_cache.h"
#include "platform/net/url_error.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tools/channel-service/catalogue.h"
#include "tools/channel-service/channel_service_process.h"

namespace ovl {
namespace {

using bounded::runMainLoopUntil;

// The image paths the service was asked for, in order.
std::vector<std::string> imageRequests(const channel_service::ChannelServiceProcess& service)
{
    std::vector<std::string> paths;
    const foundation::Value log = service.controlQuery("/_control/requests");
    for (const auto& request : log["requests"].asArray())
        if (request["path"].asString().rfind("/images/", 0) == 0) paths.push_back(request["path"].asString());
    return paths;
}

class ImageCacheSeederTest : public ::testing::Test {
protected:
    ImageCacheSeederTest() { net::ImageCache::shared().removeAllImages(); }
    ~ImageCacheSeederTest() override
    {
        // Cancelling isn't immediate, so the queue is drained before the cache is emptied. A
        // download ending later could otherwise put a picture into the next test's cache.
        seeder.cancelAllOperations();
        runMainLoopUntil([&] { return seeder.requestOperationManager().operationQueue().operationCount() == 0; });
        net::ImageCache::shared().removeAllImages();
    }

    // Pictures of the demo catalogue, each at its own size so that every
    // test names a different URL.
    foundation::Url imageURL(int side) const
    {
        return *foundation::Url::parse(service.baseURL() + imagePath(side));
    }
    static std::string imagePath(int side)
    {
        // Generated once and kept, since only the slug is needed. With side 140 the path ends in
        // "_01_140x140.jpg".
        static const std::string slug = channel_service::generateCatalogue({}).videos.at(53).slug;
        return "/images/videos/" + slug + "_01_" + std::to_string(side) + "x" + std::to_string(side) + ".jpg";
    }

    // Counts instead of flags, so a handler called twice, or both handlers called for one request,
    // can be noticed.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        net::ImageRef image;
        std::optional<foundation::Error> error;
    };
    // The handlers keep a reference to the outcome, so it must live until the request has ended.
    void enqueue(const foundation::Url& url, Outcome& outcome, double timeout = 10.0)
    {
        seeder.enqueueRequestWithImageURL(
            url, timeout,
            [&outcome](const net::ImageRef& image) {
                ++outcome.successes;
                outcome.image = image;
            },
            [&outcome](const foundation::Error& error) {
                ++outcome.failures;
                outcome.error = error;
            });
    }

    // Declared before the seeder, so the service is still running while the seeder is destroyed.
    channel_service::ChannelServiceProcess service;
    OVLImageCacheSeeder seeder;
};

TEST_F(ImageCacheSeederTest, ACachedPictureAnswersAtOnceWithoutARequest)
{
    Outcome first;
    enqueue(imageURL(140), first);
    EXPECT_EQ(first.successes, 0);  // downloads first
    ASSERT_TRUE(runMainLoopUntil([&] { return first.successes + first.failures > 0; }));
    ASSERT_TRUE(first.image) << (first.error ? first.error->description() : "");
    EXPECT_EQ(first.image->width(), 140);
    EXPECT_EQ(net::ImageCache::shared().cachedImageForURL(imageURL(140).absoluteString()), first.image);
    service.control(foundation::Dictionary{{"action", "clearRequests"}});

    Outcome second;
    enqueue(imageURL(140), second);
    // Checked without spinning the run loop, so the success handler must have run inside enqueue.
    EXPECT_EQ(second.successes, 1);  // before enqueue returned
    EXPECT_EQ(second.image, first.image);
    EXPECT_TRUE(imageRequests(service).empty());
}

TEST_F(ImageCacheSeederTest, ThePreloadAsksForAnImage)
{
    Outcome outcome;
    enqueue(imageURL(57), outcome);
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome.successes + outcome.failures > 0; }));
    std::vector<std::string> accepted;
    const foundation::Value log = service.controlQuery("/_control/requests");
    for (const auto& request : log["requests"].asArray())
        if (request["path"].asString() == imagePath(57)) accepted.push_back(request["accept"].asString());
    EXPECT_EQ(accepted, std::vector<std::string>{"image/*"});
}

TEST_F(ImageCacheSeederTest, EveryEnqueuedURLIsDownloadedInOrder)
{
    // With one operation at a time the service sees the requests in the order they were enqueued.
    seeder.requestOperationManager().operationQueue().setMaxConcurrentOperationCount(1);
    seeder.enqueueRequestsWithImageURLs({});
    // Picture 41 is listed twice before either download has filled the cache, so both entries go
    // out: three requests, not two.
    seeder.enqueueRequestsWithImageURLs({imageURL(41), imageURL(42), imageURL(41)});
    ASSERT_TRUE(runMainLoopUntil(
        [&] { return seeder.requestOperationManager().operationQueue().operationCount() == 0; }));
    EXPECT_EQ(imageRequests(service), (std::vector<std::string>{imagePath(41), imagePath(42), imagePath(41)}));
    EXPECT_TRUE(net::ImageCache::shared().cachedImageForURL(imageURL(42).absoluteString()));
}

TEST_F(ImageCacheSeederTest, CancelAllStopsThePreloadsAndLaterOnesStillRun)
{
    // Held requests get no answer, so both preloads are still unfinished when they are cancelled.
    service.control(foundation::Dictionary{{"action", "setFault"}, {"path", "*"}, {"hold", true}});
    Outcome slow, queued;
    enqueue(imageURL(50), slow);
    enqueue(imageURL(51), queued);
    seeder.cancelAllOperations();
    // Cancelled preloads report through the failure handler, the running one as well as any still
    // waiting.
    ASSERT_TRUE(runMainLoopUntil([&] { return slow.failures + queued.failures == 2; }));
    EXPECT_TRUE(net::isURLError(*slow.error, net::URLErrorCode::Cancelled));
    EXPECT_FALSE(net::ImageCache::shared().cachedImageForURL(imageURL(50).absoluteString()));

    service.control(foundation::Dictionary{{"action", "clearFaults"}});
    Outcome later;
    enqueue(imageURL(52), later);
    ASSERT_TRUE(runMainLoopUntil([&] { return later.successes + later.failures > 0; }));
    EXPECT_TRUE(later.image);
    // Checked only after a later download has finished, which gives a late success of the
    // cancelled ones time to show.
    EXPECT_EQ(slow.successes + queued.successes, 0);
}

TEST_F(ImageCacheSeederTest, AFailedPreloadCachesNothingAndIsDownloadedAgainLater)
{
    // The fault applies once, so the first request is dropped and the next one gets its picture.
    service.control(foundation::Dictionary{{"action", "setFault"}, {"path", "*"}, {"drop", true}, {"times", 1}});
    Outcome failed;
    enqueue(imageURL(60), failed);
    ASSERT_TRUE(runMainLoopUntil([&] { return failed.successes + failed.failures > 0; }));
    EXPECT_EQ(failed.failures, 1);
    EXPECT_FALSE(net::ImageCache::shared().cachedImageForURL(imageURL(60).absoluteString()));

    Outcome again;
    enqueue(imageURL(60), again);
    ASSERT_TRUE(runMainLoopUntil([&] { return again.successes + again.failures > 0; }));
    EXPECT_TRUE(again.image);
    // Exactly two requests: the dropped one was not retried by itself, and the second enqueue did
    // not find a cached result.
    EXPECT_EQ(imageRequests(service).size(), 2u);
}

TEST_F(ImageCacheSeederTest, ATimeoutFailsThePreload)
{
    service.control(foundation::Dictionary{{"action", "setFault"}, {"path", "*"}, {"hold", true}});
    Outcome late;
    // The service never answers a held request, so only the half-second limit can end this one.
    enqueue(imageURL(70), late, 0.5);
    ASSERT_TRUE(runMainLoopUntil([&] { return late.successes + late.failures > 0; }));
    ASSERT_TRUE(late.error);
    EXPECT_TRUE(net::isURLError(*late.error, net::URLErrorCode::TimedOut)) << late.error->description();
}

}  // namespace
}  // namespace ovl
