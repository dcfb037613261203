/*
 * Builds the tablet's window at launch with a still splash over it, then drives the GL frame loop
 * as the application becomes active, resigns or learns about the network. Launch sets up the views
 * and listens to the probe; the first activation makes the GL controller and schedules the
 * splash's fade. A known answer, read at activation or brought later by the probe, goes to
 * networkStatusKnown, which either lifts the no-internet overlay and resumes the loop or puts the
 * overlay up. The delayed callbacks hold the delegate weakly, so it has to be owned by a shared
 * pointer.
 */
#include "tablet/core/app_delegate.h"

#include <iostream>

#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/thread_center.h"
#include "lmcode/source/window.h"
#include "services/data/data_api_synchronizer.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/application_main.h"
#include "platform/ui/gl_view_content.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/window.h"
#include "tablet/core/app.h"
#include "tablet/data/channel_host.h"
#include "tablet/core/main_view.h"
#include "tablet/core/reachability.h"
#include "tablet/core/root_view_controller.h"
#include "tablet/data/store.h"

AppDelegate* appDelegateInstance = nullptr;

namespace {

const std::string kNoInternetTitle = "Requires Internet Connection";
const std::string kNoInternetMessage =
    "The app is unable to connect to the Orvandelyte Channel server. Please connect to the internet or try again.";

}  // namespace

// Returns a reference to one function-local value, so a function assigned through it stays in
// force for later calls. The default ignores the status and stops the main run loop.
AppDelegate::ProcessTerminator& AppDelegate::processTerminator()
{
    static ProcessTerminator terminator = [](int) { foundation::RunLoop::main().stop(); };
    return terminator;
}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    // The framework's jobs reach the window through this delegate: they end first.
    lm::ThreadCenter::stop();
    // Another delegate may have become the current one since launch; its pointer must not be
    // cleared here.
    if (appDelegateInstance == this) appDelegateInstance = nullptr;
    if (lmcodeVC_) lmcodeVC_->stopAnimation();
    // The content was given a pointer that shares ownership of the GL controller, so it is taken
    // off the window before the members go.
    if (window_) window_->setGLContent(nullptr);
}

bool AppDelegate::didFinishLaunchingWithOptions(const foundation::Dictionary& launchOptions)
{
    auto& defaults = foundation::UserDefaults::standard();
    defaults.removeObjectForKey("videoplayer_favoriteslinkshown");
    defaults.synchronize();
    if (services().enableCloudSync) services().enableCloudSync();

    container_ = ui::View::make<MyVCView>(ui::Screen::main().bounds());
    fakeSplash_ = std::make_shared<ui::ImageView>(ui::Image::named("Default-Landscape~ipad"));
    fakeSplash_->setFrame(container_->bounds());
    container_->addSubview(fakeSplash_);
    rootViewController_ = std::make_shared<MyVC>();
    rootViewController_->setView(container_);

    window_ = ui::View::make<ui::Window>(ui::Screen::main().bounds());
    // The GL view lies under the window's views: the window leaves it
    // uncovered (the GL frame clears to the root object's dark grey).
    window_->setBackgroundColor(ui::Color::clear());
    window_->setRootViewController(rootViewController_);
    window_->makeKeyAndVisible();
    ui::Application::shared().setStatusBarHidden(true);

    // The platform functions installed next look the delegate up through this pointer at each
    // call, and answer null or 0 while it is unset.
    appDelegateInstance = this;
    installPlatformFunctions();
    OVL::useChannelWebHost(OVL::Data::Store::instance());
    // The probe starts now, so that its answer is there by the first
    // activation. Every answer while active counts: the network's return is
    // noticed without waiting for the next activation.
    std::weak_ptr<ovl::OVLBaseAppDelegate> weak = weak_from_this();
    reachabilityObservation_ = foundation::NotificationCenter::defaultCenter().addObserver(
        net::kReachabilityChangedNotification, OVL::InternetReachability::shared().get(),
        [weak](const foundation::Notification& notification) {
            // The cast is static because the weak pointer was taken from this very object; it
            // comes out null once the delegate is gone.
            auto self = std::static_pointer_cast<AppDelegate>(weak.lock());
            auto probe = std::dynamic_pointer_cast<net::Reachability>(notification.object);
            if (!self || !probe) return;
            // Answers that arrive while inactive are dropped, because the next activation reads
            // the current status itself.
            if (foundation::ApplicationLifecycle::shared().state() != foundation::ApplicationState::Active) return;
            // While an activation waits, either answer counts. Afterwards only a reachable answer
            // with the overlay up does, so losing the network in mid-use does not bring the
            // overlay here.
            if (self->awaitingNetworkAnswer_ || (probe->isReachable() && self->noInternet_))
                self->networkStatusKnown(probe->isReachable());
        });
    return OVLBaseAppDelegate::didFinishLaunchingWithOptions(launchOptions);
}

void AppDelegate::applicationDidBecomeActive()
{
    // The controller has to exist before the network's answer is handled, since resumeFrameLoop
    // returns at once without one.
    loadGLVC();
    const auto status = OVL::InternetReachability::shared()->currentStatus();
    // With no answer yet, neither overlay nor resume happens; the flag leaves that to the probe's
    // observer. A loop suspended earlier therefore stays stopped until the answer comes.
    awaitingNetworkAnswer_ = status == net::Reachability::Status::Unknown;
    if (!awaitingNetworkAnswer_) networkStatusKnown(status == net::Reachability::Status::Reachable);
    social::LoginSession::active().handleDidBecomeActive();
    OVLBaseAppDelegate::applicationDidBecomeActive();
}

void AppDelegate::networkStatusKnown(bool reachable)
{
    awaitingNetworkAnswer_ = false;
    if (reachable) {
        hideNoInternet();
        resumeFrameLoop();
    } else {
        showNoInternet();
    }
}

void AppDelegate::showNoInternet()
{
    // The overlay is kept between calls, so repeated unreachable answers do not stack pictures on
    // the container.
    if (!noInternet_) {
        noInternet_ = std::make_shared<ui::ImageView>(
            ui::Image::fromFile(foundation::resourceDirectory() / "images/Intro/splashscreen_nointernet.png"));
        noInternet_->setFrame(container_->bounds());
        container_->addSubview(noInternet_);
    }
    // The alert is held weakly and tested for visibility: one still on screen is left alone, while
    // one the user has closed is replaced at the next unreachable answer.
    if (auto shown = noInternetAlert_.lock(); shown && shown->isVisible()) return;
    auto alert = std::make_shared<ui::AlertView>(kNoInternetTitle, kNoInternetMessage);
    alert->addButtonWithTitle("OK");
    alert->show();
    noInternetAlert_ = alert;
}

void AppDelegate::hideNoInternet()
{
    if (auto alert = noInternetAlert_.lock(); alert && alert->isVisible()) alert->dismissWithClickedButtonIndex(-1, false);
    noInternetAlert_.reset();
    if (!noInternet_) return;
    noInternet_->removeFromSuperview();
    noInternet_.reset();
}

void AppDelegate::resumeFrameLoop()
{
    // At the first activation nothing has been suspended yet, so this returns and the loop started
    // by loadGLVC simply goes on.
    if (!lmcodeVC_ || !frameLoopSuspended_) return;
    frameLoopSuspended_ = false;
    if (frameLoopWasRunning_) lmcodeVC_->startAnimation();
}

// Notes whether the loop was running only when it is not already suspended. If the application
// resigns, comes back offline and resigns again, the loop is still stopped by the first call;
// reading isPaused then would record false, and the loop would not restart when the network
// returned.
void AppDelegate::applicationWillResignActive()
{
    if (!lmcodeVC_) return;
    // A loop someone else paused (the player over the scene graph) stays
    // paused when the application comes back.
    if (!frameLoopSuspended_) frameLoopWasRunning_ = !lmcodeVC_->isPaused();
    frameLoopSuspended_ = true;
    lmcodeVC_->stopAnimation();
}

void AppDelegate::loadGLVC()
{
    // Runs its body once: later activations find the controller and keep it, together with its
    // context and its paused or running state.
    if (lmcodeVC_) return;
    lmAppOrientation = lm::LM_ORIENTATION_PORTRAIT;
    lm::setSupportedOrientations(12);
    lm::getElapsedTime();
    glview::GLViewOptions options;
    options.width = int(ui::Screen::main().bounds().width());
    options.height = int(ui::Screen::main().bounds().height());
    options.scale = float(ui::Screen::main().scale());
    options.headless = ui::Application::shared().isHeadless();
    options.title = "Orvandelyte Channel";
    // Touches reach the controller through the callback given to the GL content below.
    options.pollsInput = false;
    lmcodeVC_ = std::make_shared<lumoraCodeViewController>(options);
    OVL::MainView::setGLController(lmcodeVC_.get());
    lmcodeVC_->appWindow()->setWindowHandle(window_.get());
    // The GL view lies under the window's views, and so under the splash.
    std::shared_ptr<glview::GLViewController> view(lmcodeVC_, &lmcodeVC_->getContext());
    std::weak_ptr<lumoraCodeViewController> weakController = lmcodeVC_;
    // The view pointer refers to the controller's context but shares ownership of the controller,
    // so the context cannot outlive its owner. The touch callback holds the controller weakly and
    // drops touches once it is gone.
    window_->setGLContent(std::make_shared<ui::GLViewContent>(
        view, [weakController](glview::TouchPhase phase, const std::vector<glview::Touch>& touches) {
            if (auto controller = weakController.lock()) controller->touches(phase, touches);
        }));
    lmcodeVC_->startAnimation();
    std::weak_ptr<ovl::OVLBaseAppDelegate> weak = weak_from_this();
    // The delay counts from the start of the frame loop, not from launch, so the splash covers the
    // first frames however late the first activation comes.
    foundation::RunLoop::main().postAfter(kSplashDelay, [weak] {
        if (auto self = std::static_pointer_cast<AppDelegate>(weak.lock())) self->removeFakeSplash();
    });
}

void AppDelegate::removeFakeSplash()
{
    if (!fakeSplash_) return;
    std::weak_ptr<ovl::OVLBaseAppDelegate> weak = weak_from_this();
    // The local copy keeps the view alive through the fade. The member stays set until the fade
    // ends, so hasSettledAfterLaunch remains false while the splash is still fading.
    auto splash = fakeSplash_;
    ui::ViewAnimation::animate(
        kSplashFade, [splash] { splash->setAlpha(0); },
        [weak, splash](bool) {
            splash->removeFromSuperview();
            // The member is cleared only if it still holds the splash that this fade was started
            // for.
            if (auto self = std::static_pointer_cast<AppDelegate>(weak.lock()); self && self->fakeSplash_ == splash)
                self->fakeSplash_.reset();
        });
}

void AppDelegate::applicationDidEnterBackground()
{
    foundation::Error error;
    // A failed save is logged only when the error carries a domain, and it does not hold back the
    // update check that follows.
    if (!ovl::OVLUserDataProvider::sharedUserDataProvider()->saveUserDataWithError(&error) &&
        !error.domain().empty())
        foundation::log("User data save error: " + error.description());
    // This comes after the save because the terminator may end the process.
    if (ovl::OVLDataUpdateUtilities::shouldCheckForDataUpdate()) {
        foundation::log("Quitting!");
        processTerminator()(0);
    }
}

bool AppDelegate::hasSettledAfterLaunch() const
{
    // All three must hold: the splash has faded, the root object exists, and the root shows the
    // main view with the loading scene deleted.
    return !fakeSplash_ && OVL::App::current() && OVL::App::current()->hasStarted();
}

void AppDelegate::updateOrientationFromDevice()
{
    const int device = ui::Device::orientation();
    foundation::log("Orientation: " + std::to_string(device));
    const int bits[] = {0, 1, 2, 4, 8};
    // Device values 1 to 4 pick 1, 2, 4 or 8, so device value 3 gives 4. Any other value gives 22,
    // which has an effect only if the supported list contains it.
    const std::int32_t mapped = device >= 1 && device <= 4 ? bits[device] : 22;
    AppDelegate* delegate = appDelegateInstance;
    // Without a current delegate the application's own is looked up and remembered; the dynamic
    // cast gives null when that is of another class, and the call then ends.
    if (!delegate) {
        delegate = dynamic_cast<AppDelegate*>(ui::Application::shared().delegate().get());
        appDelegateInstance = delegate;
    }
    if (!delegate) return;
    for (std::int32_t supported : delegate->lmSupportedOrientations) {
        if (supported != mapped) continue;
        // The orientation is stored before the controller is told, so a query for the current
        // orientation during the event gets the new value.
        delegate->lmAppOrientation = supported;
        if (delegate->lmcodeVC_) delegate->lmcodeVC_->rotationEvent();
    }
}

namespace OVL {

void registerTabletApplicationDelegate()
{
    // The factory uses make_shared, which weak_from_this in the delegate's methods depends on.
    ui::ApplicationClasses::registerDelegate(AppDelegate::kClassName, [] { return std::make_shared<AppDelegate>(); });
}

}  // namespace OVL
