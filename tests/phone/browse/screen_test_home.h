/*
 * Gives screen tests an isolated installation, a window to show a screen in, and helpers for
 * files, screenshots and downloads. ScreenTestHome points OVL_HOME at its own folder and resets
 * the process-wide shared objects both when it is built and when it is destroyed, so state does
 * not pass from one test to the next. It must exist before a test builds screens or touches those
 * objects. ScreenHost then puts one controller in a navigation stack and lays it out, and
 * endPictureDownloads drains the image queue while the test's virtual clock is still there.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "services/data/data_api_client.h"
#include "services/data/data_integrity_reporter.h"
#include "services/data/data_settings.h"
#include "services/data/data_store.h"
#include "services/data/image_cache_seeder.h"
#include "services/data/user_data_provider.h"
#include "phone/shell/ovl_navigation_bar.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/foundation/user_defaults.h"
#include "platform/mail/mail_compose_view_controller.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/platform/foundation/bounded_wait.h"

namespace ovl::test {

// Binary mode keeps the bytes as they are on disk, without line-ending conversion. A file that
// cannot be opened yields an empty string and no error, so a caller that must tell the two apart
// has to check for existence.
inline std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// One installation in a temporary OVL_HOME on virtual time: fresh user
// defaults, keychain, HTTP client, catalogue store, viewer's data, mail
// outbox, application object and progress indicator; the log and the
// analytics calls are captured.
class ScreenTestHome {
public:
    // OVL_HOME is set before resetShared runs, so objects created from then on find the new folder
    // and not the previous test's.
    ScreenTestHome()
    {
        static int serial = 0;
        // The process id separates test programs running at the same time, and the counter
        // separates homes within one program: process 4242 makes names ending in 4242-1, then
        // 4242-2.
        home_ = std::filesystem::temp_directory_path() /
                ("ovl-browse-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        // Process ids are reused, so a run that ended without cleaning up could have left a folder
        // of the same name.
        std::filesystem::remove_all(home_);
        ::setenv("OVL_HOME", home_.c_str(), 1);
        resetShared();
        // The capture holds a pointer to this object, which is why the destructor clears it and
        // why copying is deleted.
        foundation::setLogCapture([this](std::string_view line) { log.emplace_back(line); });
    }
    ~ScreenTestHome()
    {
        // The capture goes first, so that lines logged during the rest of the teardown are not
        // added to this object's log.
        foundation::setLogCapture({});
        // An alert left open would still be listed as visible in the next test. Alerts are
        // dismissed before the application and the run loop are reset.
        for (const auto& alert : ui::AlertView::visibleAlertViews()) alert->dismissWithClickedButtonIndex(0, false);
        resetShared();
        foundation::RunLoop::main().reset();
        ::unsetenv("OVL_HOME");
        std::filesystem::remove_all(home_);
    }
    ScreenTestHome(const ScreenTestHome&) = delete;
    ScreenTestHome& operator=(const ScreenTestHome&) = delete;

    const std::filesystem::path& home() const { return home_; }
    std::string loggedText() const
    {
        std::string text;
        for (const auto& line : log) text += line + "\n";
        return text;
    }
    std::vector<std::filesystem::path> outbox(const std::string& extension = ".eml") const
    {
        std::vector<std::filesystem::path> files;
        const std::filesystem::path folder = mail::MailSettings::shared().outbox();
        // directory_iterator throws on a missing folder, so an outbox that was never written to is
        // reported as empty.
        if (!std::filesystem::exists(folder)) return files;
        // The second condition matters when the extension is ".json": it keeps "a.json" but drops
        // "a.envelope.json". Directory order is unspecified, so callers must not rely on the order
        // of the files.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().string().ends_with(extension) && !entry.path().string().ends_with(".envelope.json"))
                files.push_back(entry.path());
        return files;
    }

    // Members are built before the constructor's body and destroyed after the destructor's, so
    // both calls to resetShared run with virtual time in force.
    foundation::ScopedVirtualTime time;
    sdk::AnalyticsRecorder analytics;
    std::vector<std::string> log;

private:
    static void resetShared()
    {
        foundation::UserDefaults::resetStandard();
        foundation::Keychain::resetShared();
        OVLDataAPIClient::resetSharedAPIClient();
        OVLDataStore::resetSharedDataStore();
        OVLUserDataProvider::resetSharedUserDataProvider();
        // The settings are overwritten in place with default values, so references to the shared
        // object stay valid.
        OVLDataSettings::shared() = OVLDataSettings();
        OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
        mail::MailSettings::resetShared();
        ui::ProgressHUD::resetShared();
        ui::Application::resetShared();
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Phone);
    }

    std::filesystem::path home_;
};

// Writes the window as it looks now (laid out, the clock untouched) into the
// test output folder as `name`.
inline void writeScreenshot(ui::Window& window, const std::string& name)
{
    // Pending layout is applied first, since the renderer draws the layer tree as it stands.
    window.layoutIfNeeded();
    auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    auto image = ui::Renderer::renderImage(*window.layer(), 2);
    // A fatal assertion needs a function returning void and ends only this one, so the calling
    // test continues. The name is used as given and must include its extension.
    ASSERT_TRUE(image && image->writePng(folder / name));
}

// A phone window whose navigation controller (with the phone's bar) shows
// one screen, as the side menu's segues leave it.
class ScreenHost {
public:
    explicit ScreenHost(std::shared_ptr<ui::ViewController> screen) : screen_(std::move(screen))
    {
        // The screen is on the navigation stack before the window receives its root, so the first
        // layout already includes it.
        window_ = ui::View::make<ui::Window>(ui::Screen::main().bounds());
        navigation_ = std::make_shared<ui::NavigationController>([] { return std::make_shared<OVLNavigationBar>(); });
        navigation_->setViewControllers({screen_}, false);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        window_->layoutIfNeeded();
    }
    // Detaches the controllers from the window while the members still hold them, and before any
    // of these are released.
    ~ScreenHost() { window_->setRootViewController(nullptr); }

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    const std::shared_ptr<ui::NavigationController>& navigation() const { return navigation_; }

    void screenshot(const std::string& name) const { writeScreenshot(*window_, name); }

private:
    std::shared_ptr<ui::ViewController> screen_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

using bounded::advanceUntil;

// Ends the picture downloads a test started, on its own run loop, so that
// none is left waiting for a completion the next test's loop never runs.
inline void endPictureDownloads(foundation::ScopedVirtualTime& time)
{
    auto& seeder = OVLImageCacheSeeder::sharedImageCacheSeeder();
    // Cancelling does not by itself prove that the queue is empty, so the clock is advanced until
    // the operation count reaches 0. The time passed in has to be that of the test that started
    // the downloads.
    seeder.cancelAllOperations();
    const auto& queue = seeder.requestOperationManager().operationQueue();
    EXPECT_TRUE(advanceUntil(time, [&] { return queue.operationCount() == 0; }));
}

}  // namespace ovl::test
