// The animated interstitial the phone player shows over the paused engine
// before each video.
#include <algorithm>

#include "services/playback/interstitials_view_controller.h"
#include "phone/playback/phone_player_screen.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

ui::ViewAnimationOptions fadeOptions()
{
    ui::ViewAnimationOptions options;
    options.curve = ui::TimingFunction::easeIn();
    return options;
}

}  // namespace

void OVLVideoPlayerViewController::presentNativeInterstitial(OVLVideoPlaybackManager&, bool animated, Entry,
                                                             const OVLInterstitialAttributesRef& attributes,
                                                             std::function<void()> completionHandler)
{
    if (retryCount_ > 0) {
        if (completionHandler) completionHandler();
        return;
    }
    auto weak = weakPlayer();
    presentInterstitialWithAttributes(attributes, animated, [weak, completionHandler] {
        auto self = weak.lock();
        if (!self || !self->interstitialViewController_) return;
        if (auto controls = self->videoPlaybackControlsView()) controls->setControlsEnabled(false);
        std::weak_ptr<OVLVideoInterstitialsViewController> shown = self->interstitialViewController_;
        self->interstitialViewController_->startPlayingWithCompletion([weak, shown, completionHandler] {
            auto player = weak.lock();
            if (!player || !shown.lock() || player->interstitialViewController_ != shown.lock()) return;
            player->dismissInterstitialAnimated(true, [weak, completionHandler] {
                if (auto again = weak.lock()) again->reloadData();
                if (completionHandler) completionHandler();
            });
        });
    });
}

void OVLVideoPlayerViewController::presentInterstitialWithAttributes(const OVLInterstitialAttributesRef& attributes,
                                                                     bool animated, std::function<void()> completion)
{
    dismissVideoLoadingIndicator();
    auto container = interstitialContainerView();
    if (!container) {
        if (completion) completion();
        return;
    }
    auto interstitial = std::make_shared<OVLVideoInterstitialsViewController>();
    interstitial->setBackButtonTitle(foundation::uppercased(backButtonTitle_));
    auto weak = weakPlayer();
    interstitial->setBackButtonHandler([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->stop();
        self->removeInterstitial();
        self->closeVideoPlayerViewController(nullptr);
    });
    container->setAlpha(0);
    view()->layoutIfNeeded();

    addChildViewController(interstitial);
    const auto frame = container->frame();
    interstitial->view()->setFrame(ui::Rect::make(0, 0, std::max(frame.width(), frame.height()),
                                                  std::min(frame.width(), frame.height())));
    container->addSubview(interstitial->view());
    interstitial->didMoveToParentViewController(this);
    interstitial->setApiProvidedAttributes(attributes);
    view()->bringSubviewToFront(container.get());
    if (interstitialViewController_) interstitialViewController_->setBackButtonHandler(nullptr);
    interstitialViewController_ = interstitial;

    if (!animated) {
        container->setAlpha(1);
        if (completion) completion();
        return;
    }
    ui::ViewAnimation::animate(
        kFadeDuration, fadeOptions(), [container] { container->setAlpha(1); },
        [completion](bool) {
            if (completion) completion();
        });
}

void OVLVideoPlayerViewController::dismissInterstitialAnimated(bool animated, std::function<void()> completionHandler)
{
    if (interstitialViewController_) interstitialViewController_->willMoveToParentViewController(nullptr);
    if (auto controls = videoPlaybackControlsView()) {
        controls->setControlsEnabled(true);
        controls->skipBackButton()->setEnabled(false);
        controls->volumeButton()->setEnabled(!isExternalPlaybackActive());
    }
    auto weak = weakPlayer();
    auto finish = [weak, completionHandler] {
        auto self = weak.lock();
        if (!self) return;
        self->removeInterstitial();
        self->offerSwipeOverlay();
        if (self->isPreparedToPlay()) {
            if (self->panGestureRecognizer()) self->panGestureRecognizer()->setEnabled(true);
            self->play();
        }
        self->displayVideoLoadingIndicatorIfNecessary();
        if (completionHandler) completionHandler();
    };
    auto container = interstitialContainerView();
    if (!animated || !container) {
        finish();
        return;
    }
    ui::ViewAnimation::animate(
        kFadeDuration, fadeOptions(), [container] { container->setAlpha(0); }, [finish](bool) { finish(); });
}

void OVLVideoPlayerViewController::removeInterstitial()
{
    if (interstitialViewController_) {
        auto interstitial = interstitialViewController_;
        interstitial->willMoveToParentViewController(nullptr);
        interstitial->view()->removeFromSuperview();
        interstitial->removeFromParentViewController();
        interstitialViewController_.reset();
    }
    if (auto container = interstitialContainerView()) view()->sendSubviewToBack(container.get());
}

}  // namespace ovl
