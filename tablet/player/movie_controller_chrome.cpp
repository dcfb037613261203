#include "platform/foundation/run_loop.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "tablet/player/movie_controller.h"

namespace OVL {

namespace {
constexpr const char* kInterfaceConfiguration = "interface";
}

void OVLMovieController::addChromeTaps()
{
    auto weak = weakSelf();
    auto single = std::make_shared<ui::TapGestureRecognizer>(1);
    auto twice = std::make_shared<ui::TapGestureRecognizer>(2);
    single->requireToFail(twice);
    // The embedded player's own tap goes on working beside these.
    const auto alongsideOthers = [](ui::GestureRecognizer&, ui::GestureRecognizer&) { return true; };
    single->shouldRecognizeSimultaneously = alongsideOthers;
    twice->shouldRecognizeSimultaneously = alongsideOthers;
    single->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->chromeTriggered(ChromeTrigger::SingleTap);
    });
    twice->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->chromeTriggered(ChromeTrigger::DoubleTap);
    });
    holdAll_->addGestureRecognizer(single);
    holdAll_->addGestureRecognizer(twice);
}

void OVLMovieController::chromeTriggered(ChromeTrigger trigger)
{
    if (closed_) return;
    ChromeState state;
    state.mode = screenMode_;
    state.fullScreenOn = fullScreenOn_;
    state.externalPlayback = moviePlayer_ && moviePlayer_->isExternalPlaybackActive();
    const ChromePlan plan = chromePlan(trigger, state);
    auto& loop = foundation::RunLoop::main();
    if (plan.cancelsTimers) loop.cancelPerforms(performTarget_.get(), kInterfaceConfiguration);
    if (plan.fullScreenOn) fullScreenOn_ = *plan.fullScreenOn;
    if (plan.now) configureInterface(*plan.now);
    if (plan.after5s) {
        auto weak = weakSelf();
        loop.perform(performTarget_, kInterfaceConfiguration, kChromeHideDelay, [weak, mode = *plan.after5s] {
            if (auto self = weak.lock()) self->configureInterface(mode);
        });
    }
}

}  // namespace OVL
