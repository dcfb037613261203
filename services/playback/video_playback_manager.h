#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/playback/asset_loading_operation.h"
#include "services/playback/playback_entry.h"
#include "services/playback/player_item.h"
#include "services/playback/queue_player_tools.h"
#include "services/playback/video_player_view.h"
#include "services/app/user_activity_keys.h"
#include "platform/foundation/error.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/operation_queue.h"
#include "platform/media/picture_in_picture.h"
#include "platform/media/queue_player.h"
#include "platform/ui/user_activity.h"

namespace ovl {

class OVLInterstitialAPIAttributes;
class OVLVideoPlaybackManager;
using OVLInterstitialAttributesRef = std::shared_ptr<OVLInterstitialAPIAttributes>;

// Posted (no sender, no user info) when picture in picture asks for the
// player back and no delegate can take it.
inline constexpr const char* kOVLVideoPlaybackManagerRestoreFromPictureInPictureNotification =
    "kOVLVideoPlaybackManagerRestoreFromPictureInPictureNotification";

// What the engine asks the screen that plays; an empty slot is a question
// the screen does not answer.
struct OVLVideoPlaybackManagerDatasource {
    std::function<std::vector<OVLPlaybackEntryRef>()> orderedPlaybackEntries;
    std::function<std::shared_ptr<OVLVideoPlayerView>()> currentVideoPlayerView;
    std::function<OVLInterstitialAttributesRef(const OVLPlaybackEntryRef&)> interstitialAttributesForPlaybackEntry;
};

// What the engine tells the screen that plays; an empty slot is a call the
// screen does not implement. Entries may be null when the list no longer holds them.
struct OVLVideoPlaybackManagerDelegate {
    using Engine = OVLVideoPlaybackManager;
    using Entry = const OVLPlaybackEntryRef&;
    std::function<void(Engine&)> playbackManagerBeganStallRecoveryAttempt;
    std::function<void(Engine&, bool animated, Entry, const OVLInterstitialAttributesRef&, std::function<void()>)>
        presentNativeInterstitial;
    std::function<void(Engine&, Entry)> willBeginRenderedInterstitial;
    std::function<void(Engine&, Entry)> didFinishRenderedInterstitial;
    std::function<void(Engine&, Entry, const foundation::Error&)> failedToFinishRenderedInterstitial;
    std::function<void(Engine&, Entry)> willBeginVideo;
    std::function<void(Engine&, Entry)> didFinishVideo;
    std::function<void(Engine&, Entry, const std::optional<foundation::Error>&)> failedToFinishVideo;
    std::function<void(Engine&)> willStartPictureInPicture;
    std::function<void(Engine&)> didStartPictureInPicture;
    std::function<void(Engine&)> willStopPictureInPicture;
    std::function<void(Engine&)> didStopPictureInPicture;
    std::function<void(Engine&, const std::shared_ptr<OVLVideoPlayerView>&, std::function<void(bool)>)>
        restoreVideoPlayerViewForPictureInPictureStop;
    std::function<void(Engine&, const foundation::Error&)> pictureInPictureDidFailWithError;
};

// Makes a video's own interstitial movie at the target file from its
// attributes: the interstitial drawer and exporter, set by the application.
using OVLInterstitialMovieComposer =
    std::function<void(const OVLInterstitialAttributesRef&, const std::string& targetPath,
                       std::function<void(const std::string& path)> success,
                       std::function<void(const foundation::Error&)> failure)>;

// The process-wide playback engine of both interfaces: one queue player
// playing an ordered list of entries, each video preceded by an interstitial
// that the delegate draws over the paused player (native) or, while picture
// in picture or external playback hides the screen, by an interstitial
// movie in the queue (rendered).
class OVLVideoPlaybackManager : public std::enable_shared_from_this<OVLVideoPlaybackManager> {
public:
    static std::shared_ptr<OVLVideoPlaybackManager> sharedVideoPlaybackManager();
    // A separate engine (the shared one is made with this).
    static std::shared_ptr<OVLVideoPlaybackManager> make();
    ~OVLVideoPlaybackManager();
    OVLVideoPlaybackManager(const OVLVideoPlaybackManager&) = delete;
    OVLVideoPlaybackManager& operator=(const OVLVideoPlaybackManager&) = delete;

    // Setting a different delegate also gives it a pending restoration.
    void setDelegate(const std::shared_ptr<OVLVideoPlaybackManagerDelegate>& delegate);
    std::shared_ptr<OVLVideoPlaybackManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDatasource(const std::shared_ptr<OVLVideoPlaybackManagerDatasource>& datasource) { datasource_ = datasource; }

    const std::string& collectionTitle() const { return collectionTitle_; }
    void setCollectionTitle(std::string title) { collectionTitle_ = std::move(title); }

    // Takes the data source's list; empties the player unless a picture in
    // picture restoration is pending for an unchanged list.
    void reloadData();
    // Starts the entry with its interstitial; nothing for the current entry.
    void moveToPlaybackEntry(const OVLPlaybackEntryRef& entry);
    // Starts the entry afresh even when it is the current one (a retry): the
    // current item is dropped first.
    void reloadPlaybackEntry(const OVLPlaybackEntryRef& entry);
    void unloadEnqueuedData();

    OVLPlaybackEntryRef nextPlaybackEntry() const;
    OVLPlaybackEntryRef previousPlaybackEntry() const;
    OVLPlaybackEntryRef playbackEntryWithIdentifier(std::int64_t identifier) const;

    const std::vector<OVLPlaybackEntryRef>& orderedPlaybackEntries() const { return orderedPlaybackEntries_; }
    const OVLPlaybackEntryRef& currentPlaybackEntry() const { return currentPlaybackEntry_; }
    const OVLPlaybackEntryRef& pendingPlaybackEntry() const { return pendingPlaybackEntry_; }
    const OVLPlaybackEntryRef& playbackEntryInTransition() const { return playbackEntryInTransition_; }
    const std::shared_ptr<media::QueuePlayer>& player() const { return queuePlayer_; }
    const std::shared_ptr<media::PictureInPictureController>& pictureInPictureController() const
    {
        return pictureInPictureController_;
    }
    const std::shared_ptr<OVLVideoPlayerView>& videoPlayerView() const { return videoPlayerView_; }
    void setVideoPlayerView(std::shared_ptr<OVLVideoPlayerView> view) { videoPlayerView_ = std::move(view); }
    const std::shared_ptr<ui::UserActivity>& userActivity() const { return userActivity_; }
    bool isPlayingRenderedInterstitial() const;
    bool needsPictureInPictureRestoration() const { return static_cast<bool>(pictureInPictureRestorationHandler_); }
    bool isShowingNativeInterstitial() const { return showingNativeInterstitial_; }
    bool pipOrAirplayActive() const { return pipOrAirplayActive_; }
    int stallRetryCount() const { return stallRetryCount_; }

    // The rendered-interstitial rule: mixed queues are supported and picture
    // in picture is active, or external playback is, unless an interstitial
    // movie failed there.
    bool shouldUseRenderedInterstitial() const;
    // The interstitial attributes of the entry, cached by identifier.
    OVLInterstitialAttributesRef interstitialAttributesForPlaybackEntry(const OVLPlaybackEntryRef& entry);
    // The movie played before the entry's video in rendered mode: the
    // video's own cached movie, else the category's shipped default (the
    // blue default for a category that has none); none when neither exists.
    struct InterstitialMovie {
        std::string path;
        bool isDefault = false;
    };
    std::optional<InterstitialMovie> interstitialMovieForPlaybackEntry(const OVLPlaybackEntryRef& entry) const;
    // The video's own interstitial movie: the cached file, else composed.
    void prepareRenderedInterstitialForPlaybackEntry(const OVLPlaybackEntryRef& entry, bool overwriteExisting,
                                                     std::function<void(const std::string& path)> success,
                                                     std::function<void(const foundation::Error&)> failure);
    void setInterstitialMovieComposer(OVLInterstitialMovieComposer composer) { composer_ = std::move(composer); }

    // "playable", "hasProtectedContent", "tracks", "duration".
    static std::vector<std::string> assetKeysToLoad();
    static void purgeDefaultRenderedInterstitials();
    static void purgeDynamicRenderedInterstitials();
    // "<bundle identifier>.activity.videoplayer".
    static std::string userActivityType();

    std::shared_ptr<OVLPlayerItem> playerItemWithVideoIdentifier(std::int64_t identifier, std::uint32_t contentType) const;

private:
    OVLVideoPlaybackManager();
    void setUp();

    using ItemsSuccess =
        std::function<void(const std::shared_ptr<OVLPlayerItem>& interstitial, const std::shared_ptr<OVLPlayerItem>& video)>;
    using ItemsFailure = std::function<void(const std::optional<foundation::Error>&)>;

    void moveToPlaybackEntry(const OVLPlaybackEntryRef& entry, bool force);
    void addPlaybackEntry(const OVLPlaybackEntryRef& entry, bool playNext, ItemsSuccess success, ItemsFailure failure);
    void addNextPlaybackEntry();
    void generatePlayerItemsForPlaybackEntry(const OVLPlaybackEntryRef& entry, ItemsSuccess success,
                                             ItemsFailure failure);
    void swapInRenderedInterstitial(const OVLPlaybackEntryRef& entry);
    void enqueueAssetLoad(const std::string& url, GVNAVAssetLoadingOperation::Success success,
                          GVNAVAssetLoadingOperation::Failure failure);
    void cancelAssetLoads();
    bool insertPlayerItem(const std::shared_ptr<OVLPlayerItem>& item, const std::shared_ptr<media::PlayerItem>& after,
                          foundation::Error* error);
    void auditAndLogCurrentPlayerQueue() const;
    bool isListed(const OVLPlaybackEntryRef& entry) const;

    void playerCurrentItemDidChange();
    void playerCurrentItemStatusDidChange();
    void observeCurrentItemNotices(const std::shared_ptr<OVLPlayerItem>& item);
    void setCurrentPlaybackEntry(const OVLPlaybackEntryRef& entry);
    void playbackFailedForPlayerItem(const std::shared_ptr<OVLPlayerItem>& item, const foundation::Error& error);
    void playbackFailedForPlaybackEntry(const OVLPlaybackEntryRef& entry, std::uint32_t contentType,
                                        const std::optional<foundation::Error>& error);

    void playNativeInterstitial(bool animated, const OVLPlaybackEntryRef& entry);
    void playerExternalPlaybackActiveDidChange();
    void setPipOrAirplayActive(bool active);
    void updateQueueInterstitialsForCurrentState();
    void removeInterstitialsFromQueueAfterCurrentItem();

    void setupPictureInPicture();
    void unloadPictureInPictureData();
    void restorePlayerUIFromPictureInPictureIfNeeded();
    std::shared_ptr<media::PictureInPictureDelegate> makePictureInPictureDelegate();
    void pictureInPictureDidStart();
    void pictureInPictureDidStop();
    void pictureInPictureRestoreRequested(std::function<void(bool)> handler);

    void playerItemPlaybackStalled();
    void attemptStallRecoveryForPlayerItem(const std::shared_ptr<media::PlayerItem>& item);

    void createUserActivity(const std::string& title, const std::optional<foundation::Url>& sharingURL);
    void dropUserActivity();

    std::weak_ptr<OVLVideoPlaybackManagerDelegate> delegate_;
    std::weak_ptr<OVLVideoPlaybackManagerDatasource> datasource_;
    std::string collectionTitle_;
    std::vector<OVLPlaybackEntryRef> orderedPlaybackEntries_;
    OVLPlaybackEntryRef currentPlaybackEntry_;
    OVLPlaybackEntryRef pendingPlaybackEntry_;
    OVLPlaybackEntryRef playbackEntryInTransition_;
    std::shared_ptr<media::QueuePlayer> queuePlayer_;
    std::shared_ptr<OVLPlayerItem> observedCurrentItem_;
    std::weak_ptr<OVLPlayerItem> failedItemReported_;
    // Serial; its loads start on the main thread.
    std::unique_ptr<foundation::OperationQueue> assetLoadingQueue_ = foundation::OperationQueue::makeOnMainRunLoop();
    // Counts item requests: a load's blocks act only for the newest request.
    std::uint64_t loadRequest_ = 0;
    std::shared_ptr<OVLVideoPlayerView> videoPlayerView_;
    std::shared_ptr<media::PictureInPictureController> pictureInPictureController_;
    std::shared_ptr<media::PictureInPictureDelegate> pictureInPictureDelegate_;
    foundation::Observation pictureInPictureActiveObservation_;
    std::function<void(bool)> pictureInPictureRestorationHandler_;
    std::shared_ptr<ui::UserActivity> userActivity_;
    std::shared_ptr<ui::UserActivityDelegate> userActivityDelegate_;
    int stallRetryCount_ = 0;
    bool showingNativeInterstitial_ = false;
    bool pipOrAirplayActive_ = false;
    bool hasEncounteredAVErrorUnknownWhileUsingAirplay_ = false;
    bool isReloading_ = false;
    std::map<std::int64_t, OVLInterstitialAttributesRef> interstitialAttributesCache_;
    OVLInterstitialMovieComposer composer_;
    foundation::KeyValueObserver playerObserver_;
    std::vector<foundation::NotificationToken> currentItemNotices_;
};

}  // namespace ovl
