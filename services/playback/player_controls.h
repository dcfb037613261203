#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/slider.h"
#include "platform/ui/tap_gesture_recognizer.h"

namespace ovl {

// Posted when wireless output routes come or go.
inline constexpr const char* kOVLWirelessRoutesAvailableDidChangeNotification =
    "MPVolumeViewWirelessRoutesAvailableDidChangeNotification";

// The scrub slider: no visible thumb, the player's track pictures, and a tap
// on the track jumps there as if the thumb had been dragged.
class OVLTransportSlider : public ui::Slider {
public:
    void awakeFromNib() override;
    // The tap at x of the slider's width; nothing while the thumb is dragged.
    void transportSliderTapped(double x);
};

// The AirPlay route picker: only its route button, whose picture shows
// whether an output route is active.
class OVLAirplayRouteView : public ui::Button {
public:
    void awakeFromNib() override { setupUI(); }
    void willMoveToSuperview(ui::View* superview) override;
    void setupUI();
    // Whether an external output route can be chosen.
    bool areWirelessRoutesAvailable() const;
    ui::Rect routeButtonRectForBounds(const ui::Rect& bounds) const;
};

// The system volume reduced to its slider. Every touch on it runs the
// change handler; a move sets the system volume.
class OVLVolumeView : public ui::Slider {
public:
    void awakeFromNib() override;
    bool pointInside(ui::Point point, const ui::TouchEvent* event) const override;
    std::function<void()> volumeChangeHandler;
};

// The player's control bar: play, the scrub slider with elapsed and
// remaining time, the optional AirPlay, skip-back and closed-captioning
// buttons (collapsed to zero width when hidden) and the volume button with
// its pop-up slider, which closes by itself 4 s after the last change.
class OVLVideoPlaybackControlsView : public ui::View {
public:
    static constexpr double kOptionalButtonWidth = 63;
    static constexpr double kDividerWidth = 1;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kVolumeSliderHideDelay = 4.0;
    static constexpr double kBarHeight = 44;

    // Builds the bar's views (its interface file) and sets them up.
    static std::shared_ptr<OVLVideoPlaybackControlsView> make();
    ~OVLVideoPlaybackControlsView() override;

    void awakeFromNib() override;
    void configureUIAnimated(bool animated);

    bool showSkipBackButton() const { return showSkipBackButton_; }
    void setShowSkipBackButton(bool show);
    bool showClosedCaptioningButton() const { return showClosedCaptioningButton_; }
    void setShowClosedCaptioningButton(bool show);
    bool showAirplayButton() const { return showAirplayButton_; }
    void setShowAirplayButton(bool show);
    bool controlsEnabled() const { return controlsEnabled_; }
    void setControlsEnabled(bool enabled);

    void showVolumeSliderUI();
    void hideVolumeSliderUI();
    void delayedHideVolumeSliderUI();
    void volumeButtonTapped();
    void handleWirelessRoutesAvailableDidChangeNotification();
    void handleSystemVolumeDidChangeNotification();

    bool pointInside(ui::Point point, const ui::TouchEvent* event) const override;

    std::function<void()> interactionBlock;

    std::shared_ptr<ui::Button> playButton() const { return playButton_.lock(); }
    std::shared_ptr<OVLTransportSlider> transportSlider() const { return transportSlider_.lock(); }
    std::shared_ptr<ui::Label> playheadTimeLabel() const { return playheadTimeLabel_.lock(); }
    std::shared_ptr<ui::Label> remainingDurationLabel() const { return remainingDurationLabel_.lock(); }
    std::shared_ptr<OVLAirplayRouteView> airplayButton() const { return airplayButton_.lock(); }
    std::shared_ptr<ui::Button> skipBackButton() const { return skipBackButton_.lock(); }
    std::shared_ptr<ui::Button> closedCaptioningButton() const { return closedCaptioningButton_.lock(); }
    std::shared_ptr<ui::Button> volumeButton() const { return volumeButton_.lock(); }
    std::shared_ptr<OVLVolumeView> volumeView() const { return volumeView_.lock(); }
    std::shared_ptr<ui::View> playbackControlHostingView() const { return playbackControlHostingView_.lock(); }
    std::shared_ptr<ui::View> volumeSliderHostingView() const { return volumeSliderHostingView_.lock(); }
    std::shared_ptr<ui::LayoutConstraint> airplayButtonWidthConstraint() const { return airplayWidth_.lock(); }
    std::shared_ptr<ui::LayoutConstraint> closedCaptioningButtonWidthConstraint() const { return ccWidth_.lock(); }
    std::shared_ptr<ui::LayoutConstraint> closedCaptioningVolumeDividerWidthConstraint() const
    {
        return ccDividerWidth_.lock();
    }
    std::shared_ptr<ui::LayoutConstraint> skipBackButtonWidthConstraint() const { return skipBackWidth_.lock(); }
    std::shared_ptr<ui::LayoutConstraint> skipBackClosedCaptioningDividerWidthConstraint() const
    {
        return skipBackDividerWidth_.lock();
    }
    // The six controls switched together, in order: play, slider, AirPlay,
    // volume, closed captioning, skip back.
    const std::vector<std::shared_ptr<ui::Control>>& controlArray() const { return controlArray_; }

private:
    friend struct OVLVideoPlaybackControlsInterfaceFile;
    void applyWidths();

    bool showSkipBackButton_ = false;
    bool showClosedCaptioningButton_ = false;
    bool showAirplayButton_ = false;
    bool controlsEnabled_ = true;
    std::vector<std::shared_ptr<ui::Control>> controlArray_;
    std::vector<foundation::NotificationToken> notices_;

    std::weak_ptr<ui::Button> playButton_;
    std::weak_ptr<OVLTransportSlider> transportSlider_;
    std::weak_ptr<ui::Label> playheadTimeLabel_;
    std::weak_ptr<ui::Label> remainingDurationLabel_;
    std::weak_ptr<OVLAirplayRouteView> airplayButton_;
    std::weak_ptr<ui::Button> skipBackButton_;
    std::weak_ptr<ui::Button> closedCaptioningButton_;
    std::weak_ptr<ui::Button> volumeButton_;
    std::weak_ptr<OVLVolumeView> volumeView_;
    std::weak_ptr<ui::View> playbackControlHostingView_;
    std::weak_ptr<ui::View> volumeSliderHostingView_;
    std::weak_ptr<ui::LayoutConstraint> airplayWidth_;
    std::weak_ptr<ui::LayoutConstraint> ccWidth_;
    std::weak_ptr<ui::LayoutConstraint> ccDividerWidth_;
    std::weak_ptr<ui::LayoutConstraint> skipBackWidth_;
    std::weak_ptr<ui::LayoutConstraint> skipBackDividerWidth_;
};

}  // namespace ovl
