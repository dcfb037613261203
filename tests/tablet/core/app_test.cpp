/*
 * Runs the application root object against a network probe and an installer that the tests
 * control. The fixture replaces two process-wide hooks, the reachability factory and the App's
 * worker table, before an App is built, and puts both back after the App is deleted. Mode messages
 * broadcast by the App are collected by a listener, so a test can check which modes were announced
 * and how often. Touch tests queue input, run a frame and then read the global touch flags. Probe
 * and installer results cross threads, so tests wait for them with a bounded wait.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "tablet/core/app.h"
#include "tablet/data/globals.h"
#include "tablet/core/intro_scene.h"
#include "tablet/core/reachability.h"
#include "tablet/core/touch_flags.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/tablet/core/tablet_scene_fixture.h"

namespace {

class ModeListener : public lm::Object {
public:
    ModeListener() { lm::MessageCenter::addSubscriber(OVL::introModeChangeMessage, this); }
    void messageHandler(const std::string&, const lm::Dictionary& dictionary, lm::Object*) override
    {
        modes.push_back(dictionary.getInt("mode"));
    }
    std::vector<int> modes;
};

// An installer that only counts and ends without a completion message, so
// the chain goes no further.
class CountingWorker : public lm::ThreadCenter::Worker {
public:
    explicit CountingWorker(std::atomic<int>& done) : done_(done) {}
    void workerFunc() override
    {
        // Clearing the notify target comes before the count, so a test that sees the count rise
        // knows that this worker has no one left to report to.
        setNotify(nullptr);
        ++done_;
    }

private:
    std::atomic<int>& done_;
};

// The root object under the test root, with an internet probe the test
// switches and a counting installer.
class AppTest : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        workInPackageResources();
        OVL::InternetReachability::reset();
        // The probe reads the flag each time it runs, so a test changes the network state by
        // setting online, without installing another factory.
        OVL::InternetReachability::factory() = [this] {
            return net::Reachability::withProbe([this] { return online.load(); });
        };
        OVL::App::workers().makeFileMover = [this]() -> lm::ThreadCenter::Worker* {
            ++installersStarted;
            return new CountingWorker(installersDone);
        };
    }
    void TearDown() override
    {
        // The App goes first, while the hooks it was built with are still in place. The hooks
        // capture this fixture, so they are replaced before the fixture itself is torn down. In a
        // test that never called makeApp the pointer is null and the delete does nothing.
        delete app;
        OVL::App::workers() = OVL::App::standardWorkers();
        OVL::InternetReachability::reset();
        OVL::InternetReachability::factory() = nullptr;
        TabletSceneTest::TearDown();
    }
    // Sets the answer, then waits until the shared reachability object reports it. The main queue
    // is run between checks so that work posted to it can proceed while the test is waiting. The
    // final ASSERT ends only this helper on failure, not the calling test.
    void probeAnswers(bool answer)
    {
        online = answer;
        const auto wanted = answer ? net::Reachability::Status::Reachable : net::Reachability::Status::NotReachable;
        bounded::waitUntil([&] { return OVL::InternetReachability::shared()->currentStatus() == wanted; }, [&] {
            runMainQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        ASSERT_EQ(OVL::InternetReachability::shared()->currentStatus(), wanted);
    }
    void makeApp() { app = root->addChild(new OVL::App()); }
    void touch(int type, float x, float y)
    {
        queueInput(type, x, y);
        frame();
    }

    // Atomic because the probe reads it away from the main thread while the test writes it.
    std::atomic<bool> online{false};
    std::atomic<int> installersDone{0};
    int installersStarted = 0;
    OVL::App* app = nullptr;
};

TEST_F(AppTest, OfflineItAsksEveryFrameAndStartsTheInstallerOnceTheNetworkAnswers)
{
    ModeListener listener;
    probeAnswers(false);
    makeApp();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(app->intro->getMode(), 4);
    EXPECT_GE(listener.modes.size(), 3u);
    // The number of 4s equals the number of messages, so no other mode was announced while
    // offline.
    EXPECT_EQ(std::count(listener.modes.begin(), listener.modes.end(), 4), int(listener.modes.size()));
    EXPECT_EQ(installersStarted, 0);

    // Drops the offline messages so that the counts below cover only what follows the network's
    // return.
    listener.modes.clear();
    probeAnswers(true);
    frame();
    ASSERT_TRUE(bounded::waitUntil([&] { return installersDone.load() > 0; }));
    // The extra frames give the App the chance to announce mode 0 or start an installer a second
    // time; the counts of 1 below show that it does not.
    for (int i = 0; i < 3; ++i) frame();
    // The offline frame before may still deliver its 4; then mode 0 once.
    EXPECT_EQ(std::count(listener.modes.begin(), listener.modes.end(), 0), 1);
    EXPECT_EQ(listener.modes.back(), 0);
    EXPECT_EQ(installersStarted, 1);
    EXPECT_EQ(app->intro->getMode(), 0);
}

TEST_F(AppTest, TheProbeRunsOffTheMainThreadAndFramesGoOnWhileItHasNoAnswer)
{
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> release{false};
    std::atomic<int> probesOnMain{0};
    // SetUp has already installed a factory, so the shared object is reset before this test puts
    // in its own blocking probe.
    OVL::InternetReachability::reset();
    OVL::InternetReachability::factory() = [&] {
        return net::Reachability::withProbe([&] {
            if (std::this_thread::get_id() == mainThread) ++probesOnMain;
            // Until the test releases it; frames that waited for it would get
            // its answer once the wait's limit is over, and the test fails.
            bounded::waitUntil([&] { return release.load(); });
            return true;
        });
    };
    ModeListener listener;
    makeApp();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(listener.modes.empty()) << "no answer yet is no missing network";
    EXPECT_EQ(installersStarted, 0);
    release = true;
    // This test's probe returns true without reading online, so the call serves here only to wait
    // until the released answer has arrived.
    probeAnswers(true);
    frame();
    frame();
    // The exact list shows that mode 4 was not sent at any time, not even during the frames
    // without an answer.
    EXPECT_EQ(listener.modes, std::vector<int>{0});
    EXPECT_EQ(probesOnMain.load(), 0);
    // The worker holds a reference to a counter in the fixture, so the test waits for it to finish
    // before the fixture goes away.
    EXPECT_TRUE(bounded::waitUntil([&] { return installersDone.load() > 0; }));
}

// The distance is measured from where the touch began. From x = 100, a move to 110 is exactly 10
// and stays a tap, 110.01 is over the limit, and the return to 100 has distance 0 but the flag
// stays false until the next touch begins.
TEST_F(AppTest, ATouchIsATapUntilItMovesMoreThanTenPoints)
{
    probeAnswers(false);
    makeApp();
    frame();
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 100, 100);
    EXPECT_TRUE(OVL::touchIsTap);
    EXPECT_TRUE(OVL::touchIsDown);
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 110, 100);
    EXPECT_TRUE(OVL::touchIsTap) << "exactly ten points is still a tap";
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 110.01f, 100);
    EXPECT_FALSE(OVL::touchIsTap);
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 100, 100);
    EXPECT_FALSE(OVL::touchIsTap) << "coming back does not make it a tap again";
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 100, 100);
    EXPECT_FALSE(OVL::touchIsDown);

    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 300, 300);
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 302, 300);
    EXPECT_TRUE(OVL::touchIsTap) << "the release leaves the flag for the handlers that run after it";
    EXPECT_FALSE(OVL::touchIsDown);
    // The start stays where the touch began, at 300, although the release came at 302.
    EXPECT_EQ(OVL::touchStartPosition, lm::Point(300, 300, 0));
}

}  // namespace
