#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "services/playback/player_controls.h"
#include "tablet/player/control_bar_rules.h"

namespace OVL {

// What the control bar asks of the player; an empty slot is an operation
// the delegate does not implement.
struct OVLVideoControlViewDelegate {
    std::function<void()> playPauseAction;
    std::function<void()> volumeBegan;
    std::function<void()> volumeEnded;
    std::function<void()> seekingBegan;
    std::function<void()> seekingEnded;
    std::function<void(double fraction)> seekTo;
    std::function<void()> toggleFullScreen;
    std::function<void(ui::Button&)> toggleClosedCaption;
    std::function<void(ui::Button&)> skipBackButtonTapped;
    std::function<void(ui::Button&)> pictureInPictureButtonTapped;
};

// The tablet player's control bar, laid over the bottom of the video: play
// and pause, the progress track with the elapsed and remaining time and a
// knob to drag, the optional skip-back, picture-in-picture, captions and
// AirPlay buttons, the volume button with its pop-up and the full-screen
// button. The more optional buttons show, the shorter the track. It plays
// nothing: every action goes to the delegate, and the player feeds it the
// time, the playing state and the buttons to show.
class OVLVideoControlView : public ui::View {
public:
    static constexpr double kTimeLabelFontSize = 13;
    static constexpr double kKnobCentreY = 19.5;
    static constexpr double kVolumeFadeDuration = 0.5;

    static std::shared_ptr<OVLVideoControlView> make(const ui::Rect& frame);
    ~OVLVideoControlView() override;

    std::weak_ptr<OVLVideoControlViewDelegate> delegate;

    // Shows the captions button as told and lays the row out again, which
    // closes the volume pop-up.
    void updateView(bool withClosedCaption);
    void time(double seconds, double duration);
    // Fills the track up to where the last knob drag began.
    void sendScrubValue();

    bool isPlaying() const { return playing_; }
    void setPlaying(bool playing);
    bool isFullscreen() const { return fullscreen_; }
    void setFullscreen(bool fullscreen);
    bool isScrubbing() const { return scrubbing_; }
    bool controlsEnabled() const { return controlsEnabled_; }
    void setControlsEnabled(bool enabled);
    float volume() const { return volume_; }
    void setVolume(float volume);
    void hideVolume();
    bool isVolumeOpen() const { return volumeOpen_; }

    // Lays the row out again when the value changes.
    void setWithSkipBack(bool shown);
    // Plain setters: the caller lays the row out afterwards.
    void setWithPictureInPicture(bool shown) { withPictureInPicture_ = shown; }
    bool withPictureInPicture() const { return withPictureInPicture_; }
    void setWithAirPlay(bool shown) { withAirPlay_ = shown; }
    void setWithClosedCaption(bool shown) { withClosedCaption_ = shown; }
    bool withClosedCaption() const { return withClosedCaption_; }
    // The number of optional buttons shown, which picks the track's length.
    int optionalButtonCount() const;

    // The gestures' handlers: a knob drag by its horizontal translation, a
    // tap on the track at x, a volume drag by its vertical translation.
    void scrubPanned(ui::GestureState state, double translationX);
    void trackTapped(ui::GestureState state, double x);
    void volumePanned(ui::GestureState state, double translationY);

    // Inside the bar, or inside the volume pop-up while it shows above it.
    bool pointInside(ui::Point point, const ui::TouchEvent* event) const override;

    const ProgressRange& progressRange() const { return progressRange_; }
    const ProgressRange& volumeRange() const { return volumeRange_; }
    std::shared_ptr<ui::Button> playPauseButton() const { return btnPlayPause_.lock(); }
    std::shared_ptr<ui::ImageView> progressBar() const { return bgProgressBar_.lock(); }
    std::shared_ptr<ui::ImageView> progressBarTint() const { return bgProgressBarTint_.lock(); }
    std::shared_ptr<ui::ImageView> scrubber() const { return scrubber_.lock(); }
    std::shared_ptr<ui::Label> timeElapsedLabel() const { return lblTimeElapsed_.lock(); }
    std::shared_ptr<ui::Label> timeRemainingLabel() const { return lblTimeRemaining_.lock(); }
    std::shared_ptr<ui::Button> skipBackButton() const { return btnSkipBack_.lock(); }
    std::shared_ptr<ui::Button> pictureInPictureButton() const { return btnPictureInPicture_.lock(); }
    std::shared_ptr<ui::Button> closedCaptionButton() const { return btnClosedCaption_.lock(); }
    std::shared_ptr<ui::Button> volumeButton() const { return btnVolume_.lock(); }
    std::shared_ptr<ui::Button> fullScreenButton() const { return btnFullScreen_.lock(); }
    std::shared_ptr<ui::ImageView> airplayBack() const { return airplayBack_.lock(); }
    std::shared_ptr<ui::ImageView> volumePopup() const { return viewVolume_.lock(); }
    std::shared_ptr<ui::ImageView> volumeTint() const { return volumeTint_.lock(); }
    std::shared_ptr<ui::ImageView> volumeThumb() const { return viewVolumeThumb_.lock(); }
    // The seven controls enabling and disabling touches: play/pause,
    // AirPlay, volume, captions, skip back, picture in picture, full screen.
    const std::vector<std::shared_ptr<ui::Control>>& controlArray() const { return controlArray_; }

    // The one handler of every button's tap.
    void buttonTapped(ui::Button& button);

private:
    void build();
    std::shared_ptr<ui::Button> addButton(const ui::Rect& frame, const char* normal, const char* selected);
    void addProgressBar();
    void addVolumePopup();
    void addGestures();
    void observeVolumeAndRoutes();
    void toggleVolume();
    void sendSeek(double x);
    std::shared_ptr<OVLVideoControlViewDelegate> currentDelegate() const { return delegate.lock(); }

    bool withAirPlay_ = false;
    bool withClosedCaption_ = true;
    bool withSkipBack_ = false;
    bool withPictureInPicture_ = false;
    bool playing_ = false;
    bool scrubbing_ = false;
    bool fullscreen_ = false;
    bool controlsEnabled_ = true;
    bool volumeOpen_ = false;
    bool followsSystemVolume_ = true;
    float volume_ = 0;
    ProgressRange progressRange_;
    ProgressRange volumeRange_;
    ui::Point scrubStart_;
    double lastScrubberX_ = 0;
    std::vector<std::shared_ptr<ui::Control>> controlArray_;
    std::vector<foundation::NotificationToken> notices_;

    std::weak_ptr<ui::Button> btnPlayPause_;
    std::weak_ptr<ui::ImageView> bgProgressBar_;
    std::weak_ptr<ui::ImageView> bgProgressBarTint_;
    std::weak_ptr<ui::ImageView> scrubber_;
    std::weak_ptr<ui::Label> lblTimeElapsed_;
    std::weak_ptr<ui::Label> lblTimeRemaining_;
    std::weak_ptr<ui::Button> btnSkipBack_;
    std::weak_ptr<ui::Button> btnPictureInPicture_;
    std::weak_ptr<ui::Button> btnClosedCaption_;
    std::weak_ptr<ui::Button> btnVolume_;
    std::weak_ptr<ui::Button> btnFullScreen_;
    std::weak_ptr<ui::ImageView> airplayBack_;
    std::weak_ptr<ovl::OVLAirplayRouteView> btnAirPlay_;
    std::weak_ptr<ui::ImageView> viewVolume_;
    std::weak_ptr<ui::ImageView> volumeTint_;
    std::weak_ptr<ui::ImageView> viewVolumeThumb_;
};

}  // namespace OVL
