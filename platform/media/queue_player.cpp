/*
 * Plays a queue of items whose front is the current one. Rate changes, seeks, a new current item,
 * notices from that item and a timer all lead to update(), which repeats step() and publishRate()
 * until no further round is asked for. A step lands a seek, handles the end, stalls or resumes the
 * item, runs or stops it, fires the time observers and sets the timer for the next position that
 * matters. Seek completions and observer blocks are posted to the main queue, not called from
 * inside a step.
 */
#include "platform/media/queue_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/object_class.h"
#include "platform/media/external_output.h"

namespace media {

namespace {

// Slack in seconds for comparing positions, so rounding can't make a time that has been reached
// look unreached.
constexpr double kEpsilon = 1e-6;
// A stalled item resumes once this much media lies ahead of the playhead.
constexpr double kResumeSeconds = 1.0;

}  // namespace

// nextDue is a position in the media, not a clock time. fireTimeObservers moves it on after each
// call, and a jump fires the block regardless of it.
struct QueuePlayer::PeriodicObserver : TimeObserverToken {
    double interval = 0.1;
    std::function<void(MediaTime)> block;
    double nextDue = 0;
};

// The times need no order, and duplicates do no harm: one step posts the block once, however many
// of them it crosses.
struct QueuePlayer::BoundaryObserver : TimeObserverToken {
    std::vector<double> times;
    std::function<void()> block;
};

const foundation::ClassInfo& QueuePlayer::staticClassInfo()
{
    // currentItem has no backing field because it is derived from items_, so currentItemWillChange
    // and currentItemDidChange announce its changes by hand.
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<QueuePlayer>("AVQueuePlayer", Object::staticClassInfo())
            .readonly("currentItem", &QueuePlayer::currentItem)
            .readonly("rate", &QueuePlayer::rate, &QueuePlayer::rate_)
            .readonly("volume", &QueuePlayer::volume, &QueuePlayer::volume_)
            .readonly("status", &QueuePlayer::status, &QueuePlayer::status_)
            .readonly("externalPlaybackActive", &QueuePlayer::isExternalPlaybackActive,
                      &QueuePlayer::externalPlaybackActive_)
            .skipUnchanged()
            .readonly("allowsExternalPlayback", &QueuePlayer::allowsExternalPlayback,
                      &QueuePlayer::allowsExternalPlayback_)
            .build();
    return info;
}

QueuePlayer::QueuePlayer() = default;

QueuePlayer::~QueuePlayer()
{
    if (wake_) foundation::RunLoop::main().cancel(wake_);
    for (const auto& item : items_) item->detach();
}

std::shared_ptr<QueuePlayer> QueuePlayer::make()
{
    auto player = std::make_shared<QueuePlayer>();
    ExternalOutput::shared().addPlayer(player);
    // Done here and not in the constructor, because shared_from_this() works only once a
    // shared_ptr owns the player.
    player->externalRouteChanged();
    return player;
}

std::shared_ptr<QueuePlayer> QueuePlayer::withItems(const std::vector<std::shared_ptr<PlayerItem>>& items)
{
    auto player = make();
    // A null position appends, which keeps the given order. Items that canInsertItem refuses are
    // skipped silently.
    for (const auto& item : items) player->insertItem(item, nullptr);
    return player;
}

bool QueuePlayer::canInsertItem(const std::shared_ptr<PlayerItem>& item, const std::shared_ptr<PlayerItem>& after) const
{
    if (!item || item->player_.lock() || item->status() == PlayerItemStatus::Failed) return false;
    return !after || std::find(items_.begin(), items_.end(), after) != items_.end();
}

void QueuePlayer::insertItem(const std::shared_ptr<PlayerItem>& item, const std::shared_ptr<PlayerItem>& after)
{
    if (!canInsertItem(item, after)) return;
    // Only an insertion into an empty queue changes the current item, since an item always goes
    // behind another or at the end. The item is attached before currentItemDidChange, whose
    // update() may already run it.
    const bool becomesCurrent = items_.empty();
    if (becomesCurrent) currentItemWillChange();
    auto at = after ? std::find(items_.begin(), items_.end(), after) + 1 : items_.end();
    items_.insert(at, item);
    item->attach(std::static_pointer_cast<QueuePlayer>(shared_from_this()));
    if (becomesCurrent) currentItemDidChange();
}

void QueuePlayer::removeItem(const std::shared_ptr<PlayerItem>& item)
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    const bool wasCurrent = it == items_.begin();
    if (wasCurrent) currentItemWillChange();
    items_.erase(it);
    item->detach();
    if (wasCurrent) currentItemDidChange();
}

void QueuePlayer::removeAllItems()
{
    if (items_.empty()) return;
    currentItemWillChange();
    // The items are moved out first, so the queue already reads as empty while they detach.
    auto removed = std::move(items_);
    items_.clear();
    for (const auto& item : removed) item->detach();
    currentItemDidChange();
}

void QueuePlayer::advanceToNextItem()
{
    if (auto current = currentItem()) removeItem(current);
}

void QueuePlayer::currentItemWillChange()
{
    if (auto current = currentItem()) current->run(false, 0);
    willChangeValueForKey("currentItem");
}

void QueuePlayer::currentItemDidChange()
{
    // A seek still pending belonged to the previous item, so its completion gets false. Taking
    // over the new item's position and marking a jump keeps the gap between the two items from
    // counting as playback that crossed boundary times.
    finishPendingSeek(false);
    seeking_ = false;
    jumped_ = true;
    if (auto current = currentItem()) lastObservedPosition_ = current->position();
    didChangeValueForKey("currentItem");
    update();
}

void QueuePlayer::setRate(float rate)
{
    rate = std::max(0.0f, rate);
    // Compared with the requested rate, not the published one: calling play() again during a stall
    // changes nothing, although rate() reads 0.
    if (rate == requestedRate_) return;
    requestedRate_ = rate;
    jumped_ = true;
    update();
}

void QueuePlayer::publishRate()
{
    const auto item = currentItem();
    // With 1 requested, a stall publishes 0 and the resume publishes 1 again. requestedRate_ stays
    // untouched, which is how playback knows what to return to.
    const float rate = item && item->stalled_ ? 0.0f : requestedRate_;
    if (rate != rate_) setProperty("rate", rate_, rate);
}

void QueuePlayer::setVolume(float volume)
{
    setProperty("volume", volume_, std::clamp(volume, 0.0f, 1.0f));
    for (const auto& item : items_)
        if (item->source_) item->source_->setVolume(volume_);
}

void QueuePlayer::setAllowsExternalPlayback(bool allows)
{
    setProperty("allowsExternalPlayback", allowsExternalPlayback_, allows);
    externalRouteChanged();
}

void QueuePlayer::externalRouteChanged()
{
    // The route is read when this runs, not when it is posted, so a delayed call still publishes
    // the state of that moment. The weak pointer keeps a posted call from prolonging the player's
    // life.
    auto apply = [weak = std::weak_ptr<QueuePlayer>(std::static_pointer_cast<QueuePlayer>(shared_from_this()))] {
        auto self = weak.lock();
        if (!self) return;
        const bool active = self->allowsExternalPlayback_ && ExternalOutput::shared().routeName().has_value();
        self->setProperty("externalPlaybackActive", self->externalPlaybackActive_, active);
    };
    // Observers hear of the route on the main thread, whoever changed it.
    if (foundation::MainQueue::isCurrent())
        apply();
    else
        foundation::MainQueue::async(apply);
}

MediaTime QueuePlayer::currentTime() const
{
    auto item = currentItem();
    return item ? item->currentTime() : MediaTime::zero();
}

void QueuePlayer::seekToTime(MediaTime time, MediaTime, MediaTime, std::function<void(bool)> completion)
{
    finishPendingSeek(false);
    auto item = currentItem();
    if (!item || !time.isNumeric()) {
        if (completion) foundation::MainQueue::async([completion] { completion(false); });
        return;
    }
    // In a 60 s item, 75 becomes 60 and -5 becomes 0. Without a numeric duration only the lower
    // limit applies.
    double target = std::max(0.0, time.seconds());
    if (item->duration().isNumeric()) target = std::min(target, item->duration().seconds());
    pendingSeekCompletion_ = std::move(completion);
    seeking_ = true;
    // The item stands still from here on; step() runs it again only once seeking_ is cleared.
    item->run(false, 0);
    item->jumpTo(target);
    lastObservedPosition_ = target;
    // A seek lands on a later pass of the run loop at the earliest, so a
    // second seek made at once replaces it.
    const auto issue = ++seekIssue_;
    std::weak_ptr<QueuePlayer> weak = std::static_pointer_cast<QueuePlayer>(shared_from_this());
    // Of two seeks in one pass, issues 1 and 2, the first block finds seekIssue_ at 2 and returns,
    // so only the second lets a seek land.
    foundation::MainQueue::async([weak, issue] {
        auto self = weak.lock();
        if (!self || self->seekIssue_ != issue) return;
        self->seekMayLand_ = true;
        self->update();
    });
    // Cleared before update(), so this step can't report the seek as landed, even if the source
    // isn't seeking at that moment.
    seekMayLand_ = false;
    update();
}

void QueuePlayer::finishPendingSeek(bool finished)
{
    if (auto completion = std::move(pendingSeekCompletion_)) {
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        // Otherwise the same completion might be posted twice.
        pendingSeekCompletion_ = nullptr;
        foundation::MainQueue::async([completion, finished] { completion(finished); });
    }
}

std::shared_ptr<TimeObserverToken> QueuePlayer::addPeriodicTimeObserverForInterval(MediaTime interval,
                                                                                   std::function<void(MediaTime)> block)
{
    auto observer = std::make_shared<PeriodicObserver>();
    // The interval must be positive because fireTimeObservers divides by it; anything else becomes
    // 0.1 s.
    observer->interval = interval.isNumeric() && interval.seconds() > 0 ? interval.seconds() : 0.1;
    observer->block = std::move(block);
    periodic_.push_back(observer);
    // Makes the new observer hear the current time without waiting for its first interval. The
    // other periodic observers are called as well, and that round skips the boundary check.
    jumped_ = true;
    update();
    return observer;
}

std::shared_ptr<TimeObserverToken> QueuePlayer::addBoundaryTimeObserverForTimes(const std::vector<MediaTime>& times,
                                                                                std::function<void()> block)
{
    auto observer = std::make_shared<BoundaryObserver>();
    for (const auto& t : times)
        if (t.isNumeric()) observer->times.push_back(t.seconds());
    observer->block = std::move(block);
    boundary_.push_back(observer);
    // Lets a running item set its timer again with the new times taken into account.
    update();
    return observer;
}

void QueuePlayer::removeTimeObserver(const std::shared_ptr<TimeObserverToken>& token)
{
    // This also silences blocks already posted, since they look their observer up in these lists
    // before calling it.
    std::erase_if(periodic_, [&](const auto& o) { return o == token; });
    std::erase_if(boundary_, [&](const auto& o) { return o == token; });
}

void QueuePlayer::itemChanged(PlayerItem& item)
{
    // Items further back need no step; their state is read once they become current.
    if (&item == currentItem().get()) update();
}

void QueuePlayer::update()
{
    // Changes made while a step runs (notices, observers of properties) run
    // one more step afterwards instead of nesting.
    if (updating_) {
        updateAgain_ = true;
        return;
    }
    // Code called during a step may drop the last outside reference to the player, and the loop
    // still needs its members afterwards.
    auto keepAlive = shared_from_this();
    updating_ = true;
    do {
        updateAgain_ = false;
        step();
        publishRate();
    } while (updateAgain_);
    updating_ = false;
}

void QueuePlayer::step()
{
    // The pending timer was computed from the previous rate, position and observers, so each step
    // drops it and sets a new one only if the item runs.
    if (wake_) {
        foundation::RunLoop::main().cancel(wake_);
        wake_ = 0;
    }
    auto item = currentItem();
    if (!item || item->status() != PlayerItemStatus::ReadyToPlay) return;
    const ItemSourceState& state = item->sourceState_;
    // Landing takes both the later pass of the run loop and a source that has finished seeking.
    if (seeking_ && seekMayLand_ && !state.seeking) {
        seeking_ = false;
        jumped_ = true;
        finishPendingSeek(true);
    }
    double position = item->position();
    const double duration = item->duration().isNumeric() ? item->duration().seconds() : std::numeric_limits<double>::infinity();

    // Tested before the stall check, so running out of data at the very end counts as the end.
    // Observers are fired at the exact duration, which lets a boundary time placed there be
    // crossed. endReported_ keeps later steps from reporting the end again.
    if (requestedRate_ > 0 && !seeking_ && position >= duration - kEpsilon && !item->endReported_) {
        fireTimeObservers(duration);
        return handleEnd(item);
    }
    if (item->stalled_) {
        // Downloaded counts as well as demuxed: while its picture queue is full, the source demuxes
        // on only while 512 KB lie downloaded ahead, so what it has demuxed can stay short of a second.
        const double resumeAt = std::min(duration, position + kResumeSeconds);
        // Near the end the target is capped: at 59.5 s of a 60 s item it is 60, not 60.5, which no
        // data could ever reach.
        if (state.bufferComplete || state.bufferedUntil >= resumeAt || state.downloadedUntil >= resumeAt)
            item->setStalled(false);
    } else if (requestedRate_ > 0 && !seeking_ && !state.bufferComplete && position >= state.bufferedUntil - kEpsilon &&
               position < duration - kEpsilon && !item->loadedBeyond(position)) {
        // The source is asked first: if it returns an error the item fails and the step ends,
        // otherwise the item waits as stalled.
        if (auto error = item->source_->bufferRanOut(position)) return item->fail(*error, true);
        item->setStalled(true);
    }
    const bool running = requestedRate_ > 0 && !item->stalled_ && !seeking_ && !item->endReported_;
    item->run(running, requestedRate_);
    position = item->position();
    fireTimeObservers(position);
    if (running) scheduleWake(position);
}

void QueuePlayer::fireTimeObservers(double position)
{
    const bool jumped = jumped_;
    jumped_ = false;
    std::weak_ptr<QueuePlayer> weak = std::static_pointer_cast<QueuePlayer>(shared_from_this());
    for (const auto& observer : periodic_) {
        if (!jumped && position + kEpsilon < observer->nextDue) continue;
        // Due positions are multiples of the interval, not counted from registration: with 0.5,
        // position 1.2 gives 1.5. The slack makes 1.4999999 count as 1.5, so the next is 2.0 and
        // the same tick isn't due twice. Ticks passed over in one step aren't made up.
        observer->nextDue = (std::floor(position / observer->interval + kEpsilon) + 1) * observer->interval;
        const MediaTime at = MediaTime::fromSeconds(position, 600);
        foundation::MainQueue::async([weak, observer, at] {
            auto self = weak.lock();
            if (self && std::find(self->periodic_.begin(), self->periodic_.end(), observer) != self->periodic_.end())
                observer->block(at);
        });
    }
    if (!jumped)
        for (const auto& observer : boundary_) {
            // The last position is excluded and the new one included, so steps that follow each
            // other don't report a time twice: going from 4.9 to 5.1 crosses 5, and the next step
            // starts at 5.1.
            const bool crossed = std::any_of(observer->times.begin(), observer->times.end(), [&](double t) {
                return lastObservedPosition_ < t - kEpsilon && t <= position + kEpsilon;
            });
            if (!crossed) continue;
            foundation::MainQueue::async([weak, observer] {
                auto self = weak.lock();
                if (self && std::find(self->boundary_.begin(), self->boundary_.end(), observer) != self->boundary_.end())
                    observer->block();
            });
        }
    // Stored after a jump too, so the next check starts from where the jump ended.
    lastObservedPosition_ = position;
}

void QueuePlayer::scheduleWake(double position)
{
    auto item = currentItem();
    double next = item->duration().isNumeric() ? item->duration().seconds() : std::numeric_limits<double>::infinity();
    // The end of the buffered data is where a stall may begin, so a step has to look there.
    if (!item->sourceState_.bufferComplete) next = std::min(next, item->sourceState_.bufferedUntil);
    for (const auto& observer : periodic_) next = std::min(next, observer->nextDue);
    for (const auto& observer : boundary_)
        for (double t : observer->times)
            if (t > position + kEpsilon) next = std::min(next, t);
    // With no known duration, observer or buffer limit there is nothing to wake for.
    if (!std::isfinite(next)) return;
    // Media seconds become clock seconds: from 10 to 12 at rate 2 is a delay of 1 s. step() calls
    // this only while running, so the rate is above 0.
    const double delay = std::max(0.0, (next - position) / requestedRate_);
    std::weak_ptr<QueuePlayer> weak = std::static_pointer_cast<QueuePlayer>(shared_from_this());
    wake_ = foundation::RunLoop::main().postAfter(delay, [weak] {
        if (auto self = weak.lock()) {
            // This timer is spent, so its id is cleared before step() could try to cancel it.
            self->wake_ = 0;
            self->update();
        }
    });
}

void QueuePlayer::handleEnd(const std::shared_ptr<PlayerItem>& item)
{
    // Set before the notice goes out, so an update caused by a handler can't report the same end
    // again.
    item->endReported_ = true;
    item->run(false, 0);
    foundation::NotificationCenter::defaultCenter().post(kPlayerItemDidPlayToEndTimeNotification, item);
    // A handler may have changed the queue, and the end action must not hit the item that is
    // current now.
    if (item != currentItem()) return;
    switch (actionAtItemEnd_) {
    // The removal calls update() inside the running one, which only asks for another round; that
    // round then starts the next item.
    case ActionAtItemEnd::Advance: removeItem(item); break;
    case ActionAtItemEnd::Pause: setRate(0); break;
    // The requested rate stays as it is, but endReported_ keeps the item stopped.
    case ActionAtItemEnd::None: break;
    }
}

}  // namespace media
