#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/playback/cast_button.h"
#include "services/playback/cast_device_controller.h"
#include "services/playback/player_controls.h"
#include "services/playback/video_playback_manager.h"
#include "services/playback/video_player_view.h"
#include "services/app/segue_block_screen.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/queue_player.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/tap_gesture_recognizer.h"

namespace ovl {

class OVLBaseVideoPlayerViewController;

inline constexpr const char* OVLVideoPlayerStatusDidChangeNotification = "OVLVideoPlayerStatusDidChangeNotification";
inline constexpr const char* OVLVideoPlayerPlaybackDidFinishNotification = "OVLVideoPlayerPlaybackDidFinishNotification";
inline constexpr const char* OVLVideoPlayerPlaybackDidFinishReasonUserInfoKey =
    "OVLVideoPlayerPlaybackDidFinishReasonUserInfoKey";
inline constexpr const char* OVLVideoPlayerPlaybackStateDidChangeNotification =
    "OVLVideoPlayerPlaybackStateDidChangeNotification";
inline constexpr const char* OVLVideoPlayerIsExternalPlaybackActiveDidChangeNotification =
    "OVLVideoPlayerIsExternalPlaybackActiveDidChangeNotification";
// Posted by the application object when it is about to end.
inline constexpr const char* kOVLApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
// The stored caption preference.
inline constexpr const char* kOVLClosedCaptioningEnabledKey = "videoplayer_closedcaptioningenabled";

enum class OVLVideoPlayerFinishReason { Ended = 0, Failed = 1, Stopped = 2 };

// What the screen tells its delegate; an empty slot is a call the delegate
// does not implement.
struct OVLVideoPlayerViewControllerDelegate {
    using Screen = OVLBaseVideoPlayerViewController;
    std::function<void(Screen&, const foundation::Error&, const std::string& originName)> didFailWithError;
    std::function<void(Screen&)> playbackBufferEmpty;
    std::function<void(Screen&)> playbackLikelyToKeepUp;
    std::function<void(Screen&, bool enable)> shouldEnableSkipBack;
    std::function<void(Screen&)> skipBack;
};

// The screen that shows the shared engine's video: it binds the engine's
// player and its current item, runs the control bar, sends play, pause and
// seek to a connected cast receiver instead of the local player, shows where
// the video plays when it plays elsewhere, and hands every engine callback
// on to a host (forwardDelegate, forwardDatasource). Landscape only.
class OVLBaseVideoPlayerViewController : public OVLSegueBlockScreen {
public:
    static constexpr double kSkipBackInterval = 15;
    static constexpr double kControlsHideDelay = 8.0;
    static constexpr double kFadeDuration = 0.3;
    static constexpr double kVideoLoadingTimeout = 30;
    static constexpr double kTimeObserverInterval = 0.1;
    static constexpr double kCompletionBoundary = 0.98;
    static constexpr double kCastRetryDelay = 0.1;
    // Caption selection asks a receiver for its tracks every 0.1 s for 5 s at most.
    static constexpr int kCastTrackAttempts = 50;

    // The engine is the shared one unless a test gives another.
    explicit OVLBaseVideoPlayerViewController(std::shared_ptr<OVLVideoPlaybackManager> engine = nullptr);
    ~OVLBaseVideoPlayerViewController() override;

    // The cast controller is the shared one unless a test sets another before the view loads.
    void setCastDeviceController(std::shared_ptr<OVLCastDeviceController> controller) { cast_ = std::move(controller); }
    const std::shared_ptr<OVLCastDeviceController>& castDeviceController();

    // State read from the player, the item and the cast controller.
    media::PlayerStatus status() const;
    bool isPreparedToPlay() const { return status() == media::PlayerStatus::ReadyToPlay; }
    double currentPlaybackTime() const;
    void setCurrentPlaybackTime(double seconds) { setCurrentPlaybackTime(seconds, nullptr); }
    void setCurrentPlaybackTime(double seconds, std::function<void(bool finished)> completionHandler);
    float currentPlaybackRate();
    void setCurrentPlaybackRate(float rate);
    bool isPlaying() { return currentPlaybackRate() > 0; }
    double duration() const;
    bool isCurrentDurationValid() const;
    media::PixelSize naturalSize() const;
    bool isThePlaybackLikelyToKeepUp() const;
    bool isAirplayActive() const;
    bool isCastActive();
    bool isExternalPlaybackActive() { return isAirplayActive() || isCastActive(); }
    bool isPictureInPictureActive() const;
    static bool isSkipBackSupported();

    void play();
    void pause();
    void stop();
    void setVolume(float volume);
    void skipBack();
    media::MediaTime currentSkipBackTime() const;

    // Binding of the player and its current item.
    const std::shared_ptr<media::QueuePlayer>& player() const { return player_; }
    void setPlayer(const std::shared_ptr<media::QueuePlayer>& player);
    const std::shared_ptr<media::PlayerItem>& playerItem() const { return playerItem_; }
    void setPlayerItem(const std::shared_ptr<media::PlayerItem>& item);
    void initTimer();
    void removePlayerTimeObserver();
    bool hasTimeObservers() const { return timeObserver_ != nullptr; }

    // Controls.
    void syncPlayPauseButtons();
    void updateDurationLabel();
    int controlStyle() const { return controlStyle_; }
    void setControlStyle(int style);
    void showAuxillaryUI();
    void hideAuxillaryUI();
    void delayedHideAuxillaryUI();
    void handleTapGestureRecognizer();
    void playPauseButtonTapped();
    void transportSliderValueChanged();
    void closedCaptioningButtonTapped();
    void volumeButtonTapped();
    void skipBackButtonTapped() { skipBack(); }
    void updateUIForLoadedTimeRanges();
    // The extra views that fade together with the control bar.
    virtual std::vector<ui::ViewRef> auxillaryViews() const { return {}; }

    // Closed captions.
    std::vector<media::MediaSelectionOption> legibleMediaOptions() const;
    static bool isLegibleMediaOptionEnabled();
    void selectLegibleMediaOptionAtIndex(int index);
    void updateLegibleMediaSetting();
    bool needsLegibleMediaUpdate = false;

    // External output.
    void updateUIForAuxillaryDisplayOutputState();
    static std::optional<std::string> activeAirplayOutputRouteName();
    void castingDeviceControllerStatusDidChange();
    std::shared_ptr<OVLCastButton> castButton() const { return castButton_.lock(); }
    void setCastButton(const std::shared_ptr<OVLCastButton>& button);
    void showCastAirplayActiveAlert();
    void showCastPictureInPictureActiveAlert();

    // Loading indicator and failures.
    void displayVideoLoadingIndicator();
    void dismissVideoLoadingIndicator();
    void videoLoadingTimeCheck();
    bool hasVideoLoadingTimer() const { return videoLoadingTimer_ != 0; }
    void assetFailedToPrepareForPlayback(const foundation::Error& error, const std::string& originName);

    // Whether a screen other than the cast device picker stands over this one.
    bool isCoveredByAnotherScreen() const;

    std::weak_ptr<OVLVideoPlayerViewControllerDelegate> delegate;
    std::weak_ptr<OVLVideoPlaybackManagerDelegate> forwardDelegate;
    std::weak_ptr<OVLVideoPlaybackManagerDatasource> forwardDatasource;
    std::function<void(bool)> preparedForPlaybackBlock;
    std::function<void(double currentTime, double duration)> playbackTimeUpdateBlock;
    std::function<void(double currentTime, double duration)> playbackCompletionBoundaryBlock;
    bool seekToZeroBeforePlay = false;
    bool seekInProgress = false;

    const std::shared_ptr<OVLVideoPlaybackManager>& playbackManager() const { return playbackManager_; }
    std::shared_ptr<ui::View> videoPlayerHostingView() const { return videoPlayerHostingView_.lock(); }
    std::shared_ptr<OVLVideoPlayerView> videoPlayerView() const { return videoPlayerView_.lock(); }
    std::shared_ptr<OVLVideoPlaybackControlsView> videoPlaybackControlsView() const { return controls_.lock(); }
    std::shared_ptr<ui::View> idlePlayerUIContainerView() const { return idleContainer_.lock(); }
    std::shared_ptr<ui::ImageView> idleImageView() const { return idleImageView_.lock(); }
    std::shared_ptr<ui::Label> idleTextLabel() const { return idleTextLabel_.lock(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskLandscape; }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    // The engine's delegate callbacks: the screen's own step, then the host's.
    using Entry = const OVLPlaybackEntryRef&;
    virtual void playbackManagerBeganStallRecoveryAttempt(OVLVideoPlaybackManager& engine);
    virtual void presentNativeInterstitial(OVLVideoPlaybackManager& engine, bool animated, Entry entry,
                                           const OVLInterstitialAttributesRef& attributes,
                                           std::function<void()> completionHandler);
    virtual void willBeginRenderedInterstitial(OVLVideoPlaybackManager& engine, Entry entry);
    virtual void didFinishRenderedInterstitial(OVLVideoPlaybackManager& engine, Entry entry);
    virtual void failedToFinishRenderedInterstitial(OVLVideoPlaybackManager& engine, Entry entry,
                                                    const foundation::Error& error);
    virtual void willBeginVideo(OVLVideoPlaybackManager& engine, Entry entry);
    virtual void didFinishVideo(OVLVideoPlaybackManager& engine, Entry entry);
    virtual void failedToFinishVideo(OVLVideoPlaybackManager& engine, Entry entry,
                                     const std::optional<foundation::Error>& error);
    void willStartPictureInPicture(OVLVideoPlaybackManager& engine);
    void didStartPictureInPicture(OVLVideoPlaybackManager& engine);
    void willStopPictureInPicture(OVLVideoPlaybackManager& engine);
    void didStopPictureInPicture(OVLVideoPlaybackManager& engine);
    void restoreVideoPlayerViewForPictureInPictureStop(OVLVideoPlaybackManager& engine,
                                                       const std::shared_ptr<OVLVideoPlayerView>& view,
                                                       std::function<void(bool)> completionHandler);
    void pictureInPictureDidFailWithError(OVLVideoPlaybackManager& engine, const foundation::Error& error);

    // The engine's datasource questions.
    virtual std::vector<OVLPlaybackEntryRef> orderedPlaybackEntries();
    virtual OVLInterstitialAttributesRef interstitialAttributesForPlaybackEntry(Entry entry);
    virtual std::shared_ptr<OVLVideoPlayerView> currentVideoPlayerView() { return videoPlayerView(); }

    // The engine's delegate and datasource objects that call the methods above.
    const std::shared_ptr<OVLVideoPlaybackManagerDelegate>& engineDelegate() const { return engineDelegate_; }
    const std::shared_ptr<OVLVideoPlaybackManagerDatasource>& engineDatasource() const { return engineDatasource_; }

protected:
    // The current item has become ready to play (after the screen's own handling).
    virtual void playerItemDidBecomeReady() {}
    // Sets the outlets from the views a layout made.
    struct Outlets {
        ui::ViewRef videoPlayerHostingView;
        std::shared_ptr<OVLVideoPlayerView> videoPlayerView;
        std::shared_ptr<OVLVideoPlaybackControlsView> controls;
        ui::ViewRef idlePlayerUIContainerView;
        std::shared_ptr<ui::ImageView> idleImageView;
        std::shared_ptr<ui::Label> idleTextLabel;
    };
    // Builds the hosting view, idle picture and text, the player view and
    // the control bar into the root view.
    Outlets buildPlayerViews(const ui::ViewRef& root);
    void setOutlets(const Outlets& outlets);
    std::shared_ptr<OVLVideoPlayerViewControllerDelegate> playerDelegate() const { return delegate.lock(); }
    std::weak_ptr<OVLBaseVideoPlayerViewController> weakSelf();
    // The screen as a notification sender (none while it is being made).
    std::shared_ptr<foundation::Object> sender();
    // A delayed call aimed at the screen (cancelled by its teardown); the screen is held weakly.
    void performSoon(const char* kind, double delay, void (OVLBaseVideoPlayerViewController::*action)());
    // What the run loop's delayed calls of the screen are aimed at.
    const std::shared_ptr<int>& performTarget() const { return performTarget_; }
    void becomeEngineDelegate() { playbackManager_->setDelegate(engineDelegate_); }
    void postPlaybackDidFinish(OVLVideoPlayerFinishReason reason, const std::optional<std::optional<foundation::Error>>& error);
    void presentAlert(const std::string& title, const std::string& message, ui::AlertActionStyle style);
    void observeCastingStatus();
    void unobserveCastingStatus();
    // Everything the screen set up is let go (the last disappearance after a dismissal).
    void tearDown();

private:
    void fadeAuxillaryUI(const std::shared_ptr<OVLVideoPlaybackControlsView>& controls, bool shown);
    void makeEngineCallbacks();
    void observePlayer();
    void unobservePlayer();
    void observePlayerItem();
    void unobservePlayerItem();
    void playerCurrentItemDidChange();
    void playerItemStatusDidChange();
    void playerRateDidChange();
    void playerItemBufferEmptyDidChange();
    void playerItemLikelyToKeepUpDidChange();
    void playerItemPresentationSizeDidChange();
    void periodicTimeObserved(media::MediaTime time);
    void applyCaptionSelection(int index, int attempts);
    void applySkipBackEnabled(bool enabled);
    void observeApplicationNotifications();
    template <class Action>
    void forward(Action action);

    std::shared_ptr<int> performTarget_ = std::make_shared<int>(0);
    std::shared_ptr<OVLVideoPlaybackManager> playbackManager_;
    std::shared_ptr<OVLCastDeviceController> cast_;
    std::shared_ptr<media::QueuePlayer> player_;
    std::shared_ptr<media::PlayerItem> playerItem_;
    std::shared_ptr<media::TimeObserverToken> timeObserver_;
    std::shared_ptr<media::TimeObserverToken> timeThresholdObserver_;
    foundation::RunLoop::ItemId videoLoadingTimer_ = 0;
    int controlStyle_ = 0;
    foundation::KeyValueObserver playerObserver_;
    foundation::KeyValueObserver itemObserver_;
    foundation::Observation castStatusObservation_;
    foundation::Observation pictureInPictureObservation_;
    std::vector<foundation::NotificationToken> notices_;
    std::shared_ptr<OVLVideoPlaybackManagerDelegate> engineDelegate_;
    std::shared_ptr<OVLVideoPlaybackManagerDatasource> engineDatasource_;
    std::shared_ptr<ui::TapGestureRecognizer> tapRecognizer_;
    std::weak_ptr<OVLCastButton> castButton_;
    std::weak_ptr<ui::View> videoPlayerHostingView_;
    std::weak_ptr<OVLVideoPlayerView> videoPlayerView_;
    std::weak_ptr<OVLVideoPlaybackControlsView> controls_;
    std::weak_ptr<ui::View> idleContainer_;
    std::weak_ptr<ui::ImageView> idleImageView_;
    std::weak_ptr<ui::Label> idleTextLabel_;
};

}  // namespace ovl
