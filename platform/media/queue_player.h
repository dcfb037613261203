#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/object.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/player_item.h"

namespace media {

enum class ActionAtItemEnd { Advance = 0, Pause = 1, None = 2 };
enum class PlayerStatus { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

// Token of a time observer; pass it back to removeTimeObserver.
class TimeObserverToken {
public:
    virtual ~TimeObserverToken() = default;
};

// A player of a queue of items that plays them one after the other on the
// shared clock. Observable properties (changed on the main thread):
// "currentItem", "rate", "volume", "status", "externalPlaybackActive",
// "allowsExternalPlayback". Time observers run on the main queue.
class QueuePlayer : public foundation::Object {
    FOUNDATION_OBJECT(QueuePlayer)
public:
    QueuePlayer();
    ~QueuePlayer() override;
    static std::shared_ptr<QueuePlayer> make();
    static std::shared_ptr<QueuePlayer> withItems(const std::vector<std::shared_ptr<PlayerItem>>& items);

    // The queue; the first item is the current one.
    const std::vector<std::shared_ptr<PlayerItem>>& items() const { return items_; }
    std::shared_ptr<PlayerItem> currentItem() const { return items_.empty() ? nullptr : items_.front(); }
    // An item can be inserted once, into one player, after an item of the queue (null: at the end).
    bool canInsertItem(const std::shared_ptr<PlayerItem>& item, const std::shared_ptr<PlayerItem>& after) const;
    void insertItem(const std::shared_ptr<PlayerItem>& item, const std::shared_ptr<PlayerItem>& after);
    void removeItem(const std::shared_ptr<PlayerItem>& item);
    void removeAllItems();
    void advanceToNextItem();

    // The rate asked for, but 0 while the current item is stalled.
    float rate() const { return rate_; }
    void setRate(float rate);
    void play() { setRate(1.0f); }
    void pause() { setRate(0.0f); }
    float volume() const { return volume_; }
    void setVolume(float volume);
    ActionAtItemEnd actionAtItemEnd() const { return actionAtItemEnd_; }
    void setActionAtItemEnd(ActionAtItemEnd action) { actionAtItemEnd_ = action; }
    PlayerStatus status() const { return status_; }

    bool allowsExternalPlayback() const { return allowsExternalPlayback_; }
    void setAllowsExternalPlayback(bool allows);
    bool isExternalPlaybackActive() const { return externalPlaybackActive_; }

    MediaTime currentTime() const;
    // Seeks the current item; the completion runs once on the main queue:
    // true when the seek landed, false when a later seek or a change of item
    // replaced it. The landing time lies within the tolerances.
    void seekToTime(MediaTime time, MediaTime toleranceBefore, MediaTime toleranceAfter,
                    std::function<void(bool finished)> completion = nullptr);
    void seekToTime(MediaTime time) { seekToTime(time, MediaTime::zero(), MediaTime::zero()); }

    // Calls the block every `interval` of playback time while the time runs,
    // and when it jumps (seek, start, stop, change of item).
    std::shared_ptr<TimeObserverToken> addPeriodicTimeObserverForInterval(MediaTime interval,
                                                                          std::function<void(MediaTime)> block);
    // Calls the block when playback crosses one of the times.
    std::shared_ptr<TimeObserverToken> addBoundaryTimeObserverForTimes(const std::vector<MediaTime>& times,
                                                                       std::function<void()> block);
    void removeTimeObserver(const std::shared_ptr<TimeObserverToken>& token);

    // External playback follows the output route (external_output.h).
    void externalRouteChanged();

private:
    friend class PlayerItem;
    struct PeriodicObserver;
    struct BoundaryObserver;

    void itemChanged(PlayerItem& item);
    void currentItemWillChange();
    void currentItemDidChange();
    void update();
    void step();
    void publishRate();
    void fireTimeObservers(double position);
    void scheduleWake(double position);
    void handleEnd(const std::shared_ptr<PlayerItem>& item);
    void finishPendingSeek(bool finished);

    std::vector<std::shared_ptr<PlayerItem>> items_;
    // "rate" is the rate asked for, except 0 while the current item is
    // stalled; playing resumes at the rate asked for once data has come.
    float requestedRate_ = 0;
    float rate_ = 0;
    float volume_ = 1;
    ActionAtItemEnd actionAtItemEnd_ = ActionAtItemEnd::Advance;
    PlayerStatus status_ = PlayerStatus::ReadyToPlay;
    bool allowsExternalPlayback_ = true;
    bool externalPlaybackActive_ = false;

    std::vector<std::shared_ptr<PeriodicObserver>> periodic_;
    std::vector<std::shared_ptr<BoundaryObserver>> boundary_;
    double lastObservedPosition_ = 0;
    std::function<void(bool)> pendingSeekCompletion_;
    bool seeking_ = false;
    bool seekMayLand_ = false;
    unsigned seekIssue_ = 0;
    foundation::RunLoop::ItemId wake_ = 0;
    bool jumped_ = true;  // the time jumped since the observers last ran
    bool updating_ = false;
    bool updateAgain_ = false;
};

}  // namespace media
