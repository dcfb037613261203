// The interstitial the movie controller shows over the paused engine before
// each video, and the start of the video when it has gone.
#include "platform/foundation/string_compare.h"
#include "platform/ui/view_animation.h"
#include "tablet/data/store.h"
#include "tablet/player/movie_controller.h"

namespace OVL {

namespace {

ui::ViewAnimationOptions fadeOptions()
{
    ui::ViewAnimationOptions options;
    options.curve = ui::TimingFunction::easeIn();
    return options;
}

}  // namespace

void OVLMovieController::presentNativeInterstitial(bool animated, const ovl::OVLInterstitialAttributesRef& attributes,
                                                   std::function<void()> completion)
{
    // A failed entry that is being retried starts again without its interstitial.
    if (retries_.count() != 0 || closed_) {
        if (completion) completion();
        return;
    }
    auto weak = weakSelf();
    presentInterstitial(attributes, animated, [weak, completion] {
        auto self = weak.lock();
        if (!self || !self->interstitialViewController_) return;
        std::weak_ptr<ovl::OVLVideoInterstitialsViewController> shown = self->interstitialViewController_;
        self->interstitialViewController_->startPlayingWithCompletion([weak, shown, completion] {
            auto again = weak.lock();
            if (!again || !shown.lock() || again->interstitialViewController_ != shown.lock()) return;
            again->dismissInterstitialAnimated(true, completion);
        });
    });
}

void OVLMovieController::presentInterstitial(const ovl::OVLInterstitialAttributesRef& attributes, bool animated,
                                             std::function<void()> completion)
{
    if (moviePlayer_) moviePlayer_->dismissVideoLoadingIndicator();
    auto container = interstitialContainerView();
    if (!container) {
        if (completion) completion();
        return;
    }
    auto interstitial = std::make_shared<ovl::OVLVideoInterstitialsViewController>();
    interstitial->setBackButtonTitle(foundation::uppercased(backToName_));
    auto weak = weakSelf();
    interstitial->setBackButtonHandler([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->engine_->unloadEnqueuedData();
        self->removeInterstitial();
        self->goBack();
    });
    container->setAlpha(0);
    addChildViewController(interstitial);
    interstitial->view()->setFrame(container->bounds());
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
        kInterstitialFade, fadeOptions(), [container] { container->setAlpha(1); },
        [completion](bool) {
            if (completion) completion();
        });
}

void OVLMovieController::dismissInterstitialAnimated(bool animated, std::function<void()> completion)
{
    if (interstitialViewController_) interstitialViewController_->willMoveToParentViewController(nullptr);
    if (Video* video = lineup_.videoAt(currentVideoIndex_)) Data::Store::instance().addRecentlyWatched(video);
    auto weak = weakSelf();
    auto finish = [weak, completion] {
        auto self = weak.lock();
        if (!self) return;
        self->removeInterstitial();
        self->runMoviePlayerAfterPreview();
        if (self->moviePlayer_ &&
            !(self->moviePlayer_->isPreparedToPlay() && self->moviePlayer_->isThePlaybackLikelyToKeepUp()))
            self->moviePlayer_->displayVideoLoadingIndicator();
        if (completion) completion();
    };
    auto container = interstitialContainerView();
    if (!animated || !container) {
        finish();
        return;
    }
    ui::ViewAnimation::animate(
        kInterstitialFade, fadeOptions(), [container] { container->setAlpha(0); }, [finish](bool) { finish(); });
}

void OVLMovieController::removeInterstitial()
{
    if (interstitialViewController_) {
        auto interstitial = interstitialViewController_;
        interstitial->setBackButtonHandler(nullptr);
        interstitial->willMoveToParentViewController(nullptr);
        interstitial->view()->removeFromSuperview();
        interstitial->removeFromParentViewController();
        interstitialViewController_.reset();
    }
    if (auto container = interstitialContainerView()) view()->sendSubviewToBack(container.get());
}

}  // namespace OVL
