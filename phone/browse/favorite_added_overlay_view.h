#pragma once

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/interface_orientation.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"

namespace ovl {

inline constexpr const char* kOVLFavoriteAddedDisplayUserDefaultsKey = "kOVLFavoriteAddedDisplayUserDefaultsKey";
inline constexpr const char* kOVLFavoriteAddedOverlayViewNib = "OVLFavoriteAddedOverlayView";

// The one-time confirmation of a first favourite: fades in over a screen,
// hides itself after 5 s or on a tap, and offers the way to Favorites.
class OVLFavoriteAddedOverlayView : public ui::View {
public:
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kDisplayDuration = 5.0;
    static constexpr double kPortraitLabelOffset = 103;
    static constexpr double kLandscapeLabelOffset = 70;

    // A hidden, transparent overlay with its interface file loaded.
    static std::shared_ptr<OVLFavoriteAddedOverlayView> initUsingDefaultNib();
    void initializeUsingDefaultNib();

    std::shared_ptr<ui::Label> addedToFavoritesLabel;
    std::shared_ptr<ui::LayoutConstraint> addedToFavoritesLabelCenterYConstraint;
    std::shared_ptr<ui::Button> viewFavoritesButton;

    ui::InterfaceOrientation interfaceOrientation() const { return interfaceOrientation_; }
    void setInterfaceOrientation(ui::InterfaceOrientation orientation);

    void addAsFullsizedInSuperview(const std::shared_ptr<ui::View>& superview);
    static void addConstraintsForFullsizedSubview(const std::shared_ptr<ui::View>& subview,
                                                  const std::shared_ptr<ui::View>& superview);

    void displayOverlay();
    void hideOverlay();
    void overlayViewTapped() { hideOverlay(); }
    void viewFavoritesButtonTapped();

private:
    std::weak_ptr<OVLFavoriteAddedOverlayView> weakSelf();
    ui::InterfaceOrientation interfaceOrientation_ = ui::InterfaceOrientation::Portrait;
};

// Shows the overlay over the controller's view unless it has ever been
// shown on this device; the flag is set at once.
void displayFavoriteAddedOverlayIfNeeded(ui::ViewController& controller);
void displayFavoriteAddedOverlayIfNeededForOrientation(ui::ViewController& controller,
                                                       ui::InterfaceOrientation orientation);

// Registers the overlay's interface file (once).
void registerOVLFavoriteAddedOverlayNib();

}  // namespace ovl
