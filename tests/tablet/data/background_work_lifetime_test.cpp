/*
 * Checks what becomes of a background request when its owner is destroyed before the answer comes:
 * the completion must not run. The tests share one pattern: start a request, wait until the held
 * server has it, note the length of the main queue, destroy the owner or keep it, open the gate
 * and run the block that comes back. The test with a live schedule is the counterpart, showing
 * that the same route does deliver.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "tablet/data/globals.h"
#include "tablet/data/schedule.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/tablet/data/catalogue_fixture.h"
#include "tests/tablet/data/fake_records.h"
#include "tests/tablet/data/main_thread_clock.h"

namespace {

// The time 2030 is what the live test expects as 8:30pm, and show id 1 is the record the airing
// must resolve to.
constexpr const char* kAirings =
    R"({"airingList":{"airing":[{"dateTime":{"date":"202603252030"},"minutes":30,"show":{"id":1}}]}})";
constexpr const char* kGallery = R"({"image":[{"url":"https://img.example/g/p1.jpg","caption":"Coral","width":1024}]})";

// A service whose answers wait until the test opens the gate, so that the
// owner of a request can be destroyed while the request is under way.
class HeldService {
public:
    HeldService()
    {
        server_.server().Get(R"(/(airings|assets))", [this](const httplib::Request& request, httplib::Response& response) {
            // Counted before the wait, so a test can see that the request is under way while its
            // answer is held. Handlers run off the test's thread, hence the atomic.
            ++arrived_;
            // Bounded, so a gate left shut delays the answer instead of blocking the handler for
            // good.
            gate_.wait_for(std::chrono::duration<double>(bounded::kRealTimeLimitSeconds));
            response.set_content(request.matches[1] == "airings" ? kAirings : kGallery, "application/json");
        });
        server_.start();
    }
    // Opens the gate before the members go, so the server does not shut down with handlers still
    // waiting.
    ~HeldService() { open(); }

    std::string url(const std::string& path) const { return server_.url(path); }
    // Waits (bounded::waitUntil) until `count` requests arrived.
    bool awaitRequests(int count)
    {
        return bounded::waitUntil([&] { return arrived_ >= count; });
    }
    void open()
    {
        // A promise can be set just once and throws on a second try. The exchange lets a test open
        // the gate and the destructor call this again.
        if (!opened_.exchange(true)) release_.set_value();
    }

private:
    // The order of the members matters: the future is taken from the promise during
    // initialization, and the server comes last so that it is destroyed before the things its
    // handlers use.
    std::promise<void> release_;
    std::shared_future<void> gate_ = release_.get_future().share();
    std::atomic<bool> opened_{false};
    std::atomic<int> arrived_{0};
    net::testing::LoopbackServer server_;
};

// Runs the main queue until a block arrives after the baseline (the
// request's hand-back), within the bounded wait, then runs it.
void runTheHandBack(std::size_t baseline)
{
    auto& loop = foundation::RunLoop::main();
    // The result is not needed here, because the check below reports a wait that ran out.
    bounded::waitUntil([&] { return loop.pendingCount() > baseline; });
    ASSERT_GT(loop.pendingCount(), baseline) << "the request never handed back to the main queue";
    loop.advance(0);
}

// Records that count the lookups made in them, and outlive the schedule.
class CountingRecords : public FakeRecords {
public:
    Show* showForId(int id) override
    {
        ++lookups;
        return FakeRecords::showForId(id);
    }
    int lookups = 0;
};

class BackgroundWorkLifetimeTest : public ::testing::Test {
protected:
    MainThreadClock mainThread;
    HeldService service;
};

TEST_F(BackgroundWorkLifetimeTest, AiringsRequestedByAScheduleThatIsGoneReachNeitherItNorItsCompletion)
{
    CountingRecords records;
    Show* show = records.addShow(1, "Reef Nights");
    auto schedule = std::make_unique<OVL::Data::Schedule>(service.url("/airings"), records);
    bool completed = false;
    schedule->requestNextAiringsForShow(*show, [&](std::vector<OVL::Data::Airing>) { completed = true; });
    ASSERT_TRUE(service.awaitRequests(1));

    // Taken while the answer is still held, so the hand-back cannot be in the count already.
    const std::size_t baseline = foundation::RunLoop::main().pendingCount();
    schedule.reset();
    service.open();
    runTheHandBack(baseline);

    EXPECT_EQ(records.lookups, 0) << "the airing was resolved through the destroyed schedule";
    EXPECT_FALSE(completed);
}

TEST_F(BackgroundWorkLifetimeTest, AiringsOfALiveScheduleArriveResolvedOnTheMainQueue)
{
    CountingRecords records;
    Show* show = records.addShow(1, "Reef Nights");
    OVL::Data::Schedule schedule(service.url("/airings"), records);
    // Stays empty until the completion runs, which tells a missing call from a call with no
    // airings.
    std::optional<std::vector<OVL::Data::Airing>> airings;
    schedule.requestNextAiringsForShow(*show, [&](std::vector<OVL::Data::Airing> found) { airings = std::move(found); });
    ASSERT_TRUE(service.awaitRequests(1));
    const std::size_t baseline = foundation::RunLoop::main().pendingCount();
    service.open();
    runTheHandBack(baseline);

    ASSERT_TRUE(airings.has_value());
    ASSERT_EQ(airings->size(), 1u);
    // Compares pointers: the airing must refer to the very record that was added.
    EXPECT_EQ(airings->front().show, show);
    EXPECT_EQ(airings->front().timeText, "8:30pm");
}

TEST_F(BackgroundWorkLifetimeTest, AGalleryRequestedByAStoreThatIsGoneNeverReachesItsCompletion)
{
    CatalogueFixture catalogue;
    catalogue.show(7, "Reef", catalogue.category("Nature"));
    catalogue.load();
    // Runs what the load left on the main queue, so that it is not mixed up with the hand-back.
    mainThread.runMainQueue();
    lm::Dictionary feedMap;
    // Sends the gallery request to the held service.
    feedMap.set(OVL::assetListFeed, service.url("/assets"));
    catalogue.store->setFeedMap(std::make_unique<lm::Dictionary>(feedMap));

    bool completed = false;
    catalogue.store->requestGalleryForShow(catalogue.store->showForId(7), [&](OVL::Data::ShowGallery) { completed = true; });
    ASSERT_TRUE(service.awaitRequests(1));
    const std::size_t baseline = foundation::RunLoop::main().pendingCount();
    catalogue.store.reset();
    service.open();
    // The gallery asks for its thumbnail after the pictures.
    ASSERT_TRUE(service.awaitRequests(2));
    // The baseline dates from before the gate opened, so a hand-back that came during the wait
    // above still counts.
    runTheHandBack(baseline);

    EXPECT_FALSE(completed) << "a gallery of a destroyed store reached its completion";
}

}  // namespace
