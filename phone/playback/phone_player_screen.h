/*
 * Declares the phone's player screen, one controller driven from three sides: engine callbacks
 * arrive through the protected and public overrides, touches through the pan and button handlers,
 * and cast events through their own group of methods. The current video is looked up from the
 * engine's entry, and its position in the collection decides which neighbour a swipe can reach.
 * Views are held weakly, so their accessors can return null and callers have to test the result.
 * The swipe overlay is shared by two uses, the timed tooltip and the live feedback of a drag, and
 * both end in the same dismissal.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/video_model.h"
#include "services/playback/interstitial_api_attributes.h"
#include "services/playback/interstitial_presenter.h"
#include "services/playback/player_screen_base.h"
#include "phone/shell/neighbour_screens.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/pan_gesture_recognizer.h"

namespace ovl {

// Forward declarations are enough here: the interstitial controller is only named through
// shared_ptr, and the player is needed by the close delegate's signature before its own
// definition.
class OVLVideoInterstitialsViewController;
class OVLVideoPlayerViewController;

// The inline constants can sit in a header included by several sources without causing duplicate
// definitions.
inline constexpr const char* kOVLVideoPlayerSceneIdentifier = "OVLVideoPlayerViewController";
inline constexpr const char* kOVLCloseVideoPlayerSegue = "closeVideoPlayerViewController";
// infoButtonTapped first looks this segue up under the scene identifier and performs it only if
// the storyboard has it, so the string must match the storyboard's.
inline constexpr const char* kOVLShowVideoInfoSegue = "showOVLVideoInfoViewController";
// Key of the persistent count of tooltip showings. Changing the string makes the count start again
// from zero, so people who have used up their offers would see the tooltip again.
inline constexpr const char* kOVLSwipeTooltipCountKey = "kOVLVideoPlayerSwipeTooltipPresentationCountUserDefaultsKey";

// Told when the player goes away (also when another screen covers it).
struct OVLVideoPlayerViewControllerCloseDelegate {
    // May be left empty. Calling an empty std::function throws std::bad_function_call, so test it
    // before the call.
    std::function<void(OVLVideoPlayerViewController&, int lastActiveVideoIndex)> willCloseVideoPlayerViewController;
};

// The phone's full-screen player: plays a collection of videos in order
// through the shared engine with the animated interstitial before each,
// retries a failing video, moves on at the end of each and closes after the
// last. Swipes move to the neighbours; the extra buttons show the video's
// information, share it, mark it a favourite and cast it.
class OVLVideoPlayerViewController : public OVLBaseVideoPlayerViewController, public OVLVideoPlayerScreen {
public:
    static constexpr int kFailureAlertTag = 1000;
    static constexpr int kMaximumRetries = 3;
    static constexpr double kRetrySeekThreshold = 0.3;
    // Horizontal travel a drag needs before its release changes the video. It is also the divisor
    // for the overlay's opacity, so the overlay becomes fully opaque exactly when the swipe is
    // long enough to count.
    static constexpr double kSwipeDistance = 150;
    // Seconds the tooltip stays up, counted from the end of its fade-in rather than from its
    // start.
    static constexpr double kSwipeOverlayDisplayTime = 5.0;
    // Upper limit on tooltip showings, compared with the count kept in the user defaults and
    // therefore spanning launches, not just one player.
    static constexpr int kMaximumSwipeOverlayOffers = 3;
    static constexpr double kImageTimeout = 10;
    static constexpr float kCompletedFraction = 0.98f;

    // Next means one index higher in the collection and Previous one lower. None stands for no
    // horizontal movement, which handlePan ignores.
    enum PanDirection { PanDirectionNone = 0, PanDirectionNext = 1, PanDirectionPrevious = 2 };

    explicit OVLVideoPlayerViewController(std::shared_ptr<OVLVideoPlaybackManager> engine = nullptr);
    ~OVLVideoPlayerViewController() override;

    void setCurrentVideoModel(const std::shared_ptr<OVLVideoModel>& video,
                              const std::vector<std::shared_ptr<OVLVideoModel>>& videoCollection,
                              const std::optional<std::string>& videoCollectionTitle,
                              const std::string& backButtonTitle) override;
    void closeVideoPlayerViewController(const Sender& sender);
    void loadNextAvailableVideoModelOrCloseVideoPlayer();
    void reloadData();
    bool isClosing() const { return closing_; }

    // The store's video of the engine's current entry.
    std::shared_ptr<OVLVideoModel> videoModel() const;
    // Callers have to allow for null: the favourite and share handlers both stop when there is no
    // current video.
    std::shared_ptr<OVLVideoModel> videoModelForPlaybackEntry(const OVLPlaybackEntryRef& entry) const;
    static OVLInterstitialAttributesRef interstitialAttributesForVideoModel(const OVLVideoModel& video);
    static std::optional<foundation::Url> interstitialImageURLForVideo(const OVLVideoModel& video);

    // The interstitial over the player.
    void presentInterstitialWithAttributes(const OVLInterstitialAttributesRef& attributes, bool animated,
                                           std::function<void()> completion);
    void dismissInterstitialAnimated(bool animated, std::function<void()> completionHandler);
    void removeInterstitial();
    const std::shared_ptr<OVLVideoInterstitialsViewController>& interstitialViewController() const
    {
        // Returns a reference to the presenter's own pointer. Copy it if the controller must
        // outlive a later change of interstitial.
        return interstitials_.current();
    }

    void displayVideoLoadingIndicatorIfNecessary();
    void videoModelDidFailWithError(const std::shared_ptr<OVLVideoModel>& video, const foundation::Error& error,
                                    const std::string& originName);
    // The failure alert's message: description, failure reason and recovery suggestion.
    static std::string failureMessageForError(const foundation::Error& error);
    const std::shared_ptr<ui::AlertView>& failureAlert() const { return failureAlert_; }

    // Swipes.
    static PanDirection determinePanDirection(double horizontalVelocity);
    // Expects the translation, velocity and location of one gesture event, with the location in
    // the coordinates of this controller's view, because it is tested against the control bar's
    // frame converted to that view.
    void handlePan(ui::GestureState state, ui::Point translation, ui::Point velocity, ui::Point location);
    void displaySwipeOverlay();
    void dismissSwipeOverlay();
    // A tap takes the same route as the timeout, which also cancels the timeout still waiting.
    void swipeOverlayViewTapped() { dismissSwipeOverlay(); }
    // Shows the tooltip only while the stored count allows it, at most once per player, and only
    // if the collection has a second video to swipe to.
    void offerSwipeOverlay();
    bool swipeOverlayPresented() const { return swipeOverlayPresented_; }

    // Buttons.
    void closeButtonTapped();
    void favoriteButtonTapped();
    void shareButtonTapped();
    void castButtonTapped();
    void infoButtonTapped();
    void unwindFromVideoInfoBack();
    // Does the work of the plain return first and then moves to the chosen video.
    void unwindFromVideoInfoSelectedVideo(const std::shared_ptr<OVLVideoModel>& video);
    // A level of zero or below selects the muted pictures, anything above it the normal ones.
    void handleSystemVolumeDidChange(double level);

    // Casting.
    void castVideoModel(const std::shared_ptr<OVLVideoModel>& video, double startTime);
    void castDeviceControllerDidConnect();
    void castDeviceControllerDidDisconnect();
    void castDeviceControllerDidUpdatePlayerState(int playerState, double position, double duration);
    void castDeviceControllerDidFinishPlayback();

    // Analytics.
    foundation::Dictionary trackingDictionaryForVideo(const std::shared_ptr<OVLVideoModel>& video,
                                                      const std::string& event) const;
    void trackAction(const std::string& action, const std::shared_ptr<OVLVideoModel>& video,
                     const std::string& subsection) const;
    void handleVideoCompletion();

    std::vector<ui::ViewRef> auxillaryViews() const override;
    std::vector<OVLPlaybackEntryRef> orderedPlaybackEntries() override;
    OVLInterstitialAttributesRef interstitialAttributesForPlaybackEntry(Entry entry) override;

    void presentNativeInterstitial(OVLVideoPlaybackManager& engine, bool animated, Entry entry,
                                   const OVLInterstitialAttributesRef& attributes,
                                   std::function<void()> completionHandler) override;
    void willBeginRenderedInterstitial(OVLVideoPlaybackManager& engine, Entry entry) override;
    void didFinishRenderedInterstitial(OVLVideoPlaybackManager& engine, Entry entry) override;
    void willBeginVideo(OVLVideoPlaybackManager& engine, Entry entry) override;
    void didFinishVideo(OVLVideoPlaybackManager& engine, Entry entry) override;
    void failedToFinishVideo(OVLVideoPlaybackManager& engine, Entry entry,
                             const std::optional<foundation::Error>& error) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Held weakly, so whoever sets the delegate must keep it alive for as long as it wants to be
    // told.
    std::weak_ptr<OVLVideoPlayerViewControllerCloseDelegate> closeDelegate;
    SegueBlock showOVLVideoInfoViewController;

    // Hands out a reference to the member itself, so a caller that keeps the list across a change
    // of collection needs its own copy.
    const std::vector<std::shared_ptr<OVLVideoModel>>& videoCollection() const { return videoCollection_; }
    const std::string& videoCollectionTitle() const { return videoCollectionTitle_; }
    const std::string& backButtonTitle() const { return backButtonTitle_; }
    int retryCount() const { return retryCount_; }
    int lastActiveVideoIndex() const { return lastActiveVideoIndex_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGestureRecognizer() const { return panGestureRecognizer_; }

    // This and the following view accessors lock a weak pointer. The result is null before the
    // view is set and after it is destroyed, and holding the result keeps the view alive.
    std::shared_ptr<ui::View> interstitialContainerView() const { return interstitialContainer_.lock(); }
    std::shared_ptr<ui::View> swipeOverlayView() const { return swipeOverlay_.lock(); }
    std::shared_ptr<ui::View> swipeInstructionsView() const { return swipeInstructions_.lock(); }
    std::shared_ptr<ui::ImageView> leftArrowImageView() const { return leftArrow_.lock(); }
    std::shared_ptr<ui::ImageView> rightArrowImageView() const { return rightArrow_.lock(); }
    std::shared_ptr<ui::Label> swipeOverlayTitleLabel() const { return swipeTitle_.lock(); }
    std::shared_ptr<ui::Label> swipeOverlayInstructionsLabel() const { return swipeText_.lock(); }
    std::shared_ptr<ui::Button> infoButton() const { return infoButton_.lock(); }
    std::shared_ptr<ui::Button> shareButton() const { return shareButton_.lock(); }
    std::shared_ptr<ui::Button> favoriteButton() const { return favoriteButton_.lock(); }
    std::shared_ptr<ui::Button> closeButton() const { return closeButton_.lock(); }

protected:
    void playerItemDidBecomeReady() override;

private:
    // Gives the scene access to the private members, among them the weak view pointers, for which
    // the class declares no setters.
    friend struct OVLVideoPlayerScene;
    void beginVideo(Entry entry);
    void endVideo();
    void failVideo(Entry entry, const std::optional<foundation::Error>& error);
    void moveToVideo(const std::shared_ptr<OVLVideoModel>& video);
    void observeSubclassNotifications();
    void openMediaTracking();
    // A negative result means that the video is not in the collection. handlePan relies on this to
    // ignore swipes when there is no position to move from.
    int indexInCollection(const std::shared_ptr<OVLVideoModel>& video) const;
    // Delayed callbacks capture this weak pointer instead of the controller, so a running fade or
    // a waiting timeout does not keep a closed player alive.
    std::weak_ptr<OVLVideoPlayerViewController> weakPlayer();

    // Set when the tooltip is shown and left set by its dismissal. It records that this player has
    // already offered the tooltip, not that the overlay is visible now.
    bool swipeOverlayPresented_ = false;
    bool closing_ = false;
    std::vector<std::shared_ptr<OVLVideoModel>> videoCollection_;
    std::string videoCollectionTitle_;
    std::string backButtonTitle_;
    OVLInterstitialPresenter interstitials_;
    // Holds the PanDirection seen when the drag began, so that a drag released in the opposite
    // direction can be rejected.
    int initialPanDirection_ = PanDirectionNone;
    int retryCount_ = 0;
    // Where a retried video resumes once its new item is ready.
    std::optional<double> retryResumeTime_;
    int lastActiveVideoIndex_ = 0;
    std::shared_ptr<OVLVideoModel> initialVideoModel_;
    // May be null, so it is tested before it is switched off.
    std::shared_ptr<ui::PanGestureRecognizer> panGestureRecognizer_;
    // Holds the gesture's translation at its start, not a location on the screen. Travel is the
    // difference between this and a later translation, and the value is reset when the drag ends.
    ui::Point initialPointForPan_;
    std::shared_ptr<ui::AlertView> failureAlert_;
    std::shared_ptr<OVLVideoPlayerViewControllerDelegate> playerDelegate_;
    std::shared_ptr<OVLCastDeviceControllerDelegate> castDelegate_;
    foundation::KeyValueObserver videoObserver_;
    std::vector<foundation::NotificationToken> subclassNotices_;

    // The weak pointers below do not own their views, so this class alone cannot keep a view from
    // being destroyed.
    std::weak_ptr<ui::View> interstitialContainer_;
    std::weak_ptr<ui::View> swipeOverlay_;
    std::weak_ptr<ui::View> swipeBackground_;
    std::weak_ptr<ui::View> swipeInstructions_;
    std::weak_ptr<ui::ImageView> leftArrow_;
    std::weak_ptr<ui::ImageView> rightArrow_;
    std::weak_ptr<ui::Label> swipeTitle_;
    std::weak_ptr<ui::Label> swipeText_;
    std::weak_ptr<ui::Button> infoButton_;
    std::weak_ptr<ui::Button> shareButton_;
    std::weak_ptr<ui::Button> favoriteButton_;
    std::weak_ptr<ui::Button> closeButton_;
    std::weak_ptr<OVLCastButton> castButtonView_;
};

}  // namespace ovl
