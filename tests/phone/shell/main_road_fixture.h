/*
 * Gives the launch tests one set-up: shared stores, keychain and delegate hooks are reset, a
 * service process is started and its address becomes the host setting. A test calls launch and
 * then advanceUntil, which moves the clock until a condition on the window or the recorded actions
 * holds. The loading screen and the container are both read from the window's root controller, so
 * the one that is not null tells how far the launch has come. Teardown releases the delegate
 * before the shared objects it was launched with.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "services/data/data_api_client.h"
#include "services/data/data_store.h"
#include "services/data/user_data_provider.h"
#include "phone/shell/app_delegate.h"
#include "phone/shell/application_loading_view_controller.h"
#include "phone/shell/entry_point.h"
#include "phone/shell/sliding_view_controller.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/main_queue.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/progress_hud.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/app/shell_test_environment.h"
#include "tools/channel-service/channel_service_process.h"

namespace ovl::test {

// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// alike to the caller.
inline std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The phone launched against the demo channel service on a free port, on
// virtual time: the network answers in real time while the run loop's
// clock moves in small steps, so timers and animations are exact.
class MainRoadTest : public ::testing::Test {
protected:
    MainRoadTest()
    {
        saved_ = OVLBaseAppDelegate::services();
        OVLBaseAppDelegate::setServices({});
        foundation::Keychain::resetShared();
        // Started before the client and the store are reset, so that what is created after those
        // resets finds channelWebHost already set.
        startService();
        OVLDataAPIClient::resetSharedAPIClient();
        OVLDataStore::resetSharedDataStore();
        OVLUserDataProvider::resetSharedUserDataProvider();
        registerPhoneApplicationClasses();
        // networkUp is read each time the factory runs, so a test can still change it before
        // launch(). A monitor already made keeps its own copy of the value.
        OVLApplicationLoadingViewController::reachabilityFactory() = [this] { return scriptedReachability(networkUp); };
        OVLAppDelegate::processTerminator() = [this](int status) { terminations.push_back(status); };
    }
    ~MainRoadTest() override
    {
        // The lifecycle is reset while the delegate still exists. A test that drops the delegate
        // itself has to reset the lifecycle too before it launches again.
        if (delegate) foundation::ApplicationLifecycle::shared().reset();
        delegate.reset();
        OVLDataStore::resetSharedDataStore();
        OVLUserDataProvider::resetSharedUserDataProvider();
        OVLDataAPIClient::resetSharedAPIClient();
        ui::ProgressHUD::resetShared();
        OVLApplicationLoadingViewController::reachabilityFactory() =
            OVLApplicationLoadingViewController::channelWebHostReachability;
        // The recording hook captured this fixture, so it is replaced before the fixture goes
        // away.
        OVLAppDelegate::processTerminator() = [](int) {};
        OVLBaseAppDelegate::setServices(saved_);
    }

    void startService(const std::vector<std::string>& flags = {})
    {
        // The new process is built before the assignment destroys the old one, so a test that
        // wants the same port again must reset service first.
        service = std::make_unique<channel_service::ChannelServiceProcess>(flags);
        OVLDataSettings::shared().channelWebHost = service->baseURL();
    }

    // A monitor that hands its first (and only) report to the main queue.
    static std::shared_ptr<net::Reachability> scriptedReachability(bool up)
    {
        auto monitor = net::Reachability::withProbe([up] { return up; }, [](std::function<void()> block) {
            foundation::MainQueue::async(std::move(block));
        });
        monitor->startNotifier(3600, {});
        return monitor;
    }
    // A monitor whose first (and only) report is already in: the probe hands
    // it to this thread, which delivers it once the probe has stopped.
    static std::shared_ptr<net::Reachability> settledReachability(bool up)
    {
        struct Handed {
            std::mutex mutex;
            std::vector<std::function<void()>> reports;
        };
        // The callback holds its own reference, so the mutex and the list stay alive as long as
        // the monitor keeps the callback, even after this function returns.
        auto handed = std::make_shared<Handed>();
        auto monitor = net::Reachability::withProbe([up] { return up; }, [handed](std::function<void()> report) {
            std::lock_guard lock(handed->mutex);
            handed->reports.push_back(std::move(report));
        });
        monitor->startNotifier(3600, {});
        EXPECT_TRUE(bounded::waitUntil([&] {
            std::lock_guard lock(handed->mutex);
            return !handed->reports.empty();
        })) << "the probe reports";
        monitor->stopNotifier();
        // The list is walked without the lock, which relies on the notifier having been stopped
        // first.
        for (const auto& report : handed->reports) report();
        return monitor;
    }

    // bounded::advanceUntil on this installation's clock (the network answers in real time).
    bool advanceUntil(const std::function<bool()>& predicate, double limitSeconds = bounded::kRealTimeLimitSeconds)
    {
        return bounded::advanceUntil(environment.time, predicate, limitSeconds);
    }

    void launch(const foundation::Dictionary& options = {})
    {
        delegate = std::make_shared<OVLAppDelegate>();
        ui::Application::shared().setDelegate(delegate);
        // A failure here returns from launch() only: the state does not move to Active, and the
        // calling test carries on with delegate set.
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions(options));
        foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);
    }

    std::shared_ptr<OVLApplicationLoadingViewController> loadingScreen() const
    {
        // Needs a launched delegate, which is dereferenced unchecked. The result is null once
        // another kind of controller is the root, so a test that needs the screen later keeps the
        // pointer.
        return std::dynamic_pointer_cast<OVLApplicationLoadingViewController>(delegate->window()->rootViewController());
    }
    std::shared_ptr<OVLSlidingViewController> container() const
    {
        return std::dynamic_pointer_cast<OVLSlidingViewController>(delegate->window()->rootViewController());
    }
    bool containerShown() const { return container() && container()->isVisible(); }

    // Launches and waits for the container, with the menu preview already run.
    void launchToContainer()
    {
        foundation::UserDefaults::standard().setBool(kOVLHasMenuBeenShownOnInitialOpenUserDefaultsKey, true);
        launch();
        ASSERT_TRUE(advanceUntil([this] { return containerShown(); }));
    }

    std::vector<std::string> actions() const
    {
        std::vector<std::string> names;
        // Repeats are kept, so a test can count how often an action was tracked.
        for (const auto& call : analytics.calls("trackAction")) names.push_back(call.name);
        return names;
    }

    // Declared first, so it is built before the recorder, the service and the delegate and
    // destroyed after them.
    ShellTestEnvironment environment;
    sdk::AnalyticsRecorder analytics;
    std::unique_ptr<channel_service::ChannelServiceProcess> service;
    bool networkUp = true;
    std::shared_ptr<OVLAppDelegate> delegate;
    std::vector<int> terminations;

private:
    OVLBaseAppDelegateServices saved_;
};

}  // namespace ovl::test
