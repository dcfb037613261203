/*
 * Waits out stalled streams and publishes the activity that lets a video be continued elsewhere. A
 * stall starts a chain of one-second checks on the main run loop, which ends when the queue's
 * current item is likely to keep up or when the stream is failed. The activity half drops the old
 * activity before making a new one, so the manager holds at most one.
 */
#include "services/data/data_settings.h"
#include "services/data/deep_link_url.h"
#include "services/playback/video_playback_manager.h"
#include "platform/foundation/main_queue.h"

namespace ovl {

namespace {

// Checks a second apart; the one after the last fails the stream.
constexpr int kStallChecks = 60;
constexpr double kStallCheckInterval = 1.0;
constexpr const char* kStallPerformKind = "stall";

}  // namespace

void OVLVideoPlaybackManager::playerItemPlaybackStalled()
{
    auto target = delegate_.lock();
    if (target && target->playbackManagerBeganStallRecoveryAttempt) target->playbackManagerBeganStallRecoveryAttempt(*this);
    stallRetryCount_ = 0;
    attemptStallRecoveryForPlayerItem(queuePlayer_->currentItem());
}

// Each pass first cancels the pending check, so a second stall restarts the chain instead of
// running two side by side. The count starts at 0 and grows with each scheduled check, so the pass
// about 60 s after the stall finds 60 and fails the item.
void OVLVideoPlaybackManager::attemptStallRecoveryForPlayerItem(const std::shared_ptr<media::PlayerItem>& item)
{
    foundation::RunLoop::main().cancelPerforms(this, kStallPerformKind);
    const auto current = queuePlayer_->currentItem();
    if (current && current->isPlaybackLikelyToKeepUp()) {
        stallRetryCount_ = 0;
        return;
    }
    if (stallRetryCount_ >= kStallChecks) {
        if (auto own = asOVLPlayerItem(item))
            playbackFailedForPlayerItem(own, foundation::Error::withDescription(
                                                 kOVLVideoPlayerErrorDomain, 2, "Video stream stalled for extended duration"));
        return;
    }
    // Held weakly so that a waiting check does not keep a discarded item alive. A gone item comes
    // back null, and reaching the limit then reports no failure.
    std::weak_ptr<media::PlayerItem> weakItem = item;
    foundation::RunLoop::main().perform(shared_from_this(), kStallPerformKind, kStallCheckInterval, [this, weakItem] {
        attemptStallRecoveryForPlayerItem(weakItem.lock());
    });
    ++stallRetryCount_;
}

std::string OVLVideoPlaybackManager::userActivityType()
{
    return OVLDataSettings::shared().bundleIdentifier + ".activity.videoplayer";
}

void OVLVideoPlaybackManager::dropUserActivity()
{
    if (userActivity_) userActivity_->invalidate();
    userActivity_ = nullptr;
}

void OVLVideoPlaybackManager::createUserActivity(const std::string& title, const std::optional<foundation::Url>& sharingURL)
{
    dropUserActivity();
    auto activity = ui::UserActivity::make(userActivityType());
    // Made once and reused by later activities. It refers to the manager weakly because the
    // manager owns it, and it moves to the main queue before pausing playback here.
    if (!userActivityDelegate_) {
        userActivityDelegate_ = std::make_shared<ui::UserActivityDelegate>();
        std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
        userActivityDelegate_->userActivityWillSave = [](ui::UserActivity&) {};
        userActivityDelegate_->userActivityWasContinued = [weak](ui::UserActivity&) {
            foundation::MainQueue::async([weak] {
                if (auto self = weak.lock()) self->queuePlayer_->pause();
            });
        };
    }
    activity->delegate = userActivityDelegate_;
    activity->needsSave = true;
    activity->title = title;
    if (sharingURL) activity->webpageURL = sharingURL->absoluteString();
    activity->eligibleForSearch = true;
    activity->eligibleForPublicIndexing = true;
    if (auto deepLink = ovl_parseIntoDeepLinkFromSharingURL(sharingURL, userActivityType())) {
        activity->requiredUserInfoKeys = {kOVLUserActivityUserInfoDeepLink};
        activity->userInfo = {{kOVLUserActivityUserInfoDeepLink, deepLink->absoluteString()}};
    }
    userActivity_ = activity;
    activity->becomeCurrent();
}

}  // namespace ovl
