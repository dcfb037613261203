/*
 * Gives a test its own home directory, virtual time and fresh shared objects, and clears them away
 * again when it goes out of scope. The shared objects are process-wide, so two of these
 * environments must not be alive at once.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "services/data/data_settings.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/foundation/user_defaults.h"
#include "platform/sdk/push_notifications.h"
#include "platform/sdk/rating_prompt.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"

namespace ovl::test {

// One installation in a temporary OVL_HOME on virtual time, with a fresh
// application object, user defaults and SDK stand-ins, and the log captured.
class ShellTestEnvironment {
public:
    ShellTestEnvironment()
    {
        // The process identifier keeps test programs running side by side apart, and the counter
        // keeps the tests within one program apart.
        static int serial = 0;
        home_ = std::filesystem::temp_directory_path() /
                ("ovl-shell-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        // A directory left by an earlier process with the same identifier would bring its stored
        // data along.
        std::filesystem::remove_all(home_);
        ::setenv("OVL_HOME", home_.c_str(), 1);
        foundation::UserDefaults::resetStandard();
        ui::Application::resetShared();
        sdk::PushNotificationService::resetShared();
        sdk::RatingPrompt::resetShared();
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Phone);
        OVLDataSettings::shared() = OVLDataSettings();
        foundation::ApplicationLifecycle::shared().reset();
        foundation::setLogCapture([this](std::string_view line) { log.emplace_back(line); });
    }
    ~ShellTestEnvironment()
    {
        // Goes first: the capture writes into this object's log, and the resets below may still
        // log.
        foundation::setLogCapture({});
        foundation::RunLoop::main().reset();
        foundation::ApplicationLifecycle::shared().reset();
        sdk::PushNotificationService::resetShared();
        sdk::RatingPrompt::resetShared();
        ui::Application::resetShared();
        ::unsetenv("OVL_HOME");
        foundation::UserDefaults::resetStandard();
        std::filesystem::remove_all(home_);
    }
    // The log capture holds this object's address, and a copy would delete the same directory a
    // second time.
    ShellTestEnvironment(const ShellTestEnvironment&) = delete;
    ShellTestEnvironment& operator=(const ShellTestEnvironment&) = delete;

    const std::filesystem::path& home() const { return home_; }
    // Looks for the text within single captured lines; a text spread over two lines is not found.
    bool logged(const std::string& text) const
    {
        for (const auto& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    foundation::ScopedVirtualTime time;
    std::vector<std::string> log;

private:
    std::filesystem::path home_;
};

}  // namespace ovl::test
