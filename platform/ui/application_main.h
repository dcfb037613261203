#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/application_delegate.h"
#include "platform/ui/layer.h"
#include "platform/ui/screen.h"

namespace ui {

// What the host was asked on the command line: `--idiom phone|tablet`,
// `--headless`, `--screenshot FILE` (written once start-up has settled: the
// delegate says so and no animation with an end is running, at the latest
// after `kSettledScreenshotLimit` seconds) or `--screenshot-at SECONDS FILE`
// (written at that time), then the application quits; or `--screenshot-every
// SECONDS FILE` (written once start-up has settled, then again every SECONDS,
// each time replacing the file whole and compressed off the main loop, so
// that the screen goes on moving, until the process is stopped: a test
// watches the screen of one run for a state instead of guessing its time).
// Other arguments (a URL) are kept, and any other switch is an error.
struct HostOptions {
    static constexpr double kSettledScreenshotLimit = 120;
    UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
    bool headless = false;
    std::string screenshotFile;
    // Set for --screenshot-at; unset, the screenshot waits for start-up to settle.
    std::optional<double> screenshotDelay;
    // Set for --screenshot-every: the interval of the screenshots after the settled one.
    std::optional<double> screenshotInterval;
    std::vector<std::string> arguments;
    std::string error;
};

HostOptions parseHostOptions(int argc, char** argv);

// Whether a layer of the tree runs an animation that ends (endless ones,
// such as a spinner, never settle and are not counted).
bool hasEndingAnimations(const Layer& root);

// Classes by name, as the platform's application main takes them: the
// principal class (the application object's kind: it installs its input
// handling on Application::shared()) and the delegate class.
class ApplicationClasses {
public:
    using PrincipalInstaller = std::function<void()>;
    using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

    static void registerPrincipal(const std::string& name, PrincipalInstaller installer);
    static void registerDelegate(const std::string& name, DelegateFactory factory);
    static bool hasDelegate(const std::string& name);
};

// Runs the application: installs the principal class, makes the delegate,
// finishes launching, becomes active and shows the delegate's window (off
// screen when headless) until the window is closed or the screenshot is
// written. Returns the process's exit status.
int applicationMain(int argc, char** argv, const std::string& principalClassName,
                    const std::string& delegateClassName);

}  // namespace ui
