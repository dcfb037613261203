#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/image_view.h"
#include "platform/ui/popover_controller.h"
#include "platform/ui/view_controller.h"
#include "services/playback/cast_button.h"
#include "services/playback/cast_device_controller.h"
#include "services/playback/interstitial_presenter.h"
#include "services/playback/player_screen_base.h"
#include "tablet/core/share_view.h"
#include "tablet/player/chrome_rules.h"
#include "tablet/player/control_bar_rules.h"
#include "tablet/player/detail_view_controller.h"
#include "tablet/player/playback_retries.h"
#include "tablet/player/player_lineup.h"
#include "tablet/player/screen_mode.h"
#include "tablet/player/thumbs_controller.h"
#include "tablet/player/video_control_view.h"

namespace OVL {

// The tablet's player screen: a 1024 × 768 view laid over the GL view that
// embeds the shared player screen base, plays its own copy of a lineup on
// the shared engine (as the engine's datasource and delegate, through the
// base), shows the interstitial before each video, retries failing entries
// and leaves through the exits its owner gives it.
class OVLMovieController : public ui::ViewController {
public:
    struct Exits {
        std::function<void()> back;
        std::function<void()> home;
    };
    static constexpr double kStartPollInterval = 0.1;
    static constexpr double kScaleIn = 1.35;
    static constexpr double kSeekDebounce = 0.2;
    // A mode change animates the chrome in 0.2 s and the video in 0.3 s.
    static constexpr double kChromeStepDuration = 0.2;
    static constexpr double kVideoStepDuration = 0.3;

    // The engine is the shared one unless a test gives another.
    OVLMovieController(std::vector<Data::PlaylistGroup> groups, std::string playlistName, std::string cameFrom,
                       bool wasShowPage, LineupIndex start,
                       std::shared_ptr<ovl::OVLVideoPlaybackManager> engine = nullptr);
    ~OVLMovieController() override;

    void setExits(Exits exits) { exits_ = std::move(exits); }

    // Ends playback and detaches everything; called before every exit. A
    // second call does nothing.
    void closeUpShop();
    void goBack();
    void backButtonPressed();
    void homeButtonPressed();

    // Starts the current video once the embedded player is prepared, polling every 0.1 s.
    void runMoviePlayerAfterPreview();

    // Carries out what a trigger does to the chrome: the pending interface
    // configurations are cancelled, one runs at once and one 5 s later. The
    // player's single and double taps come here.
    // The pinch's scale judges a pinch's end. The lineup drawer and the
    // detail strip's info popup report their triggers here too.
    void chromeTriggered(ChromeTrigger trigger, double pinchScale = 1);
    bool fullScreenOn() const { return fullScreenOn_; }
    // Switches the screen mode, with the chrome and video steps animated or
    // at once; a mode refused by external playback, a presented screen or
    // picture in picture changes nothing.
    void configureInterface(ScreenMode mode, bool animated);

    // The sideways drag on the video by its horizontal translation: the
    // video follows with the arrow of the side it uncovers; a release beyond
    // 200 points moves to the previous or next entry, reported first as the
    // viewer's selection.
    void moviePanned(ui::GestureState state, double translationX);
    // Places the swipe arrows beside the video.
    void positionArrows();
    std::shared_ptr<ui::ImageView> swipePrompt() const { return swipePrompt_.lock(); }
    std::shared_ptr<ui::ImageView> nextArrow() const { return nextArrow_.lock(); }
    std::shared_ptr<ui::ImageView> prevArrow() const { return prevArrow_.lock(); }

    // The control bar's actions.
    void playPauseAction();
    void seekingBegan();
    void seekTo(double fraction);
    void seekingEnded();
    void toggleClosedCaption();

    void loadView() override;
    void viewDidLoad() override;
    // The engine takes the lineup once the embedded player has appeared (and
    // become the engine's delegate).
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const PlayerLineup& lineup() const { return lineup_; }
    LineupIndex currentVideoIndex() const { return currentVideoIndex_; }
    ScreenMode screenMode() const { return screenMode_; }
    bool firstVideo() const { return firstVideo_; }
    const std::string& backToName() const { return backToName_; }
    const PlaybackRetries& retries() const { return retries_; }
    const std::shared_ptr<ovl::OVLBaseVideoPlayerViewController>& moviePlayer() const { return moviePlayer_; }
    const std::shared_ptr<ovl::OVLVideoInterstitialsViewController>& interstitialViewController() const
    {
        return interstitials_.current();
    }
    const std::shared_ptr<ui::AlertView>& failureAlert() const { return failureAlert_; }
    std::shared_ptr<ui::View> holdAll() const { return holdAll_; }
    std::shared_ptr<ui::Button> backButton() const { return backButton_.lock(); }
    std::shared_ptr<ui::Button> homeButton() const { return homeButton_.lock(); }
    std::shared_ptr<ui::View> interstitialContainerView() const { return interstitialContainer_.lock(); }
    std::shared_ptr<OVLVideoControlView> videoControls() const { return videoControls_.lock(); }
    const std::shared_ptr<OVLThumbsController>& thumbnails() const { return thumbnails_; }
    const std::shared_ptr<OVLDetailViewController>& details() const { return details_; }
    // The video on screen, or null.
    Video* currentVideo() const { return lineup_.videoAt(currentVideoIndex_); }

    // Casting and AirPlay (movie_controller_casting.cpp), picture in picture
    // (movie_controller_picture_in_picture.cpp).
    // The receiver list opens unless AirPlay or picture in picture runs.
    void castButtonTapped();
    // Pauses the local player and has the receiver load the video at the
    // start time (0 for a negative one) and play.
    void castVideo(const Video* video, double startTime);
    void airplayChanged();
    void pictureInPictureButtonTapped();
    std::shared_ptr<ovl::OVLCastButton> castButton() const { return castButton_.lock(); }
    const std::shared_ptr<ui::PopoverController>& castPopover() const { return castPopover_; }

    // Analytics (movie_controller_analytics.cpp): closes the media item of
    // the current video, "Video Completed" from 97 % of its length on, else
    // "Video Stopped"; an item is reported once, however many of its end,
    // a failure and the exit follow.
    void handleVideoCompletion();

    // The share bar and the favourites hint (movie_controller_sharing.cpp).
    // The user default counting the hints shown; the application delegate
    // removes it at each launch.
    static constexpr const char* kFavoritesLinkShownKey = "videoplayer_favoriteslinkshown";
    // The share bar's choice: "email", "twitter", "facebook" (any case)
    // share the video and pause; "favorite" adds or removes it.
    void showShareOption(const std::string& option);
    void hideFavButton();
    void gotoFavoritesPressed();
    std::shared_ptr<OVLShareView> shareView() const { return shareView_.lock(); }
    std::shared_ptr<ui::View> favBlock() const { return favBlock_.lock(); }
    std::shared_ptr<ui::View> favoritesPopup() const { return favoritesPopup_.lock(); }

private:
    std::weak_ptr<OVLMovieController> weakSelf();
    // A delayed call aimed at the controller, cancelled by its teardown.
    void performLater(double delay, void (OVLMovieController::*action)());
    void cancelDelayedCalls();

    void createMoviePlayer();
    void destroyMoviePlayer();
    // The embedded player's pictures go to the window's GL view as a texture
    // of their own, when the window has one; its leaving takes them back.
    void showVideoOnGLView();
    void leaveGLView();
    void makeEngineCallbacks();
    // Playback that ran when the application resigned active runs again when it is back.
    void observeApplicationActivity();
    void addBackButton();
    void addHomeButton();
    // Basic mode, animated.
    void configureBasicInterface();
    void applyChromeStep(ScreenMode mode);
    void applyVideoStep(ScreenMode mode);
    void setFullScreenOn(bool on);
    // The chrome hides 5 s from now: to full screen when the full-screen state is on, else to half screen.
    void scheduleChromeHide();
    void scheduleInterface(ScreenMode mode);
    void addChromeGestures();
    void cancelInterfaceConfigurations();

    // The swipe (movie_controller_swipe.cpp).
    void addSwipePrompt();
    void addSwipeArrows();
    void addSwipeGesture(const std::shared_ptr<ui::GestureRecognizer>& singleTap);
    void placeSwipePrompt(ScreenMode mode);
    void setArrowAlphas(double next, double previous);
    // At the first video of a lineup of several: the prompt over the dimmed video for 2.5 s.
    void showSwipePromptForFirstVideo();
    void observeInfoPopup();
    void addControlBar();
    void connectControlBar();
    void setMovieState(int state);
    bool castReceiverConnected();
    void doSeek();
    void conditionalPlayAfterSeek();
    void updateLegibleMediaUI();
    // The loading indicator and skip back (movie_controller_loading.cpp).
    void observeLoadingAndSkipBack();
    // The embedded player or its current item has failed.
    bool playerFailedToLoad() const;
    void movieLoadStateDidChange();

    // The lineup drawer and the detail strip with its info popup
    // (movie_controller_details.cpp): both show and hold the chrome.
    void addLineupDrawer();
    void addDetailStrip();
    void removeLineupDrawerAndDetails();
    void configureDrawerAndDetails(ScreenMode mode);
    void showEntryInDrawerAndDetails(LineupIndex index);
    void openLineupForFirstVideo();
    void thumbnailTapped(int group, int video);
    ui::Size naturalSize() const;

    // The engine's calls.
    void presentNativeInterstitial(bool animated, const ovl::OVLInterstitialAttributesRef& attributes,
                                   std::function<void()> completion);
    void willBeginVideo(const ovl::OVLPlaybackEntryRef& entry);
    void didFinishVideo();
    void failedToFinishVideo(const ovl::OVLPlaybackEntryRef& entry, const std::optional<foundation::Error>& error);
    void playerFailed(const foundation::Error& error);
    void updateUIforPlaybackEntry(const ovl::OVLPlaybackEntryRef& entry);
    // The first position of the entry's video in the lineup, or (-1, -1).
    LineupIndex indexOfEntry(const ovl::OVLPlaybackEntryRef& entry) const;

    // Interstitials.
    void presentInterstitial(const ovl::OVLInterstitialAttributesRef& attributes, bool animated,
                             std::function<void()> completion);
    void dismissInterstitialAnimated(bool animated, std::function<void()> completion);
    void removeInterstitial();

    void showFailureAlert(const foundation::Error& error);

    // Casting, AirPlay and picture in picture.
    std::shared_ptr<OVLVideoControlView> controlBar() const { return videoControls(); }
    void setControlsEnabled(bool enabled);
    void addCastButton();
    void observeCastStatus();
    void unobserveCastStatus();
    void castStatusDidChange();
    void castDidConnect();
    void castDidDisconnect();
    void castDidUpdatePlayerState(int state, double position, double duration);
    void castDidFinishPlayback();
    void handToReceiverIfConnected();
    void observeExternalPlayback();

    // Picture in picture (movie_controller_picture_in_picture.cpp).
    void setupPictureInPicture();
    void observePictureInPicture();
    void observePictureInPictureOnceSettled();
    void pictureInPicturePossibleDidChange();
    void pictureInPictureActiveDidChange();
    void addPictureInPictureCallbacks();
    void updateUIAfterLeavingPictureInPicture();

    // Analytics.
    void sendPageView();
    void installPlayerBlocks();
    void observePlaybackState();
    void trackEndOfVideo();
    void trackInterstitialSelection();

    // Sharing and favourites.
    void addShareBar();
    void addFavouritesHint();
    void configureShareBarAndHint(ScreenMode mode, double barAlpha);
    void showFavouritesHintIfDue();
    void showFavouriteState();

    PlayerLineup lineup_;
    std::string playlistName_;
    std::string backToName_;
    bool wasFromShowpage_;
    LineupIndex nextVideoIndex_;
    LineupIndex currentVideoIndex_{-1, -1};
    ScreenMode screenMode_ = ScreenMode::Basic;
    bool fullScreenOn_ = false;
    bool firstVideo_ = true;
    bool closed_ = false;
    bool startRequested_ = false;
    // The start polls for the player to become prepared.
    bool startPending_ = false;
    bool playAfterBackground_ = false;
    double lastSeekTime_ = 0;
    float rateAfterSeek_ = 0;
    bool pendingSeek_ = false;
    std::vector<foundation::NotificationToken> notices_;
    PlaybackRetries retries_;
    Exits exits_;

    std::shared_ptr<ovl::OVLVideoPlaybackManager> engine_;
    std::shared_ptr<ovl::OVLBaseVideoPlayerViewController> moviePlayer_;
    std::shared_ptr<ovl::OVLVideoPlaybackManagerDelegate> engineDelegate_;
    std::shared_ptr<ovl::OVLVideoPlaybackManagerDatasource> engineDatasource_;
    std::shared_ptr<ovl::OVLVideoPlayerViewControllerDelegate> playerDelegate_;
    ovl::OVLInterstitialPresenter interstitials_;
    std::shared_ptr<ui::AlertView> failureAlert_;
    std::shared_ptr<int> performTarget_ = std::make_shared<int>(0);

    std::shared_ptr<ui::View> holdAll_;
    std::weak_ptr<ui::Button> backButton_;
    std::weak_ptr<ui::Button> homeButton_;
    std::weak_ptr<ui::View> interstitialContainer_;
    std::weak_ptr<ui::ImageView> swipePrompt_;
    std::weak_ptr<ui::ImageView> nextArrow_;
    std::weak_ptr<ui::ImageView> prevArrow_;
    double swipeStartX_ = 0;
    std::weak_ptr<OVLVideoControlView> videoControls_;
    std::shared_ptr<OVLVideoControlViewDelegate> controlsDelegate_;
    std::shared_ptr<OVLThumbsController> thumbnails_;
    std::shared_ptr<OVLDetailViewController> details_;

    std::shared_ptr<ovl::OVLCastDeviceController> cast_;
    std::shared_ptr<ovl::OVLCastDeviceControllerDelegate> castDelegate_;
    foundation::Observation castStatusObservation_;
    unsigned castStatus_ = 0;
    std::weak_ptr<ovl::OVLCastButton> castButton_;
    std::shared_ptr<ui::PopoverController> castPopover_;
    foundation::Observation pictureInPicturePossibleObservation_;
    foundation::Observation pictureInPictureActiveObservation_;
    bool hasSentSelectionAnalytics_ = false;
    bool mediaItemOpen_ = false;
    std::shared_ptr<OVLShareViewDelegate> shareDelegate_;
    std::weak_ptr<OVLShareView> shareView_;
    std::weak_ptr<ui::View> favBlock_;
    std::weak_ptr<ui::View> favoritesPopup_;
    unsigned favouritesHintShowings_ = 0;
};

}  // namespace OVL
