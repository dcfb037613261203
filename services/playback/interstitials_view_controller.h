#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/playback/interstitial_api_attributes.h"
#include "services/playback/interstitial_layer_drawer.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/view_controller.h"

namespace ovl {

// The animated interstitial before a video, on screen: a black full-screen
// view holding the root layer of a real-time layer drawer, a back button at
// the bottom left and the logo at the bottom right. Landscape only.
//
// Calling order: make, set the back-button title and handler, add as a child
// over the player and lay out at the landscape screen size, set the
// attributes, startPlayingWithCompletion; the host removes the controller in
// the completion or in the back-button handler.
class OVLVideoInterstitialsViewController : public ui::ViewController {
public:
    // The interface file the view comes from.
    static constexpr const char* kNibName = "OVLVideoInterstitialsViewController";
    static constexpr const char* kDefaultBackButtonTitle = "WATCH";
    static constexpr const char* kLogoImageName = "logo_interstitial";

    // Distances of the back button from the left and bottom edges and of the
    // logo from the right and bottom edges, on a tablet and on other devices.
    struct EdgeDistances {
        double backButtonLeading, backButtonBottom, logoTrailing, logoBottom;
    };
    static constexpr EdgeDistances kTabletDistances{155, 2, 28, 28};
    static constexpr EdgeDistances kOtherDistances{69, 5, 18, 18};

    // A controller on its interface file, with its own drawer in real-time mode.
    OVLVideoInterstitialsViewController();

    const OVLInterstitialAttributesRef& apiProvidedAttributes() const { return apiProvidedAttributes_; }
    // Applies the attributes and builds the interstitial; the same object again does nothing.
    void setApiProvidedAttributes(const OVLInterstitialAttributesRef& attributes);

    const std::string& backButtonTitle() const { return backButtonTitle_; }
    void setBackButtonTitle(const std::string& title);
    void setBackButtonHandler(std::function<void()> handler) { backButtonHandler_ = std::move(handler); }

    const OVLVideoInterstitialLayerDrawer::ImageFetchCompletionHandler& imageFetchCompletionHandler() const
    {
        return interstitialLayerDrawer_->imageFetchCompletionHandler;
    }
    void setImageFetchCompletionHandler(OVLVideoInterstitialLayerDrawer::ImageFetchCompletionHandler handler)
    {
        interstitialLayerDrawer_->imageFetchCompletionHandler = std::move(handler);
    }

    const OVLInterstitialLayerDrawerRef& interstitialLayerDrawer() const { return interstitialLayerDrawer_; }

    // Plays the drawer's timeline; the completion runs when it ends, never after a cancel.
    void startPlayingWithCompletion(std::function<void()> completion);
    // Cancels the drawer, then runs the back-button handler.
    void backButtonTapped();
    // Gives the drawer a new root of the view's size when the sizes differ.
    void updateInterstitialLayerSize();

    // Outlets of the interface file.
    std::shared_ptr<ui::Label> backButtonLabel() const { return backButtonLabel_.lock(); }
    std::shared_ptr<ui::View> backButtonHostView() const { return backButtonHostView_.lock(); }
    std::shared_ptr<ui::ImageView> logoImageView() const { return logoImageView_.lock(); }
    std::shared_ptr<ui::LayoutConstraint> backButtonHostViewLeadingSpaceConstraint() const
    {
        return backButtonHostViewLeadingSpaceConstraint_.lock();
    }
    std::shared_ptr<ui::LayoutConstraint> backButtonHostViewBottomSpaceConstraint() const
    {
        return backButtonHostViewBottomSpaceConstraint_.lock();
    }
    std::shared_ptr<ui::LayoutConstraint> logoTrailingSpaceConstraint() const { return logoTrailingSpaceConstraint_.lock(); }
    std::shared_ptr<ui::LayoutConstraint> logoBottomSpaceConstraint() const { return logoBottomSpaceConstraint_.lock(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskLandscape; }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override
    {
        return ui::InterfaceOrientation::LandscapeLeft;
    }

private:
    friend struct OVLVideoInterstitialsInterfaceFile;

    OVLInterstitialAttributesRef apiProvidedAttributes_;
    std::string backButtonTitle_;
    std::function<void()> backButtonHandler_;
    OVLInterstitialLayerDrawerRef interstitialLayerDrawer_;
    bool statusBarWasHidden_ = false;

    std::weak_ptr<ui::Label> backButtonLabel_;
    std::weak_ptr<ui::View> backButtonHostView_;
    std::weak_ptr<ui::ImageView> logoImageView_;
    std::weak_ptr<ui::LayoutConstraint> backButtonHostViewLeadingSpaceConstraint_;
    std::weak_ptr<ui::LayoutConstraint> backButtonHostViewBottomSpaceConstraint_;
    std::weak_ptr<ui::LayoutConstraint> logoTrailingSpaceConstraint_;
    std::weak_ptr<ui::LayoutConstraint> logoBottomSpaceConstraint_;
};

}  // namespace ovl
