/*
 * Shows a video interstitial as a child view controller inside a container view and takes it away
 * again. `present` stores the new controller in `current_`, and `remove` detaches it and clears
 * that field. `fadeOut` only changes the container's alpha and calls back, so the removal is a
 * separate call.
 */
#include "services/playback/interstitial_presenter.h"

#include <algorithm>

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

void OVLInterstitialPresenter::present(ui::ViewController& host, const ui::ViewRef& container,
                                       const OVLInterstitialAttributesRef& attributes,
                                       const std::string& backButtonTitle, std::function<void()> backButtonHandler,
                                       bool animated, std::function<void()> completion)
{
    auto interstitial = std::make_shared<OVLVideoInterstitialsViewController>();
    interstitial->setBackButtonTitle(backButtonTitle);
    interstitial->setBackButtonHandler(std::move(backButtonHandler));
    container->setAlpha(0);
    // Brings the container's frame up to date before it is read below.
    host.view()->layoutIfNeeded();

    host.addChildViewController(interstitial);
    const auto frame = container->frame();
    // Landscape whichever way the container is turned: 768 by 1024 gives 1024 by 768.
    interstitial->view()->setFrame(ui::Rect::make(0, 0, std::max(frame.width(), frame.height()),
                                                  std::min(frame.width(), frame.height())));
    container->addSubview(interstitial->view());
    interstitial->didMoveToParentViewController(&host);
    interstitial->setApiProvidedAttributes(attributes);
    host.view()->bringSubviewToFront(container.get());
    // Must come before `current_` is replaced, or the new interstitial would lose its handler.
    if (current_) current_->setBackButtonHandler(nullptr);
    current_ = interstitial;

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

void OVLInterstitialPresenter::fadeOut(const ui::ViewRef& container, bool animated, std::function<void()> finish)
{
    // Unlike the completion of `present`, `finish` is called unchecked and must not be empty.
    if (!animated || !container) {
        finish();
        return;
    }
    ui::ViewAnimation::animate(
        kFadeDuration, fadeOptions(), [container] { container->setAlpha(0); }, [finish](bool) { finish(); });
}

void OVLInterstitialPresenter::remove(ui::ViewController& host, const ui::ViewRef& container)
{
    if (current_) {
        // Held in a local so that `current()` is already empty while the controller detaches, yet
        // the object lives until the last call here.
        auto interstitial = std::move(current_);
        current_.reset();
        interstitial->willMoveToParentViewController(nullptr);
        interstitial->view()->removeFromSuperview();
        interstitial->removeFromParentViewController();
    }
    if (container) host.view()->sendSubviewToBack(container.get());
}

}  // namespace ovl
