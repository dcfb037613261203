// The movie controller's chrome: the taps and the pinch on the video, the
// triggers of the control bar, the info popup and the drawer, judged by
// chromePlan, and the screen modes with their animated steps.
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/pinch_gesture_recognizer.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_animation.h"
#include "tablet/player/movie_controller.h"
#include "tablet/player/screen_layout.h"

namespace OVL {

namespace {
// Each of the three configurations is a kind of delayed call of its own.
constexpr ScreenMode kModes[] = {ScreenMode::Basic, ScreenMode::HalfScreen, ScreenMode::FullScreen};

// Scheduling and cancelling must use the same string, since pending calls are found by target and
// kind. A new mode needs its own case here and a place in kModes, or cancelInterfaceConfigurations
// would miss it.
const char* configurationKind(ScreenMode mode)
{
    switch (mode) {
    case ScreenMode::Basic:
        return "interface.basic";
    case ScreenMode::HalfScreen:
        return "interface.halfscreen";
    case ScreenMode::FullScreen:
        return "interface.fullscreen";
    }
    // Reached just by a value outside the enumeration; the switch has no default, which lets a
    // compiler warn about a mode left out.
    return "interface";
}

ui::ViewAnimationOptions linearCurve()
{
    ui::ViewAnimationOptions options;
    options.curve = ui::TimingFunction::linear();
    return options;
}

// Runs the changes at once, or animated over the duration with a linear curve.
void step(bool animated, double duration, const std::function<void()>& changes)
{
    if (animated)
        ui::ViewAnimation::animate(duration, linearCurve(), changes);
    else
        ui::ViewAnimation::performWithoutAnimation(changes);
}
}  // namespace

// Needs an existing moviePlayer_. The recognizers are attached to that player's view, so a new
// player needs this call again.
void OVLMovieController::addChromeGestures()
{
    auto weak = weakSelf();
    auto single = std::make_shared<ui::TapGestureRecognizer>(1);
    auto twice = std::make_shared<ui::TapGestureRecognizer>(2);
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>();
    // A double tap thus triggers DoubleTap without a SingleTap first; the price is that a single
    // tap waits until a second one is ruled out.
    single->requireToFail(twice);
    // The embedded player's own tap goes on working beside these.
    const auto alongsideOthers = [](ui::GestureRecognizer&, ui::GestureRecognizer&) { return true; };
    for (const auto& recognizer : std::initializer_list<std::shared_ptr<ui::GestureRecognizer>>{single, twice, pinch})
        recognizer->shouldRecognizeSimultaneously = alongsideOthers;
    single->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->chromeTriggered(ChromeTrigger::SingleTap);
    });
    twice->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->chromeTriggered(ChromeTrigger::DoubleTap);
    });
    pinch->addTarget([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        // Movement during the pinch is ignored, and a cancelled pinch triggers nothing; the scale
        // is read once, at the end.
        if (!self || recognizer.state() != ui::GestureState::Ended) return;
        // The cast holds because this target is added to the pinch recognizer alone.
        self->chromeTriggered(ChromeTrigger::PinchEnded, static_cast<ui::PinchGestureRecognizer&>(recognizer).scale());
    });
    // On the video itself: touches on the control bar and the buttons beside it do not reach them.
    const auto& video = moviePlayer_->view();
    video->addGestureRecognizer(single);
    video->addGestureRecognizer(twice);
    video->addGestureRecognizer(pinch);
    addSwipeGesture(single);
}

void OVLMovieController::observeInfoPopup()
{
    auto weak = weakSelf();
    auto& center = foundation::NotificationCenter::defaultCenter();
    for (const auto& [name, trigger] : {std::pair{kInfoPopupOpenedNotification, ChromeTrigger::InfoPopupOpened},
                                        std::pair{kInfoPopupClosedNotification, ChromeTrigger::InfoPopupClosed}}) {
        // The null sender accepts these notices from any object. The trigger is copied into the
        // callback because the list it is read from is gone once the loop ends.
        notices_.push_back(center.addObserver(name, nullptr, [weak, trigger](const foundation::Notification&) {
            if (auto self = weak.lock()) self->chromeTriggered(trigger);
        }));
    }
}

// The state is captured before anything changes, and the plan is then applied in a fixed order.
// Cancelling comes first, or it would also remove the call scheduled at the end. A mode refused by
// configureInterface does not stop the later one from being scheduled; that one is judged afresh
// when it runs.
void OVLMovieController::chromeTriggered(ChromeTrigger trigger, double pinchScale)
{
    if (closed_) return;
    ChromeState state;
    state.mode = screenMode_;
    state.fullScreenOn = fullScreenOn_;
    state.externalPlayback = moviePlayer_ && moviePlayer_->isExternalPlaybackActive();
    state.pinchScale = pinchScale;
    const ChromePlan plan = chromePlan(trigger, state);
    if (plan.cancelsTimers) cancelInterfaceConfigurations();
    if (plan.fullScreenOn) setFullScreenOn(*plan.fullScreenOn);
    if (plan.now) configureInterface(*plan.now, true);
    if (plan.after5s) scheduleInterface(*plan.after5s);
}

// fullScreenOn_ is the state the chrome returns to, while screenMode_ is what shows now. They can
// differ: with the state on and the mode Basic, the controls are visible and the next scheduled
// hide leads to full screen.
void OVLMovieController::setFullScreenOn(bool on)
{
    fullScreenOn_ = on;
    if (auto bar = videoControls()) bar->setFullscreen(on);
}

void OVLMovieController::cancelInterfaceConfigurations()
{
    // performTarget_ serves as this controller's identity in the run loop, so calls scheduled by
    // other objects are not touched.
    for (const ScreenMode mode : kModes) foundation::RunLoop::main().cancelPerforms(performTarget_.get(), configurationKind(mode));
}

// A scheduled configuration that runs first cancels the others of its kind still pending.
void OVLMovieController::scheduleInterface(ScreenMode mode)
{
    auto weak = weakSelf();
    // The call holds the controller weakly, so a pending hide does not keep a closed screen alive.
    // Scheduling does not cancel by itself: with the same mode scheduled at 0 s and at 3 s, the
    // call at 5 s runs and removes the one due at 8 s.
    foundation::RunLoop::main().perform(performTarget_, configurationKind(mode), kChromeHideDelay, [weak, mode] {
        auto self = weak.lock();
        if (!self) return;
        foundation::RunLoop::main().cancelPerforms(self->performTarget_.get(), configurationKind(mode));
        self->configureInterface(mode, true);
    });
}

void OVLMovieController::scheduleChromeHide()
{
    scheduleInterface(fullScreenOn_ ? ScreenMode::FullScreen : ScreenMode::HalfScreen);
}

void OVLMovieController::configureBasicInterface() { configureInterface(ScreenMode::Basic, true); }

void OVLMovieController::configureInterface(ScreenMode mode, bool animated)
{
    ModeConditions conditions;
    conditions.externalPlayback = moviePlayer_ && moviePlayer_->isExternalPlaybackActive();
    conditions.viewControllerPresented = presentedViewController() != nullptr;
    conditions.pictureInPicture = moviePlayer_ && moviePlayer_->isPictureInPictureActive();
    // The refusal comes before any change, so screenMode_ goes on matching what is displayed.
    if (!screenModeAllowed(mode, conditions)) return;
    auto bar = videoControls();
    // The volume control is put away whenever the mode leaves Basic, so it does not stay open over
    // a hidden bar.
    if (bar && mode != ScreenMode::Basic) bar->hideVolume();
    if (bar && mode == ScreenMode::Basic) bar->fullScreenButton()->setEnabled(!conditions.externalPlayback);
    // The mode counts from here on, while the animations still run: a tap within those 0.3 s is
    // judged by the new mode.
    screenMode_ = mode;
    configureDrawerAndDetails(mode);
    step(animated, kChromeStepDuration, [this, mode] { applyChromeStep(mode); });
    // This step does not wait for the chrome's. Both start together, and the chrome settles 0.1 s
    // before the video.
    step(animated, kVideoStepDuration, [this, mode] { applyVideoStep(mode); });
}

// Views that are absent are skipped, so this can run before all of them are added or after some
// are gone. The cast button shares the back button's alpha, while the home button has its own.
void OVLMovieController::applyChromeStep(ScreenMode mode)
{
    const ChromeLayout chrome = chromeLayout(mode);
    if (auto bar = videoControls()) bar->setAlpha(chrome.barAlpha);
    if (auto button = backButton()) button->setAlpha(chrome.backAndCastAlpha);
    if (auto button = homeButton()) button->setAlpha(chrome.homeAlpha);
    if (auto button = castButton()) button->setAlpha(chrome.backAndCastAlpha);
    // The control bar's alpha is passed on so that the share bar can follow it within the same
    // animation.
    configureShareBarAndHint(mode, chrome.barAlpha);
    placeSwipePrompt(mode);
}

void OVLMovieController::applyVideoStep(ScreenMode mode)
{
    if (!moviePlayer_) return;
    moviePlayer_->view()->setAlpha(1);
    // The frame depends on the mode and the picture's natural size. When the layout gives none,
    // the video keeps its present frame, though its alpha is still set to 1.
    if (auto frame = videoFrame(mode, naturalSize())) moviePlayer_->view()->setFrame(*frame);
    // Comes after the frame, because the arrows are placed beside the video and would otherwise be
    // put next to its old position.
    positionArrows();
}

}  // namespace OVL
