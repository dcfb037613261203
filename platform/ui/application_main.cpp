/*
 * Parses the command line, finds the principal and delegate by name, then runs launch, the main
 * run loop and shutdown in one function. Both name tables must be filled before applicationMain()
 * starts: an unknown principal is skipped, while an unknown delegate ends the process with status
 * 1. Once the host has started, run loop timers drive the screenshots and the quit check. Their
 * blocks refer to locals of applicationMain(), so they may fire only while that call is still
 * running.
 */
#include "platform/ui/application_main.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/foundation/application_state.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/timer.h"
#include "platform/ui/application.h"
#include "platform/ui/screenshot_writer.h"
#include "platform/ui/window.h"
#include "platform/ui/window_host.h"

namespace ui {

namespace {

std::map<std::string, ApplicationClasses::PrincipalInstaller>& principals()
{
    // Built on the first call, so a registration made from another file's static initialiser finds
    // a ready table whatever the initialisation order.
    static std::map<std::string, ApplicationClasses::PrincipalInstaller> table;
    return table;
}

std::map<std::string, ApplicationClasses::DelegateFactory>& delegates()
{
    static std::map<std::string, ApplicationClasses::DelegateFactory> table;
    return table;
}

}  // namespace

// Parsing goes on after an error, so of several bad switches the last one is reported. The caller
// must check `error` before using the rest.
HostOptions parseHostOptions(int argc, char** argv)
{
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--idiom" && i + 1 < argc) {
            const std::string idiom = argv[++i];
            if (idiom == "tablet") {
                options.idiom = UserInterfaceIdiom::Pad;
            } else if (idiom == "phone") {
                options.idiom = UserInterfaceIdiom::Phone;
            } else {
                options.error = "unknown idiom \"" + idiom + "\" (phone or tablet)";
            }
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshotFile = argv[++i];
        } else if ((arg == "--screenshot-at" || arg == "--screenshot-every") && i + 2 < argc) {
            char* end = nullptr;
            const double seconds = std::strtod(argv[i + 1], &end);
            const bool every = arg == "--screenshot-every";
            // The whole word must be a number: "2.5" passes, "2s" stops at the s, and "abc" leaves
            // `end` at the start. The range test is negated so that NaN fails too. Zero is allowed
            // for --screenshot-at but not as a repeat interval.
            if (end == argv[i + 1] || *end != '\0' || !(every ? seconds > 0 : seconds >= 0)) {
                options.error = arg + " needs a number of seconds";
                // Skips the seconds only, so the file name is parsed as the next argument; the
                // error already set keeps applicationMain() from using it.
                ++i;
            } else {
                (every ? options.screenshotInterval : options.screenshotDelay) = seconds;
                options.screenshotFile = argv[i + 2];
                i += 2;
            }
        } else if (arg == "--screenshot-at" || arg == "--screenshot-every") {
            options.error = arg + " needs seconds and a file";
        } else if (arg == "--idiom" || arg == "--screenshot") {
            options.error = arg + " needs a value";
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short for this branch and is kept as a plain argument.
            options.error = "unknown option " + arg;
        } else {
            options.arguments.push_back(arg);
        }
    }
    return options;
}

bool hasEndingAnimations(const Layer& root)
{
    for (const auto& key : root.animationKeys()) {
        auto animation = root.animationForKey(key);
        // An infinite duration marks an endless animation. The walk is depth first and stops at
        // the first animation that ends.
        if (animation && std::isfinite(animation->activeDuration(0))) return true;
    }
    for (const auto& sublayer : root.sublayers())
        if (hasEndingAnimations(*sublayer)) return true;
    return false;
}

void ApplicationClasses::registerPrincipal(const std::string& name, PrincipalInstaller installer)
{
    // Registering a name again replaces the earlier installer; delegates work the same way.
    principals()[name] = std::move(installer);
}

void ApplicationClasses::registerDelegate(const std::string& name, DelegateFactory factory)
{
    delegates()[name] = std::move(factory);
}

bool ApplicationClasses::hasDelegate(const std::string& name) { return delegates().count(name) != 0; }

int applicationMain(int argc, char** argv, const std::string& principalClassName,
                    const std::string& delegateClassName)
{
    const HostOptions options = parseHostOptions(argc, argv);
    if (!options.error.empty()) {
        foundation::log(foundation::LogLevel::Error, options.error);
        // Status 2 stands for a bad command line; the later failures return 1.
        return 2;
    }
    Application::shared().setHeadless(options.headless);
    // The principal runs before the delegate is made, so its input handling is already on the
    // shared application when launching begins.
    if (auto it = principals().find(principalClassName); it != principals().end()) it->second();
    auto factory = delegates().find(delegateClassName);
    if (factory == delegates().end()) {
        foundation::log(foundation::LogLevel::Error, "no application delegate class \"" + delegateClassName + "\"");
        return 1;
    }
    // This local pointer keeps the delegate alive for the whole run, since Application and the
    // step handler hold it weakly.
    auto delegate = factory->second();
    Application::shared().setDelegate(delegate);
    auto& lifecycle = foundation::ApplicationLifecycle::shared();
    std::weak_ptr<ApplicationDelegate> weakDelegate = delegate;
    lifecycle.setStepHandler([weakDelegate](foundation::ApplicationLifecycle::Step step) {
        auto d = weakDelegate.lock();
        if (!d) return;
        using Step = foundation::ApplicationLifecycle::Step;
        switch (step) {
        case Step::WillResignActive: d->applicationWillResignActive(); break;
        case Step::DidEnterBackground: d->applicationDidEnterBackground(); break;
        case Step::WillEnterForeground: d->applicationWillEnterForeground(); break;
        case Step::DidBecomeActive: d->applicationDidBecomeActive(); break;
        }
    });
    foundation::Dictionary launchOptions;
    // Only the first plain argument is passed on as the launch URL.
    if (!options.arguments.empty()) launchOptions["UIApplicationLaunchOptionsURLKey"] = options.arguments.front();
    if (!delegate->didFinishLaunchingWithOptions(launchOptions)) return 1;
    // The step handler is already set, so steps caused by this move reach the delegate, and they
    // come after launching has succeeded. The window is asked for only afterwards, so the delegate
    // may still make it during these steps.
    lifecycle.moveTo(foundation::ApplicationState::Active);

    auto window = delegate->window();
    if (!window) {
        foundation::log(foundation::LogLevel::Error, "the application delegate made no window");
        return 1;
    }
    WindowHostOptions hostOptions;
    hostOptions.headless = options.headless;
    hostOptions.title = "Orvandelyte Channel";
    WindowHost host(window, hostOptions);
    if (!host.isValid()) {
        foundation::log(foundation::LogLevel::Error, "cannot show the window: " + host.error());
        return 1;
    }
    host.start();
    int status = 0;
    std::shared_ptr<foundation::Timer> screenshot;
    std::shared_ptr<foundation::Timer> repeatedScreenshot;
    int settledChecks = 0;
    ScreenshotWriter screenshots(options.screenshotFile);
    auto cannotWrite = [&] {
        foundation::log(foundation::LogLevel::Error, "cannot write " + options.screenshotFile);
        status = 1;
    };
    auto writeScreenshot = [&] {
        const bool written = screenshots.write(host.renderFrame());
        if (!written) cannotWrite();
        // With an interval, the first good write starts the repeating timer and the run loop goes
        // on. Without one, or when that write failed, the run loop is stopped.
        if (written && options.screenshotInterval) {
            repeatedScreenshot = foundation::Timer::scheduled(*options.screenshotInterval, true, [&](foundation::Timer&) {
                // A false result ends the run with status 1 instead of trying again at the next
                // interval.
                if (screenshots.writeInBackground([&] { return host.renderFrame(); })) return;
                cannotWrite();
                foundation::RunLoop::main().stop();
            });
            return;
        }
        foundation::RunLoop::main().stop();
    };
    // When both timed switches are given, the delay times the first picture, the interval times
    // the later ones, and the last switch names the file.
    if (!options.screenshotFile.empty() && options.screenshotDelay) {
        screenshot = foundation::Timer::scheduled(*options.screenshotDelay, false,
                                                  [&](foundation::Timer&) { writeScreenshot(); });
    } else if (!options.screenshotFile.empty()) {
        // Settled: the delegate's start-up has come to rest and nothing that
        // ends is still moving, on two checks in a row (a frame apart).
        const double started = foundation::sharedClock().now();
        // `started` is copied because its block ends before the timer fires; the other captures
        // belong to the enclosing function and are still there.
        screenshot = foundation::Timer::scheduled(0.1, true, [&, started](foundation::Timer& timer) {
            const bool settled = delegate->hasSettledAfterLaunch() && !hasEndingAnimations(*window->layer());
            // One unsettled check starts the count again: settled, moving, settled, settled counts
            // 1, 0, 1, 2, and the picture is written on the fourth check.
            settledChecks = settled ? settledChecks + 1 : 0;
            const bool late = foundation::sharedClock().now() - started >= HostOptions::kSettledScreenshotLimit;
            if (settledChecks >= 2 || late) {
                // In interval mode the run loop continues after the write, so without this the
                // check would fire again and write once more.
                timer.invalidate();
                foundation::log(late ? "start-up did not settle within " +
                                           std::to_string(int(HostOptions::kSettledScreenshotLimit)) +
                                           " s: writing the screenshot as it is"
                                     : "start-up settled: writing the screenshot");
                writeScreenshot();
            }
        });
    }
    // A request to quit is polled, so it takes effect at the next tick, about a tenth of a second
    // later at most.
    auto quitWatch = foundation::Timer::scheduled(0.1, true, [&](foundation::Timer&) {
        if (host.quitRequested()) foundation::RunLoop::main().stop();
    });
    foundation::RunLoop::main().run();
    // The quit check and the repeated screenshot both call into `host`, so they are cancelled
    // before it is stopped.
    quitWatch->invalidate();
    if (repeatedScreenshot) repeatedScreenshot->invalidate();
    screenshots.finish();
    host.stop();
    // Steps taken after this point no longer reach the delegate.
    lifecycle.setStepHandler({});
    // The run loop outlives the process's statics: the blocks still scheduled
    // (repeating timers of view controllers) would keep the views, and the
    // fonts their text holds, alive past the application's end.
    foundation::RunLoop::main().reset();
    return status;
}

}  // namespace ui
