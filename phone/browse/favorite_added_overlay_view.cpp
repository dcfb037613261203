/*
 * Builds a full-size overlay over a screen, fades it in, and after a delay or a tap fades it out
 * and removes it. The free functions at the end are the way in: they check a stored flag, then
 * create the overlay, set its orientation, attach it and display it, in that order. Its content
 * comes from a nib registered in code, whose label, constraint and button become the overlay's own
 * fields. Closures hold the overlay weakly, except the delayed hide, which owns it until it runs.
 */
#include "phone/browse/favorite_added_overlay_view.h"

#include "phone/shell/neighbour_screens.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/image_view.h"
#include "platform/ui/nib.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/visual_format.h"

namespace ovl {

namespace {

constexpr const char* kDelayedHideKind = "hideOverlay";

// The interface file's top-level view: the picture, the confirmation and
// the button, laid out around the view's centre.
class OVLFavoriteAddedOverlayContent : public ui::View {
public:
    std::shared_ptr<ui::Label> label;
    // Kept so that a change of orientation can alter its constant instead of rebuilding the
    // layout.
    std::shared_ptr<ui::LayoutConstraint> labelCenterY;
    std::shared_ptr<ui::Button> button;
};

// Returns a single top-level view, which initializeUsingDefaultNib() fetches with Nib::first() and
// casts back to this content type to reach its fields.
std::vector<ui::ViewRef> buildOverlayContent()
{
    // The size is a starting value: the initializer replaces it with the overlay's bounds and then
    // pins the edges.
    auto content = ui::View::make<OVLFavoriteAddedOverlayContent>(ui::Rect::make(0, 0, 320, 568));
    content->setBackgroundColor(ovlOverlayDarkColor());
    auto picture = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, 120, 110), ui::Image::named("overlay_favoriteAdded"));
    content->addSubview(picture);
    content->addConstraint(ui::LayoutConstraint::make(picture, ui::LayoutAttribute::CenterX, ui::LayoutRelation::Equal,
                                                      content, ui::LayoutAttribute::CenterX, 1, 0));
    // Raises the picture's centre 20 above the view's. In a view 568 high the centre is at 284, so
    // the picture centres on 264 and the label, offset by 103, on 387.
    content->addConstraint(ui::LayoutConstraint::make(picture, ui::LayoutAttribute::CenterY, ui::LayoutRelation::Equal,
                                                      content, ui::LayoutAttribute::CenterY, 1, -20));
    content->label = ui::View::make<ui::Label>(ui::Rect::make(0, 0, 280, 64));
    content->label->setNumberOfLines(2);
    content->label->setTextAlignment(ui::TextAlignment::Center);
    content->label->setTextColor(ovlTitleColor());
    content->label->setText("This video was added\nto your Favorites");
    content->addSubview(content->label);
    content->addConstraint(ui::LayoutConstraint::make(content->label, ui::LayoutAttribute::CenterX,
                                                      ui::LayoutRelation::Equal, content, ui::LayoutAttribute::CenterX, 1, 0));
    content->labelCenterY = ui::LayoutConstraint::make(content->label, ui::LayoutAttribute::CenterY,
                                                       ui::LayoutRelation::Equal, content, ui::LayoutAttribute::CenterY, 1,
                                                       OVLFavoriteAddedOverlayView::kPortraitLabelOffset);
    content->addConstraint(content->labelCenterY);
    content->button = ui::View::make<ui::Button>(ui::Rect::make(0, 0, 200, 44));
    content->button->setTitle("VIEW FAVORITES");
    content->button->setTitleColor(ovlMenuItemSelectedTextColor());
    content->addSubview(content->button);
    content->addConstraint(ui::LayoutConstraint::make(content->button, ui::LayoutAttribute::CenterX,
                                                      ui::LayoutRelation::Equal, content, ui::LayoutAttribute::CenterX, 1, 0));
    // The button hangs 16 below the label rather than from the view, so changing labelCenterY
    // moves both together.
    content->addConstraint(ui::LayoutConstraint::make(content->button, ui::LayoutAttribute::Top, ui::LayoutRelation::Equal,
                                                      content->label, ui::LayoutAttribute::Bottom, 1, 16));
    return {content};
}

}  // namespace

void registerOVLFavoriteAddedOverlayNib()
{
    // A function-local static runs its initializer once, even with concurrent first calls, so
    // later calls register nothing.
    static const bool registered = [] {
        ui::Nib::registerNib(kOVLFavoriteAddedOverlayViewNib, [](const ui::Nib::Owner&) { return buildOverlayContent(); });
        return true;
    }();
    (void)registered;
}

// Works in two steps because the initializer calls shared_from_this(), which needs a shared_ptr to
// own the object already; a constructor could not do this work.
std::shared_ptr<OVLFavoriteAddedOverlayView> OVLFavoriteAddedOverlayView::initUsingDefaultNib()
{
    auto overlay = std::make_shared<OVLFavoriteAddedOverlayView>();
    overlay->initializeUsingDefaultNib();
    return overlay;
}

// For closures that outlive the call or are stored in the overlay's own children. A strong pointer
// in the button's handler would form a cycle: overlay, content, button, closure, overlay.
std::weak_ptr<OVLFavoriteAddedOverlayView> OVLFavoriteAddedOverlayView::weakSelf()
{
    return std::static_pointer_cast<OVLFavoriteAddedOverlayView>(shared_from_this());
}

// May run again on the same overlay: existing subviews are kept, while the tap recognizer is
// replaced and the view returns to its hidden, transparent state.
void OVLFavoriteAddedOverlayView::initializeUsingDefaultNib()
{
    setBackgroundColor(ui::Color::clear());
    interfaceOrientation_ = ui::InterfaceOrientation::Portrait;
    if (subviews().empty()) {
        registerOVLFavoriteAddedOverlayNib();
        // The cast gives null if the nib's first view is of another type. The overlay then stays
        // empty and its label, constraint and button fields stay null, so code using them must
        // check.
        auto content = std::dynamic_pointer_cast<OVLFavoriteAddedOverlayContent>(ui::Nib::first(kOVLFavoriteAddedOverlayViewNib));
        if (content) {
            addedToFavoritesLabel = content->label;
            addedToFavoritesLabelCenterYConstraint = content->labelCenterY;
            viewFavoritesButton = content->button;
            content->setFrame(bounds());
            addConstraintsForFullsizedSubview(content, shared_from_this());
            if (auto font = ovlFavoritesAddedTitleFont()) addedToFavoritesLabel->setFont(*font);
            if (auto font = ovlFavoritesAddedButtonFont()) viewFavoritesButton->titleLabel()->setFont(*font);
            auto weak = weakSelf();
            viewFavoritesButton->addTarget(
                [weak](ui::Control&) {
                    if (auto overlay = weak.lock()) overlay->viewFavoritesButtonTapped();
                },
                ui::ControlEventTouchUpInside);
        }
    }
    // Walks a copy, since each removal changes the view's own list. Clearing first keeps a
    // repeated initialization from stacking tap handlers.
    const auto earlier = gestureRecognizers();
    for (const auto& recognizer : earlier) removeGestureRecognizer(recognizer.get());
    auto tap = std::make_shared<ui::TapGestureRecognizer>(1);
    auto weak = weakSelf();
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto overlay = weak.lock()) overlay->overlayViewTapped();
    });
    addGestureRecognizer(tap);
    // The starting state for displayOverlay(), which unhides the view and animates alpha from 0 to
    // 1.
    setHidden(true);
    setAlpha(0);
}

// Moves the label, and the button with it, to suit the height. In a landscape view 320 high the
// label centres on 160 + 70 = 230, where the portrait offset would give 263.
void OVLFavoriteAddedOverlayView::setInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    interfaceOrientation_ = orientation;
    const bool landscape = ui::isLandscape(orientation);
    if (addedToFavoritesLabelCenterYConstraint)
        addedToFavoritesLabelCenterYConstraint->setConstant(landscape ? kLandscapeLabelOffset : kPortraitLabelOffset);
    // Layout waits for a later turn of the main queue. When called on the main thread before the
    // overlay is attached, as in the display function below, the pass therefore runs with the
    // overlay already in its superview.
    auto weak = weakSelf();
    foundation::MainQueue::async([weak] {
        if (auto overlay = weak.lock()) {
            overlay->setNeedsLayout();
            overlay->layoutIfNeeded();
        }
    });
}

void OVLFavoriteAddedOverlayView::addAsFullsizedInSuperview(const std::shared_ptr<ui::View>& superview)
{
    addConstraintsForFullsizedSubview(shared_from_this(), superview);
}

// Serves two levels: the content inside the overlay, and the overlay inside a screen's view. The
// subview is added first because the constraints tie it to its superview's edges.
void OVLFavoriteAddedOverlayView::addConstraintsForFullsizedSubview(const std::shared_ptr<ui::View>& subview,
                                                                    const std::shared_ptr<ui::View>& superview)
{
    superview->addSubview(subview);
    // Otherwise the constraints derived from the frame would compete with the edge constraints
    // added below.
    subview->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The bars stand for the superview's edges; with no gap written between them and the subview,
    // it fills the full width and height.
    for (const char* format : {"H:|[subview]|", "V:|[subview]|"})
        for (auto& constraint : ui::constraintsWithVisualFormat(format, {{"subview", subview}}))
            superview->addConstraint(constraint);
    superview->setNeedsLayout();
}

// Needs the overlay attached beforehand, or there is no parent to raise it in. The five seconds
// start when the fade-in completes, so an untouched overlay is gone about 0.3 + 5 + 0.3 = 5.6 s
// after this call.
void OVLFavoriteAddedOverlayView::displayOverlay()
{
    if (auto parent = superview()) parent->bringSubviewToFront(this);
    // Must precede the animation, as a hidden view would show nothing of the fade.
    setHidden(false);
    auto weak = weakSelf();
    ui::ViewAnimation::animate(
        kFadeDuration, [weak] {
            if (auto overlay = weak.lock()) overlay->setAlpha(1);
        },
        [weak](bool) {
            auto overlay = weak.lock();
            if (!overlay) return;
            // The pending hide holds the overlay until it has run.
            foundation::RunLoop::main().perform(overlay, kDelayedHideKind, kDisplayDuration,
                                                [overlay] { overlay->hideOverlay(); });
        });
}

void OVLFavoriteAddedOverlayView::hideOverlay()
{
    // A tap does not cancel the timed hide. If the tap's fade has finished by then, the timed call
    // finds the view hidden and ends here.
    if (isHidden()) return;
    auto weak = weakSelf();
    ui::ViewAnimation::animate(
        kFadeDuration, [weak] {
            if (auto overlay = weak.lock()) overlay->setAlpha(0);
        },
        [weak](bool) {
            auto overlay = weak.lock();
            if (!overlay) return;
            overlay->setHidden(true);
            // The superview may hold the last other reference; the local pointer keeps the overlay
            // alive until this closure returns.
            overlay->removeFromSuperview();
        });
}

// hideOverlay() merely starts the fade, so the notification goes out while the overlay is still
// visible. Navigation is left to whoever observes it.
void OVLFavoriteAddedOverlayView::viewFavoritesButtonTapped()
{
    hideOverlay();
    foundation::NotificationCenter::defaultCenter().post(kOVLFavoritesCrossLinkNavigationRequestedNotification);
}

void displayFavoriteAddedOverlayIfNeeded(ui::ViewController& controller)
{
    displayFavoriteAddedOverlayIfNeededForOrientation(controller, ui::InterfaceOrientation::Portrait);
}

// The flag is read before anything is built, so later calls cost one lookup. It is set as soon as
// display starts, so an overlay dismissed after one second still counts as shown.
void displayFavoriteAddedOverlayIfNeededForOrientation(ui::ViewController& controller,
                                                       ui::InterfaceOrientation orientation)
{
    auto& defaults = foundation::UserDefaults::standard();
    if (defaults.boolForKey(kOVLFavoriteAddedDisplayUserDefaultsKey)) return;
    auto overlay = OVLFavoriteAddedOverlayView::initUsingDefaultNib();
    overlay->setInterfaceOrientation(orientation);
    overlay->addAsFullsizedInSuperview(controller.view());
    overlay->displayOverlay();
    defaults.setBool(kOVLFavoriteAddedDisplayUserDefaultsKey, true);
}

}  // namespace ovl
