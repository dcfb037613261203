/*
 * Builds the interstitial's view tree in code, registers that builder as a nib, and runs the
 * screen on top of a layer drawer. The view tree owns the subviews and constraints, while the
 * controller reaches them through weak outlets that are filled when the nib loads. The drawer's
 * root is a bare sublayer of the view's own layer, next to the layers of the button and logo, so
 * stacking order has to be restored whenever the root changes hands. Playing and cancelling are
 * passed to the drawer, and the status bar state is saved on appearing and put back on
 * disappearing.
 */
#include "services/playback/interstitials_view_controller.h"

#include <algorithm>
#include <mutex>

#include "services/playback/interstitial_colors.h"
#include "services/app/gotham_faces.h"
#include "platform/foundation/log.h"
#include "platform/ui/application.h"
#include "platform/ui/nib.h"
#include "platform/ui/screen.h"
#include "platform/ui/tap_gesture_recognizer.h"

namespace ovl {

// The interface file: the full-screen view, the back button's tappable area
// with its label, and the logo, placed by the four edge constraints.
struct OVLVideoInterstitialsInterfaceFile {
    static constexpr double kBackButtonWidth = 120;
    static constexpr double kBackButtonHeight = 44;

    // Runs when the nib registered under kNibName is loaded. It returns the root as the one
    // top-level view and wires the outlets as a side effect on the owner.
    static std::vector<ui::ViewRef> build(const ui::Nib::Owner& owner)
    {
        using ui::LayoutAttribute;
        using ui::LayoutConstraint;
        using ui::LayoutRelation;
        // The longer side is taken as the width, so the view starts in landscape whatever the
        // device's current orientation: a 375 x 667 screen gives a 667 x 375 root.
        const auto screen = ui::Screen::main().bounds().size;
        auto root = ui::View::make(ui::Rect::make(0, 0, std::max(screen.width, screen.height),
                                                  std::min(screen.width, screen.height)));
        root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);

        auto host = ui::View::make(ui::Rect::make(0, 0, kBackButtonWidth, kBackButtonHeight));
        auto label = ui::View::make<ui::Label>(ui::Rect::make(0, 0, kBackButtonWidth, kBackButtonHeight));
        label->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
        host->addSubview(label);
        root->addSubview(host);

        auto logo = std::make_shared<ui::ImageView>(ui::Image::named(OVLVideoInterstitialsViewController::kLogoImageName));
        logo->setContentMode(ui::ContentMode::ScaleAspectFit);
        root->addSubview(logo);

        // Item order decides the sign of the constants set later. Leading reads host = root + c,
        // while bottom and trailing read root = item + c, so a positive constant moves the item
        // inwards on all four edges: a bottom constant of 5 puts the host's bottom 5 points above
        // the root's. They stay 0 until viewDidLoad.
        auto hostLeading = LayoutConstraint::make(host, LayoutAttribute::Leading, LayoutRelation::Equal, root,
                                                  LayoutAttribute::Leading, 1, 0);
        auto hostBottom = LayoutConstraint::make(root, LayoutAttribute::Bottom, LayoutRelation::Equal, host,
                                                 LayoutAttribute::Bottom, 1, 0);
        auto logoTrailing = LayoutConstraint::make(root, LayoutAttribute::Trailing, LayoutRelation::Equal, logo,
                                                   LayoutAttribute::Trailing, 1, 0);
        auto logoBottom = LayoutConstraint::make(root, LayoutAttribute::Bottom, LayoutRelation::Equal, logo,
                                                 LayoutAttribute::Bottom, 1, 0);
        root->addConstraint(LayoutConstraint::make(host, LayoutAttribute::Width, kBackButtonWidth));
        root->addConstraint(LayoutConstraint::make(host, LayoutAttribute::Height, kBackButtonHeight));
        for (const auto& constraint : {hostLeading, hostBottom, logoTrailing, logoBottom}) root->addConstraint(constraint);

        // An owner of another type still gets the view, just without outlets. The outlets are
        // weak, so they stay valid only while the view tree holds these objects.
        if (auto controller = std::dynamic_pointer_cast<OVLVideoInterstitialsViewController>(owner)) {
            controller->backButtonLabel_ = label;
            controller->backButtonHostView_ = host;
            controller->logoImageView_ = logo;
            controller->backButtonHostViewLeadingSpaceConstraint_ = hostLeading;
            controller->backButtonHostViewBottomSpaceConstraint_ = hostBottom;
            controller->logoTrailingSpaceConstraint_ = logoTrailing;
            controller->logoBottomSpaceConstraint_ = logoBottom;
        }
        return {root};
    }
};

OVLVideoInterstitialsViewController::OVLVideoInterstitialsViewController()
    : interstitialLayerDrawer_(OVLVideoInterstitialLayerDrawer::make())
{
    // Registration is process-wide and needed once, however many controllers are made. It comes
    // before nibName is set, so the name can be resolved by the time the view loads.
    static std::once_flag registered;
    std::call_once(registered, [] { ui::Nib::registerNib(kNibName, &OVLVideoInterstitialsInterfaceFile::build); });
    nibName = kNibName;
}

void OVLVideoInterstitialsViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::black());
    // The distances are known only per device, so the constraints built with 0 get their constants
    // here. The outlets are used unchecked from here on, which requires that the nib was loaded
    // with this controller as its owner.
    const auto& distances = ui::Device::idiom() == ui::UserInterfaceIdiom::Pad ? kTabletDistances : kOtherDistances;
    backButtonHostViewLeadingSpaceConstraint()->setConstant(distances.backButtonLeading);
    backButtonHostViewBottomSpaceConstraint()->setConstant(distances.backButtonBottom);
    logoTrailingSpaceConstraint()->setConstant(distances.logoTrailing);
    logoBottomSpaceConstraint()->setConstant(distances.logoBottom);

    auto host = backButtonHostView();
    host->setBackgroundColor(ui::Color::clear());
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The view tree holds the recognizer and the controller holds the view, so a strong capture
    // would form a cycle. shared_from_this also requires that a shared_ptr already owns the
    // controller when its view loads.
    std::weak_ptr<OVLVideoInterstitialsViewController> weak =
        std::static_pointer_cast<OVLVideoInterstitialsViewController>(shared_from_this());
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->backButtonTapped();
    });
    host->addGestureRecognizer(tap);
    // A title set before the view loaded is not shown yet; it stays in backButtonTitle_ until
    // setApiProvidedAttributes writes it to the label.
    backButtonLabel()->setText(kDefaultBackButtonTitle);
}

void OVLVideoInterstitialsViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    updateInterstitialLayerSize();
    auto& application = ui::Application::shared();
    // Read before hiding, since afterwards the earlier state could no longer be told.
    // viewWillDisappear restores this value, so a bar that was already hidden stays hidden.
    statusBarWasHidden_ = application.isStatusBarHidden();
    application.setStatusBarHidden(true);
}

void OVLVideoInterstitialsViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    ui::Application::shared().setStatusBarHidden(statusBarWasHidden_);
}

void OVLVideoInterstitialsViewController::viewDidDisappear(bool animated)
{
    ui::ViewController::viewDidDisappear(animated);
    // Resetting here rather than in viewWillDisappear leaves the drawing in place while the view
    // is still on its way out.
    interstitialLayerDrawer_->reset();
}

void OVLVideoInterstitialsViewController::setBackButtonTitle(const std::string& title)
{
    // The title is stored even when there is no label yet. An empty title is stored as empty but
    // shows the default text.
    if (title == backButtonTitle_) return;
    backButtonTitle_ = title;
    if (auto label = backButtonLabel()) label->setText(title.empty() ? kDefaultBackButtonTitle : title);
}

void OVLVideoInterstitialsViewController::updateInterstitialLayerSize()
{
    const ui::Rect bounds = view()->bounds();
    // With an equal size the existing root is kept, along with whatever has been drawn into it.
    if (bounds.size == interstitialLayerDrawer_->layerSize()) return;
    // The previous root, if any, leaves with its size.
    if (const auto& previous = interstitialLayerDrawer_->layer()) previous->removeFromSuperlayer();
    interstitialLayerDrawer_->setLayerSize(bounds.size);
    const auto& root = interstitialLayerDrawer_->layer();
    root->setBackgroundColor(ui::Color::black());
    // Anchor and position together centre the root: for bounds of 667 x 375 at the origin the
    // position is (333.5, 187.5).
    root->setAnchorPoint({0.5, 0.5});
    root->setPosition({bounds.midX(), bounds.midY()});
    view()->layer()->addSublayer(root);
}

void OVLVideoInterstitialsViewController::setApiProvidedAttributes(const OVLInterstitialAttributesRef& attributes)
{
    // Compares pointers, not contents: another object with the same values rebuilds everything.
    // The view must have loaded by now, because the label, host and logo are used below without a
    // check.
    if (attributes == apiProvidedAttributes_) return;
    apiProvidedAttributes_ = attributes;
    const auto& layer = view()->layer();
    // A copy of the list, because each removal changes the layer's own one. This also strips the
    // layers of the back button and logo, which are added again at the end.
    const auto sublayers = layer->sublayers();
    for (const auto& sublayer : sublayers) sublayer->removeFromSuperlayer();

    auto label = backButtonLabel();
    // When the font can't be had, the label keeps its present one.
    if (auto font = ovlGothamMediumWithSize(15)) label->setFont(*font);
    label->setTextColor(ovlInterstitialTextColor());
    if (!backButtonTitle_.empty()) label->setText(backButtonTitle_);

    // The root must have its final size before the attributes reach the drawer, which builds the
    // interstitial from them.
    updateInterstitialLayerSize();
    interstitialLayerDrawer_->setApiProvidedAttributes(attributes, true);

    // The drawing lies under the back button, and the logo above everything.
    interstitialLayerDrawer_->layer()->removeFromSuperlayer();
    layer->addSublayer(interstitialLayerDrawer_->layer());
    auto host = backButtonHostView();
    auto logo = logoImageView();
    // Each added sublayer goes on top of the earlier ones, so the order drawing, button, logo is
    // the stacking order.
    layer->addSublayer(host->layer());
    layer->addSublayer(logo->layer());
    view()->bringSubviewToFront(logo.get());
}

void OVLVideoInterstitialsViewController::startPlayingWithCompletion(std::function<void()> completion)
{
    interstitialLayerDrawer_->startPlayingWithCompletion([completion = std::move(completion)] {
        foundation::log("interstitialLayerDrawer is done!");
        if (completion) completion();
    });
}

void OVLVideoInterstitialsViewController::backButtonTapped()
{
    // Set before the handler runs, since the handler may remove this controller, and a cancelled
    // timeline must not report its completion as well.
    interstitialLayerDrawer_->canceled = true;
    if (backButtonHandler_) backButtonHandler_();
}

}  // namespace ovl
