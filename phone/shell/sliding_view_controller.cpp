/*
 * Builds the navigation controller and the side menu from the phone storyboard on the first
 * appearance, then reacts to menu notifications, timers and deep links. The menu's notifications
 * reach the overlay methods through tokens held from viewWillAppear to viewWillDisappear. The
 * preview is a chain: a delayed open, a slide, a delayed close and a slide back, with
 * previewPending_ true until the last slide ends. A deep link first clears the menu, the overlay
 * and a presented screen, and only then is routed by its keys. Delayed and queued work holds the
 * controller weakly, so it does nothing once the controller is gone.
 */
#include "phone/shell/sliding_view_controller.h"

#include <cmath>
#include <sstream>

#include "services/data/data_store.h"
#include "services/app/analytics_utility.h"
#include "phone/shell/neighbour_screens.h"
#include "phone/shell/storyboard_iphone.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/video_player_presentation.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/user_defaults.h"
#include "platform/foundation/user_defaults_text_values.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/visual_format.h"

namespace ovl {

namespace {

constexpr const char* kOpenPreview = "openMenuPreview";
constexpr const char* kClosePreview = "closeMenuPreview";
constexpr const char* kShowInfoScene = "OVLShowInfoViewController";

// The integer value of a deep link's identifier: a number, or the leading
// integer of a text.
std::int64_t integerOf(const foundation::Value& value)
{
    if (value.isInteger()) return value.asInteger();
    // The cast drops the fraction, so 41.9 looks up item 41.
    if (value.isDouble()) return static_cast<std::int64_t>(value.asDouble());
    if (value.isBool()) return value.asBool() ? 1 : 0;
    if (value.isString()) return foundation::integerValue(value.asString());
    // A value of another kind counts as 0, and the callers look that up like a given identifier.
    return 0;
}

// A missing key and a value that is not text both give nullopt, so callers need not tell them
// apart.
OptionalText textOf(const foundation::Dictionary& info, const char* key)
{
    auto it = info.find(key);
    if (it == info.end() || !it->second.isString()) return std::nullopt;
    return it->second.asString();
}

}  // namespace

// Drops preview steps still waiting in the main run loop for this object. The raw pointer serves
// as the key, since shared_from_this() can no longer be used in a destructor.
OVLSlidingViewController::~OVLSlidingViewController() { foundation::RunLoop::main().cancelPerforms(this); }

// The controller must already be owned by a shared_ptr, so this cannot be called from a
// constructor. The static cast is enough because the object is known to be of this class.
std::weak_ptr<OVLSlidingViewController> OVLSlidingViewController::weakSelf()
{
    return std::static_pointer_cast<OVLSlidingViewController>(shared_from_this());
}

void OVLSlidingViewController::makeChildren()
{
    // viewWillAppear calls this on each appearance; a primary controller that is already there
    // keeps its navigation stack and menu. When an earlier try failed, primary_ is still null and
    // the next appearance tries again.
    if (primary_) return;
    if (ui::Device::idiom() == ui::UserInterfaceIdiom::Pad) {
        foundation::log("No iPad Storyboard... yet.");
        return;
    }
    auto board = ui::Storyboard::named(kOVLStoryboardIPhoneName);
    if (!board) return;
    primary_ = std::dynamic_pointer_cast<ui::NavigationController>(
        board->instantiateViewControllerWithIdentifier(kOVLRootNavigationControllerScene));
    if (!primary_) return;
    setTopViewController(primary_);
    auto menu = std::dynamic_pointer_cast<OVLAppMenuTableViewController>(
        board->instantiateViewControllerWithIdentifier(kOVLAppMenuTableViewControllerScene));
    if (menu) {
        // The menu needs the primary controller as its target, which is why primary_ is made first
        // and a failure there ends the method.
        menu->setTargetNavigationController(primary_);
        setUnderRightViewController(menu);
        // menu_ is weak: appMenuTableViewController() returns null once nothing else holds the
        // menu, and callers must check for that.
        menu_ = menu;
    }
    // Peek and reveal add up to 320 here (80 + 240), as do the preview's amounts (186 + 134). Keep
    // both pairs on the same sum when changing one of them.
    setAnchorLeftPeekAmount(kPeekAmount);
    setAnchorLeftRevealAmount(kRevealAmount);
    underRightWidthFixedToReveal = true;
}

// Moves the pan gesture along with the top view, so that dragging works on the new view and no
// longer on the old one. The old controller has to be read before the base class replaces it.
void OVLSlidingViewController::setTopViewController(const ui::ViewControllerRef& controller)
{
    const auto& pan = panGesture();
    // A view that was never loaded has no gesture to lose, and asking for it here could load it
    // for nothing.
    if (auto old = topViewController(); old && old->isViewLoaded()) old->view()->removeGestureRecognizer(pan.get());
    ui::SlidingViewController::setTopViewController(controller);
    if (controller) controller->view()->addGestureRecognizer(pan);
}

void OVLSlidingViewController::viewWillAppear(bool animated)
{
    ui::SlidingViewController::viewWillAppear(animated);
    makeChildren();
    std::weak_ptr<OVLSlidingViewController> weak = weakSelf();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Emptying the list first keeps it at two tokens even if the view appears twice without
    // disappearing in between; otherwise one menu movement could be handled twice.
    menuObservations_.clear();
    menuObservations_.push_back(center.addObserver(kUnderRightWillAppearNotification, this,
                                                   [weak](const foundation::Notification&) {
                                                       if (auto self = weak.lock()) self->topViewMovedLeft();
                                                   }));
    menuObservations_.push_back(center.addObserver(kUnderRightWillDisappearNotification, this,
                                                   [weak](const foundation::Notification&) {
                                                       if (auto self = weak.lock()) self->topViewRestored();
                                                   }));
}

void OVLSlidingViewController::viewWillDisappear(bool animated)
{
    ui::SlidingViewController::viewWillDisappear(animated);
    menuObservations_.clear();
}

void OVLSlidingViewController::viewDidAppear(bool animated)
{
    ui::SlidingViewController::viewDidAppear(animated);
    foundation::NotificationCenter::defaultCenter().post(kOVLSlidingViewControllerDidFinishLoadingNotification,
                                                         shared_from_this());
    showMenuPreviewIfNeeded();
}

void OVLSlidingViewController::prepareForSegue(ui::StoryboardSegue&, const Sender&) {}

// The screen the user sees decides on rotation, so a player can allow landscape while the others
// stay upright. Before makeChildren() has succeeded there is no such screen, and portrait applies.
unsigned OVLSlidingViewController::supportedInterfaceOrientations() const
{
    auto visible = primary_ ? primary_->visibleViewController() : nullptr;
    return visible ? visible->supportedInterfaceOrientations() : ui::InterfaceOrientationMaskPortrait;
}

ui::InterfaceOrientation OVLSlidingViewController::preferredInterfaceOrientationForPresentation() const
{
    auto visible = primary_ ? primary_->visibleViewController() : nullptr;
    return visible ? visible->preferredInterfaceOrientationForPresentation() : ui::InterfaceOrientation::Portrait;
}

void OVLSlidingViewController::showMenuPreviewIfNeeded()
{
    // The stored flag is only read here. openMenuPreview() sets it, so a preview that is cancelled
    // during the delay is still due next time.
    if (foundation::UserDefaults::standard().boolForKey(kOVLHasMenuBeenShownOnInitialOpenUserDefaultsKey)) return;
    previewPending_ = true;
    std::weak_ptr<OVLSlidingViewController> weak = weakSelf();
    foundation::RunLoop::main().perform(shared_from_this(), kOpenPreview, kPreviewOpenDelay, [weak] {
        if (auto self = weak.lock()) self->openMenuPreview();
    });
}

void OVLSlidingViewController::openMenuPreview()
{
    // A direct call may come before the scheduled one; cancelling that one keeps the menu from
    // opening a second time.
    foundation::RunLoop::main().cancelPerforms(this, kOpenPreview);
    previewPending_ = true;
    // The narrower reveal of 134 instead of 240 must be set before the slide, which takes its
    // distance from these amounts.
    setAnchorLeftPeekAmount(kPreviewPeekAmount);
    setAnchorLeftRevealAmount(kPreviewRevealAmount);
    std::weak_ptr<OVLSlidingViewController> weak = weakSelf();
    anchorTopViewToLeft(true, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // The closing delay of 0.75 seconds starts when the slide has finished, so the slide's own
        // duration does not shorten the time the menu is seen.
        foundation::RunLoop::main().perform(self, kClosePreview, kPreviewCloseDelay, [weak] {
            if (auto me = weak.lock()) me->closeMenuPreview();
        });
    });
    auto& defaults = foundation::UserDefaults::standard();
    // Stored as soon as the preview starts, not when it closes: quitting the application halfway
    // does not bring the preview back at the next launch.
    defaults.setBool(kOVLHasMenuBeenShownOnInitialOpenUserDefaultsKey, true);
    defaults.synchronize();
}

void OVLSlidingViewController::closeMenuPreview()
{
    foundation::RunLoop::main().cancelPerforms(this, kClosePreview);
    std::weak_ptr<OVLSlidingViewController> weak = weakSelf();
    // The normal amounts return only in the completion, so the preview's amounts stay in force
    // while the view slides back. Until then isMenuPreviewPending() remains true.
    resetTopView(true, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->setAnchorLeftPeekAmount(kPeekAmount);
        self->setAnchorLeftRevealAmount(kRevealAmount);
        self->previewPending_ = false;
    });
}

// Made on first use and then kept, so one overlay serves all screens and moves from one to the
// next.
const std::shared_ptr<ui::View>& OVLSlidingViewController::topViewOverlayView()
{
    if (!overlay_) {
        overlay_ = ui::View::make<ui::View>(view()->bounds());
        overlay_->setBackgroundColor(ovlSlidingViewTopViewOverlayColor());
    }
    return overlay_;
}

void OVLSlidingViewController::topViewMovedLeft()
{
    showTopViewOverlay();
    // A progress display would otherwise stay in front of the opened menu.
    if (ui::ProgressHUD::shared().isVisible()) ui::ProgressHUD::shared().dismiss();
}

void OVLSlidingViewController::topViewRestored() { hideTopViewOverlay(); }

void OVLSlidingViewController::showTopViewOverlay()
{
    std::weak_ptr<OVLSlidingViewController> weak = weakSelf();
    foundation::MainQueue::async([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto top = self->topViewController();
        // With a navigation controller on top, the overlay goes into the view of its current
        // screen, not over the whole controller, so the navigation bar is not covered by it.
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(top)) top = nav->topViewController();
        if (!top) return;
        auto overlay = self->topViewOverlayView();
        overlay->setHidden(false);
        // Starts fully transparent, since an earlier fade may have left another alpha, and leaves
        // its former host because the current screen may have changed since the last time.
        overlay->setAlpha(0);
        overlay->removeFromSuperview();
        auto host = top->view();
        host->addSubview(overlay);
        const std::map<std::string, ui::ViewRef> views = {{"overlayView", overlay}};
        // The two formats pin the overlay to all four edges of the host, so it follows the host's
        // size instead of the bounds it was made with.
        for (const char* format : {"H:|[overlayView]|", "V:|[overlayView]|"})
            for (auto& constraint : ui::constraintsWithVisualFormat(format, views)) host->addConstraint(constraint);
        // Settles the overlay's frame before the animation, so that only the alpha is animated and
        // the overlay does not grow into place.
        host->layoutIfNeeded();
        ui::ViewAnimation::animate(kOverlayFadeDuration, [overlay] { overlay->setAlpha(1.0); });
    });
}

void OVLSlidingViewController::hideTopViewOverlay()
{
    std::weak_ptr<OVLSlidingViewController> weak = weakSelf();
    foundation::MainQueue::async([weak] {
        auto self = weak.lock();
        // Reads overlay_ directly, not through topViewOverlayView(), so that hiding never creates
        // an overlay that was not shown.
        if (!self || !self->overlay_) return;
        auto overlay = self->overlay_;
        // The completion waits in the overlay's own animation: it holds the
        // overlay weakly so that the two never keep each other alive.
        std::weak_ptr<ui::View> weakOverlay = overlay;
        ui::ViewAnimation::animate(
            kOverlayFadeDuration, [overlay] { overlay->setAlpha(0); },
            [weakOverlay](bool) {
                auto faded = weakOverlay.lock();
                if (!faded) return;
                faded->removeFromSuperview();
                faded->setHidden(true);
            });
    });
}

// Brings the container back to a plain state before routing. The overlay is taken away at once,
// without the fade, because the screen below it may be about to be replaced.
void OVLSlidingViewController::handleDeepLinkNavigationRequestWithInfo(const foundation::Dictionary& info)
{
    resetTopView(true);
    if (overlay_) {
        overlay_->removeFromSuperview();
        overlay_->setHidden(true);
    }
    if (presentedViewController()) {
        std::weak_ptr<OVLSlidingViewController> weak = weakSelf();
        // Routing waits for the dismissal and a further 0.3 seconds, as a new screen cannot be
        // presented reliably while another is leaving. The dictionary is captured by value, since
        // the caller's reference may be gone by then.
        dismissViewController(false, [weak, info] {
            foundation::MainQueue::after(kRoutingDelayAfterDismissal, [weak, info] {
                if (auto self = weak.lock()) self->handleDeepLinkNavigationRequestAfterCleanupWithInfo(info);
            });
        });
        return;
    }
    handleDeepLinkNavigationRequestAfterCleanupWithInfo(info);
}

void OVLSlidingViewController::showContentPage(const std::shared_ptr<OVLContentItem>& item)
{
    auto board = ui::Storyboard::named(kOVLStoryboardIPhoneName);
    auto page = board ? board->instantiateViewControllerWithIdentifier(kShowInfoScene) : nullptr;
    // The item is handed over before the page enters the navigation stack, so the page has it when
    // it appears. A screen without this interface is still shown, only without the item.
    if (auto* screen = dynamic_cast<OVLContentCollectionItemScreen*>(page.get())) screen->setContentCollectionItem(item);
    foundation::NotificationCenter::defaultCenter().post(kOVLDeepLinkNavigationTraversalNotification);
    if (!page || !primary_) return;
    auto nav = primary_;
    // The page replaces the whole stack, so there is no earlier screen to go back to. The stack
    // changes without its own animation because the cross dissolve around it provides one.
    ui::ViewAnimation::transition(nav->view(), kShowPageCrossDissolve, ui::ViewTransition::CrossDissolve,
                                  [nav, page] { nav->setViewControllers({page}, false); });
}

// The first key found decides, in the order showID, seriesID, videoID, scene, videoIDCollection. A
// failed lookup ends the routing and does not try the next key: with showID 12 and videoID 7, an
// unknown show 12 means that nothing opens, not that video 7 plays.
void OVLSlidingViewController::handleDeepLinkNavigationRequestAfterCleanupWithInfo(const foundation::Dictionary& info)
{
    const OptionalText source = textOf(info, "source");
    const std::string parentPage = OVLAnalyticsUtility::pageNameForSectionName(source);
    auto store = OVLDataStore::sharedDataStore();
    if (auto it = info.find("showID"); it != info.end()) {
        auto show = store->showModelWithID(integerOf(it->second));
        if (!show) return;
        showContentPage(show);
        OVLAnalyticsUtility::trackAction(
            "Select Show", OVLAnalyticsUtility::selectShowDictionaryWithParentPage(parentPage, show,
                                                                                   store->seriesModelForShowModel(*show)));
        return;
    }
    if (auto it = info.find("seriesID"); it != info.end()) {
        auto series = store->seriesModelWithID(integerOf(it->second));
        if (!series) return;
        showContentPage(series);
        OVLAnalyticsUtility::trackAction("Select Show",
                                         OVLAnalyticsUtility::selectShowDictionaryWithParentPage(parentPage, nullptr, series));
        return;
    }
    if (auto it = info.find("videoID"); it != info.end()) {
        auto video = store->videoModelWithID(integerOf(it->second));
        if (!video) return;
        // The single video is also passed as a collection of one.
        presentOVLVideoPlayer(*this, video, {video}, std::nullopt, foundation::uppercased("Back"), false);
        OVLAnalyticsUtility::trackAction(
            "Play Video", OVLAnalyticsUtility::selectVideoDictionaryWithParentPage(
                              parentPage, source, video, store->showModelForVideoModel(*video),
                              store->seriesModelForVideoModel(*video)));
        return;
    }
    if (auto it = info.find("scene"); it != info.end()) {
        if (auto menu = appMenuTableViewController()) menu->handleDeepLinkNavigationRequestForScene(it->second);
        return;
    }
    if (auto it = info.find("videoIDCollection"); it != info.end() && it->second.isString()) {
        std::vector<std::shared_ptr<OVLVideoModel>> videos;
        std::stringstream pieces(it->second.asString());
        // Unknown identifiers are skipped and the order is kept: "4,9,12" without a video 9 gives
        // 4 and 12, and the player starts with 4. If none is found, no player opens.
        for (std::string piece; std::getline(pieces, piece, ',');)
            if (auto video = store->videoModelWithID(foundation::integerValue(piece))) videos.push_back(video);
        if (!videos.empty())
            presentOVLVideoPlayer(*this, videos.front(), videos, std::nullopt, foundation::uppercased("Back"), false);
    }
}

}  // namespace ovl
