#pragma once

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
#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/thread_center.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/foundation/user_defaults.h"
#include "platform/glview/driver_pin.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "tablet/core/app.h"
#include "tablet/core/app_delegate.h"
#include "tablet/data/data_loader.h"
#include "tablet/core/reachability.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/channel-service/tablet_feeds.h"

namespace apptest {

using foundation::ApplicationLifecycle;
using foundation::ApplicationState;

// Counts the installers the root object starts.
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
        foundation::UserDefaults::resetStandard();
        foundation::Keychain::resetShared();
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Pad);
        ui::Screen::main().setScale(1);
        ui::Application::shared().setHeadless(true);
        ovl::OVLBaseAppDelegate::setServices({});
        ovl::OVLBaseAppDelegate::services().changeToResourceDirectory = [] {
            std::filesystem::current_path(foundation::resourceDirectory());
        };
        OVL::InternetReachability::reset();
        OVL::InternetReachability::factory() = [this] {
            return net::Reachability::withProbe([this] { return online.load(); });
        };
        documents = home.string() + "/documents/";
        std::filesystem::create_directories(documents);
        store.feedDictionaryAddress = service.baseURL() + channel_service::kTabletDictionaryPath;
        ovl::OVLUserDataProvider::Environment environment;
        environment.userDataDirectory = home.string() + "/user";
        store.setUserDataProvider(ovl::OVLUserDataProvider::initWithEnvironment(environment));
        OVL::App::workers() = {[this]() -> lm::ThreadCenter::Worker* {
                                   return new CountingFileMover(shippedPackage(), documents, fileMovers);
                               },
                               [this]() -> lm::ThreadCenter::Worker* { return new OVL::Data::Loader(store); }};
        AppDelegate::processTerminator() = [this](int status) { terminations.push_back(status); };
    }
    void TearDown() override
    {
        OVL::App::workers() = OVL::App::standardWorkers();
        OVL::InternetReachability::reset();
        ovl::OVLBaseAppDelegate::setServices(ovl::OVLBaseAppDelegateServices::standard());
        ::unsetenv("OVL_HOME");
        foundation::UserDefaults::resetStandard();
        std::filesystem::remove_all(home);
    }

    static std::string shippedPackage()
    {
        const char* bin = std::getenv("OVL_BIN_DIR");
        return bin ? std::string(bin) + "/../tablet-resources/" : std::string();
    }
    // Moves the clock on by a sixtieth of a second at a time: frames of the
    // GL view's timer and everything else due on the main run loop.
    void frames(double seconds)
    {
        for (double passed = 0; passed < seconds - 1e-9; passed += 1.0 / 60) time.advance(1.0 / 60);
    }
    // While the workers run the clock stands still (their jobs read it):
    // frames are drawn one after the other in real time until `done` holds.
    bool framesUntil(const std::function<bool()>& done)
    {
        return bounded::waitUntil(done, [this] {
            foundation::RunLoop::main().advance(0);
            delegate->lmcodeVC()->getContext().frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }
    // The probe's answer reaches the main thread.
    void probeAnswers(bool answer)
    {
        online = answer;
        ASSERT_TRUE(framesUntil([&] {
            return OVL::InternetReachability::shared()->currentStatus() ==
                   (answer ? net::Reachability::Status::Reachable : net::Reachability::Status::NotReachable);
        }));
    }
    void activate()
    {
        ApplicationLifecycle::shared().moveTo(ApplicationState::Active);
        delegate->applicationDidBecomeActive();
    }
    void resign()
    {
        delegate->applicationWillResignActive();
        ApplicationLifecycle::shared().moveTo(ApplicationState::Inactive);
    }
    OVL::App* root() const { return OVL::App::current(); }

    std::filesystem::path home = std::filesystem::temp_directory_path() / ("ovl-tablet-start-" + std::to_string(getpid()));
    std::string documents;
    foundation::ScopedVirtualTime time;
    channel_service::ChannelServiceProcess service;
    OVL::Data::Store store{(std::filesystem::temp_directory_path() / ("ovl-tablet-start-" + std::to_string(getpid())) /
                            "documents/")
                               .string()};
    std::atomic<bool> online{false};
    std::atomic<int> fileMovers{0};
    std::vector<int> terminations;
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

}  // namespace apptest
