// The movie controller's lineup drawer and detail strip: where they sit, how
// the screen modes show them, what a tapped thumbnail plays, and how the
// drawer and the info popup hold and release the chrome.
#include "platform/foundation/notification_center.h"
#include "platform/ui/view_animation.h"
#include "tablet/player/lineup_navigation.h"
#include "tablet/player/movie_controller.h"
#include "tablet/player/screen_layout.h"

namespace OVL {

namespace {

constexpr double kDrawerFade = 0.5;
constexpr double kFirstVideoDrawerTime = 2.5;
const ui::Point kDetailOrigin{35, 583};

// The animation block holds the view by shared pointer, so the view outlives its removal from the
// controller for as long as the block does.
void fade(const std::shared_ptr<ui::View>& view, double alpha)
{
    ui::ViewAnimationOptions linear;
    linear.curve = ui::TimingFunction::linear();
    ui::ViewAnimation::animate(kDrawerFade, linear, [view, alpha] { view->setAlpha(alpha); });
}

// Takes a child out in the order containment asks for: the notice of a null parent first, then the
// view, then the link to the parent. Callers reset their own pointer only afterwards, since the
// child is used throughout.
void detach(ui::ViewController& child)
{
    child.willMoveToParentViewController(nullptr);
    child.view()->removeFromSuperview();
    child.removeFromParentViewController();
}

}  // namespace

// The drawer and the detail strip take turns: opening the drawer fades the strip out and closes
// its info popup, closing it fades the strip back in. The drawer gets the groups lineup_ holds at
// this moment.
void OVLMovieController::addLineupDrawer()
{
    auto drawer = std::make_shared<OVLThumbsController>();
    auto weak = weakSelf();
    drawer->delegate.thumbnailTapped = [weak](int group, int video) {
        if (auto self = weak.lock()) self->thumbnailTapped(group, video);
    };
    drawer->delegate.thumbnailsOpening = [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Comes before the check for the strip, so the chrome hears of the opening even when there
        // is no strip.
        self->chromeTriggered(ChromeTrigger::DrawerOpening);
        if (!self->details_) return;
        fade(self->details_->view(), 0);
        self->details_->closeFromInfo();
    };
    drawer->delegate.thumbnailsClosing = [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->details_) fade(self->details_->view(), 1);
        self->chromeTriggered(ChromeTrigger::DrawerClosing);
    };
    drawer->view()->setAlpha(0);
    drawer->setPlaylist(lineup_.groups());
    addChildViewController(drawer);
    holdAll_->addSubview(drawer->view());
    drawer->didMoveToParentViewController(this);
    thumbnails_ = drawer;
}

void OVLMovieController::addDetailStrip()
{
    auto details = std::make_shared<OVLDetailViewController>();
    details->view()->setAlpha(0);
    addChildViewController(details);
    holdAll_->addSubview(details->view());
    // The popup is a subview of holdAll_ in its own right, not of the strip, which is why
    // removeLineupDrawerAndDetails takes it out separately.
    holdAll_->addSubview(details->fromInfo());
    details->didMoveToParentViewController(this);
    details_ = details;

    auto weak = weakSelf();
    auto& center = foundation::NotificationCenter::defaultCenter();
    const auto trigger = [weak](ChromeTrigger chrome) {
        return [weak, chrome](const foundation::Notification&) {
            if (auto self = weak.lock()) self->chromeTriggered(chrome);
        };
    };
    // Both notices are observed for this strip object only, and turn the popup's opening and
    // closing into chrome triggers.
    notices_.push_back(center.addObserver(kInfoPopupOpenedNotice, details.get(), trigger(ChromeTrigger::InfoPopupOpened)));
    notices_.push_back(center.addObserver(kInfoPopupClosedNotice, details.get(), trigger(ChromeTrigger::InfoPopupClosed)));
}

void OVLMovieController::removeLineupDrawerAndDetails()
{
    if (details_) {
        detach(*details_);
        details_->fromInfo()->removeFromSuperview();
        details_.reset();
    }
    if (thumbnails_) {
        // Emptied before the drawer is taken down, so that nothing it reports on its way out
        // reaches the controller.
        thumbnails_->delegate = {};
        thumbnails_->view()->layer()->removeAllAnimations();
        detach(*thumbnails_);
        thumbnails_.reset();
    }
}

// The info popup closes on every mode change, the drawer only when the new mode is not Basic. The
// drawer takes the same alpha as the control bar.
void OVLMovieController::configureDrawerAndDetails(ScreenMode mode)
{
    if (details_) details_->closeFromInfo();
    if (mode != ScreenMode::Basic && thumbnails_) thumbnails_->close();
    const ChromeLayout chrome = chromeLayout(mode);
    if (thumbnails_) thumbnails_->view()->setAlpha(chrome.barAlpha);
    if (!details_) return;
    const auto strip = details_->view();
    if (mode != ScreenMode::Basic) {
        // A fade the drawer's closing began must not bring the strip back.
        strip->layer()->removeAllAnimations();
        strip->setAlpha(chrome.detailAlpha);
        return;
    }
    // With the drawer open the strip stays faded out; the drawer's closing callback brings it
    // back.
    if (!thumbnails_ || !thumbnails_->isOpen()) strip->setAlpha(chrome.detailAlpha);
    // Only the origin is fixed here; the strip keeps whatever size it has.
    const ui::Rect frame = strip->frame();
    strip->setFrame(ui::Rect::make(kDetailOrigin.x, kDetailOrigin.y, frame.width(), frame.height()));
}

void OVLMovieController::showEntryInDrawerAndDetails(LineupIndex index)
{
    if (thumbnails_) thumbnails_->highlightThumbForGroup(index.first, index.second);
    if (details_) details_->closeFromInfo();
    if (thumbnails_) thumbnails_->close();
    // Set after the popup has been closed, so the popup is not open while the strip changes to
    // another video.
    if (details_) details_->setVideo(lineup_.videoAt(index));
}

// Shows the lineup briefly: the drawer opens and is told to close again after 2.5 seconds.
void OVLMovieController::openLineupForFirstVideo()
{
    if (!thumbnails_) return;
    thumbnails_->open();
    thumbnails_->closeAfter(kFirstVideoDrawerTime);
}

// The engine is asked to move first; if it does not, or the player is closed, the popup and the
// drawer stay as they are. The highlight is not touched here: it follows through
// updateUIforPlaybackEntry when the engine reports the new video.
void OVLMovieController::thumbnailTapped(int group, int video)
{
    if (closed_ || !moveEngineToVideoAt(*engine_, lineup_, {group, video})) return;
    if (details_) details_->closeFromInfo();
    if (thumbnails_) thumbnails_->close();
}

}  // namespace OVL
