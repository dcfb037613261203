/*
 * Drives the tablet's application delegate inside the test process, from launch to the background,
 * and checks the splash, the offline overlay, the data update, the cross-fade and the request to
 * end the process. The fixture puts its own workers, internet probe and terminator into
 * process-wide hooks, so the test can switch the network and record an exit. Time runs in two
 * ways: frames() moves the virtual clock, which the fades follow, while framesUntil() holds it
 * still and draws in real time as the workers run. The GL controller exists only after the first
 * activate(), so framesUntil() and probeAnswers() may be called only after that.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tablet/data/file_mover.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/thread_center.h"
#include "lmcode/source/window.h"
#include "services/data/data_api_synchronizer.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/foundation/user_defaults.h"
#include "platform/glview/driver_pin.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/application.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "lmcode/source/rect_shape.h"
#include "tablet/core/app.h"
#include "tablet/core/app_delegate.h"
#include "tablet/data/data_loader.h"
#include "tablet/data/globals.h"
#include "tablet/core/intro_scene.h"
#include "tablet/core/main_view.h"
#include "tablet/core/reachability.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/channel-service/tablet_feeds.h"

namespace {

using foundation::ApplicationLifecycle;
using foundation::ApplicationState;

// Counts the installers the root object starts and hears the loading
// scene's mode messages, in delivery order.
class ModeListener : public lm::Object {
public:
    // Subscribes to this one message name, which is why the handler need not look at the name it
    // is given.
    ModeListener() { lm::MessageCenter::addSubscriber(OVL::introModeChangeMessage, this); }
    void messageHandler(const std::string&, const lm::Dictionary& dictionary, lm::Object*) override
    {
        modes.push_back(dictionary.getInt("mode"));
    }
    std::vector<int> modes;
};

// Counts constructions, not finished copies. The counter belongs to the fixture and is atomic, so
// it does not matter which thread makes the worker.
class CountingFileMover : public OVL::FileMover {
public:
    CountingFileMover(std::string package, std::string documents, std::atomic<int>& count)
        : OVL::FileMover(std::move(package), std::move(documents))
    {
        ++count;
    }
};

// The tablet's start-up as the application main runs it, headless, on the
// virtual clock: a home of its own, the shipped data folder of the build,
// the demo channel service for the data update, and an internet probe the
// test switches. The GL controller is the one of the process: the delegate
// makes it once, as it does on a device.
class TabletStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        glview::keepDriverLoaded();
        ::setenv("OVL_HOME", (home.string() + "/home").c_str(), 1);
        // Defaults and keychain are shared by the whole process, so they are reset once OVL_HOME
        // names this test's home and nothing from an earlier test carries over.
        foundation::UserDefaults::resetStandard();
        foundation::Keychain::resetShared();
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Pad);
        ui::Screen::main().setScale(1);
        ui::Application::shared().setHeadless(true);
        // Starts from an empty set of services and fills in just the one below; TearDown puts the
        // standard set back.
        ovl::OVLBaseAppDelegate::setServices({});
        ovl::OVLBaseAppDelegate::services().changeToResourceDirectory = [] {
            std::filesystem::current_path(foundation::resourceDirectory());
        };
        OVL::InternetReachability::reset();
        // The probe reads the flag each time it is asked, so the test switches the network by
        // storing to `online`. It captures `this` and must not be used after the fixture is gone.
        OVL::InternetReachability::factory() = [this] {
            return net::Reachability::withProbe([this] { return online.load(); });
        };
        documents = home.string() + "/documents/";
        std::filesystem::create_directories(documents);
        store.feedDictionaryAddress = service.baseURL() + channel_service::kTabletDictionaryPath;
        ovl::OVLUserDataProvider::Environment environment;
        environment.userDataDirectory = home.string() + "/user";
        store.setUserDataProvider(ovl::OVLUserDataProvider::initWithEnvironment(environment));
        // The installer writes into `documents`, the same folder the store was built on, and the
        // loader works on that store.
        OVL::App::workers() = {[this]() -> lm::ThreadCenter::Worker* {
                                   return new CountingFileMover(shippedPackage(), documents, fileMovers);
                               },
                               [this]() -> lm::ThreadCenter::Worker* { return new OVL::Data::Loader(store); }};
        // Records the status instead of ending the process, which would take the test down with
        // it.
        AppDelegate::processTerminator() = [this](int status) { terminations.push_back(status); };
    }
    void TearDown() override
    {
        // The test's workers capture `this`; with the standard ones back, a later start cannot
        // call into a destroyed fixture.
        OVL::App::workers() = OVL::App::standardWorkers();
        OVL::InternetReachability::reset();
        ovl::OVLBaseAppDelegate::setServices(ovl::OVLBaseAppDelegateServices::standard());
        ::unsetenv("OVL_HOME");
        // Comes after OVL_HOME is unset, so that the shared defaults do not stay tied to the
        // folder removed next.
        foundation::UserDefaults::resetStandard();
        std::filesystem::remove_all(home);
    }

    static std::string shippedPackage()
    {
        // Without OVL_BIN_DIR the package path is empty; with it, the resources lie in a folder
        // beside the one of the programs.
        const char* bin = std::getenv("OVL_BIN_DIR");
        return bin ? std::string(bin) + "/../tablet-resources/" : std::string();
    }
    // Moves the clock on by a sixtieth of a second at a time: frames of the
    // GL view's timer and everything else due on the main run loop.
    void frames(double seconds)
    {
        // The small margin absorbs rounding in the sum: frames(0.1) makes six steps, not a seventh
        // for a remainder near zero. Other lengths round up to a whole frame, and zero or less
        // does nothing.
        for (double passed = 0; passed < seconds - 1e-9; passed += 1.0 / 60) time.advance(1.0 / 60);
    }
    // While the workers run the clock stands still (their jobs read it):
    // frames are drawn one after the other in real time until `done` holds.
    bool framesUntil(const std::function<bool()>& done)
    {
        // advance(0) runs what is already due without moving the clock. The frame is drawn
        // directly on the context, not by the view's timer, and the short sleep leaves the workers
        // time to get on.
        return bounded::waitUntil(done, [this] {
            foundation::RunLoop::main().advance(0);
            delegate->lmcodeVC()->getContext().frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }
    // The probe's answer reaches the main thread.
    void probeAnswers(bool answer)
    {
        // Storing the flag is not enough, as the status changes only when the answer has been
        // delivered. The ASSERT requires this helper to return void.
        online = answer;
        ASSERT_TRUE(framesUntil([&] {
            return OVL::InternetReachability::shared()->currentStatus() ==
                   (answer ? net::Reachability::Status::Reachable : net::Reachability::Status::NotReachable);
        }));
    }
    void activate()
    {
        // The state changes before the delegate hears of it; resign() goes the other way round,
        // because that callback announces a change still to come.
        ApplicationLifecycle::shared().moveTo(ApplicationState::Active);
        delegate->applicationDidBecomeActive();
    }
    void resign()
    {
        delegate->applicationWillResignActive();
        ApplicationLifecycle::shared().moveTo(ApplicationState::Inactive);
    }
    OVL::App* root() const { return OVL::App::current(); }

    // The process id keeps test processes that run at the same time out of each other's folders.
    std::filesystem::path home = std::filesystem::temp_directory_path() / ("ovl-tablet-start-" + std::to_string(getpid()));
    std::string documents;
    // Declared before the store and the delegate, so virtual time is in force while they are made
    // and until they are gone.
    foundation::ScopedVirtualTime time;
    channel_service::ChannelServiceProcess service;
    // Has to name the same folder as `documents`. That string is still empty when this initializer
    // runs, since SetUp fills it later, so the path is spelled out again.
    OVL::Data::Store store{(std::filesystem::temp_directory_path() / ("ovl-tablet-start-" + std::to_string(getpid())) /
                            "documents/")
                               .string()};
    std::atomic<bool> online{false};
    std::atomic<int> fileMovers{0};
    std::vector<int> terminations;
    // Declared last and so released first, while the store, the service and the clock still exist.
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

// The blocks are steps of one start and cannot be reordered: each goes on from the overlay, pause
// state and scenes the one before it left.
TEST_F(TabletStartTest, FromTheSplashThroughTheOfflineStartAndTheDataUpdateToTheMainView)
{
    ui::Application::shared().setDelegate(delegate);
    ASSERT_TRUE(delegate->didFinishLaunchingWithOptions({}));
    ASSERT_NE(delegate->fakeSplash(), nullptr);
    EXPECT_EQ(delegate->lmcodeVC(), nullptr) << "no GL controller before the first activation";
    // Subscribed before the first activation, so no mode message of the start is missed.
    ModeListener listener;

    {
        SCOPED_TRACE("offline at the first activation: the overlay and the alert, drawing goes on under them");
        online = false;
        activate();
        ASSERT_NE(delegate->lmcodeVC(), nullptr);
        // The flag is already false; the call is here to wait until that answer has reached the
        // main thread.
        probeAnswers(false);
        EXPECT_NE(delegate->noInternet(), nullptr);
        EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"Requires Internet Connection"});
        // The first activation draws even when offline, unlike the later one below, which stays
        // paused.
        EXPECT_FALSE(delegate->lmcodeVC()->isPaused());
        ASSERT_TRUE(ui::tapAlertButton("OK"));
        frames(0.1);
        ASSERT_NE(root(), nullptr) << "the first frame makes the root object";
        ASSERT_NE(root()->intro, nullptr);
        EXPECT_EQ(root()->intro->getMode(), 4);
    }
    {
        SCOPED_TRACE("the splash covers the first second and fades out by 1.5 s");
        // The clock stood still in probeAnswers(), so only the 0.1 s of frames lies between the
        // activation and now.
        const double activated = time.now() - 0.1;
        // Goes on to 0.95 s after the activation. The next two calls reach 1.25 s, in the middle
        // of the fade, and 1.6 s, just after its end.
        frames(activated + 0.95 - time.now());
        ASSERT_NE(delegate->fakeSplash(), nullptr);
        EXPECT_NEAR(delegate->fakeSplash()->layer()->presentation().opacity, 1.0, 1e-6);
        frames(0.3);
        ASSERT_NE(delegate->fakeSplash(), nullptr);
        // The limits are wide on purpose: the check is that the fade is under way, not how far it
        // has come.
        const double fading = delegate->fakeSplash()->layer()->presentation().opacity;
        EXPECT_GT(fading, 0.05);
        EXPECT_LT(fading, 0.95);
        frames(0.35);
        EXPECT_EQ(delegate->fakeSplash(), nullptr);
    }
    // Kept only to compare addresses after later activations; it does not own the controller.
    const lumoraCodeViewController* made = delegate->lmcodeVC().get();
    {
        SCOPED_TRACE("a later activation without network: the overlay again, the frame loop stays paused");
        resign();
        EXPECT_TRUE(delegate->lmcodeVC()->isPaused());
        activate();
        EXPECT_EQ(delegate->lmcodeVC().get(), made) << "the GL controller is made once";
        EXPECT_TRUE(delegate->lmcodeVC()->isPaused());
        EXPECT_NE(delegate->noInternet(), nullptr);
        ASSERT_TRUE(ui::tapAlertButton("OK"));
    }
    {
        SCOPED_TRACE("the network returns while active: the overlay goes and drawing resumes at once");
        // Drops the modes heard while offline, so the counts below cover only what follows the
        // network's return.
        listener.modes.clear();
        probeAnswers(true);
        EXPECT_EQ(delegate->noInternet(), nullptr);
        EXPECT_FALSE(delegate->lmcodeVC()->isPaused());
        // The virtual clock stands still while the data loads, so the cross-fade has not moved on
        // when the next step begins.
        ASSERT_TRUE(framesUntil([&] { return root()->mainView != nullptr; }));
        EXPECT_EQ(fileMovers.load(), 1) << "the installer starts once";
        ASSERT_FALSE(listener.modes.empty());
        // A third 0 would mean that one of the two senders had repeated its message; the last mode
        // must be 2, when loading is over.
        EXPECT_EQ(std::count(listener.modes.begin(), listener.modes.end(), 0), 2)
            << "mode 0 once from the root object, once from the data update";
        EXPECT_EQ(listener.modes.back(), 2);
        // This file under `documents` shows that the installer really copied the package and was
        // not merely constructed.
        EXPECT_TRUE(std::filesystem::exists(documents + "data/settings.xml"));
    }
    {
        SCOPED_TRACE("the cross-fade: both scenes, then the loading scene goes after the walk it faded out in");
        // The three are the background, the loading scene and the main view.
        EXPECT_EQ(root()->getNumChildren(), 3);
        while (root()->intro && root()->intro->alphaTween.isRunning()) frames(1.0 / 60);
        // The loop above also ends if the scene has already vanished. This tells the two apart:
        // when the tween stops the scene must still exist, and one more frame removes it.
        ASSERT_NE(root()->intro, nullptr) << "deleted from inside its own fade";
        frames(1.0 / 60);
        EXPECT_EQ(root()->intro, nullptr);
        ASSERT_EQ(root()->getNumChildren(), 2);
        // The casts bring both sides to the common base type, so the addresses compare correctly.
        // The background comes first among the children, the main view after it.
        EXPECT_EQ(root()->getChild(0), static_cast<lm::Object*>(root()->background));
        EXPECT_EQ(root()->getChild(1), static_cast<lm::Object*>(root()->mainView));
        EXPECT_TRUE(delegate->hasSettledAfterLaunch());
    }
    {
        SCOPED_TRACE("the player pauses drawing: coming back from another application leaves it paused");
        // An explicit stop has to outlast a trip to another application. After startAnimation()
        // the same trip ends with drawing on, so resigning alone leaves no lasting pause.
        delegate->lmcodeVC()->stopAnimation();
        resign();
        activate();
        EXPECT_TRUE(delegate->lmcodeVC()->isPaused());
        delegate->lmcodeVC()->startAnimation();
        resign();
        activate();
        EXPECT_FALSE(delegate->lmcodeVC()->isPaused());
    }
    {
        SCOPED_TRACE("the background: the viewer's data is saved; the process ends only once an update is due");
        delegate->applicationDidEnterBackground();
        EXPECT_TRUE(terminations.empty()) << "the refresh has just been made";
        // Moves the stored time of the last update 10801 seconds back, one second over three
        // hours, so that an update counts as due at the next call.
        foundation::UserDefaults::standard().setDate(ovl::OVLDataUpdateUtilities::kLastDataUpdateTimestampKey,
                                                     foundation::Date::now().addingTimeInterval(-10801));
        delegate->applicationDidEnterBackground();
        // Exactly one entry over both calls: the first asked for no exit, the second for one with
        // status 0.
        EXPECT_EQ(terminations, std::vector<int>{0});
    }
}

}  // namespace
