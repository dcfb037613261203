/*
 * Binds a player screen to the shared playback engine's queue player and keeps the transport
 * controls, labels and notifications in step with it. Change observations drive the flow: a new
 * current item is bound by setPlayerItem, its status becoming ready starts the time observers, and
 * those move the slider and labels until the item changes. Rate and seek requests pass through two
 * setters that choose between the local player and a connected cast receiver, and that wait while
 * a cast connection is being made. Failures from the loading timeout or an empty picture size end
 * in assetFailedToPrepareForPlayback, which unbinds item and player. Leaving the screen pauses,
 * stops or tears down depending on dismissal, device and picture in picture. Work that is deferred
 * holds the screen weakly, while the player and item observers hold a plain pointer and so must be
 * removed before the screen goes.
 */
#include "services/playback/player_screen_base.h"

#include <cmath>

#include "services/data/duration_text.h"
#include "services/playback/cast_configuration_view_controller.h"
#include "services/playback/queue_player_tools.h"
#include "services/app/gotham_faces.h"
#include "services/app/player_theme.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/string_compare.h"
#include "platform/media/system_volume.h"
#include "platform/ui/application.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/window.h"

namespace ovl {

namespace {

constexpr const char* kPauseSoon = "pause";
// Cast status is compared as a plain number here. Connecting makes requests wait and connected
// sends them to the receiver; with other values the local player is used.
constexpr unsigned kCastConnecting = 2;
constexpr unsigned kCastConnected = 3;
constexpr const char* kLoadingText = "Loading video...";

// Initial runs the handler once at registration, so the UI takes on the present value at once. The
// fields a handler reads must therefore be set before observing starts.
const auto kInitialAndNew = foundation::ObservingOptions::Initial | foundation::ObservingOptions::New;

bool isFinite(double value) { return !std::isnan(value) && !std::isinf(value); }

}  // namespace

// A null engine selects the shared one. Binding the player here already runs the rate and external
// playback handlers, because they observe with Initial, so those handlers must cope with a screen
// that has no weak self and no sender yet.
OVLBaseVideoPlayerViewController::OVLBaseVideoPlayerViewController(std::shared_ptr<OVLVideoPlaybackManager> engine)
    : playbackManager_(engine ? std::move(engine) : OVLVideoPlaybackManager::sharedVideoPlaybackManager())
{
    makeEngineCallbacks();
    setPlayer(playbackManager_->player());
    playbackManager_->setDatasource(engineDatasource_);
}

// The player belongs to the engine and can outlive the screen, so whatever was registered on it
// has to be taken off here. weak_from_this is already expired at this point, so nothing called
// from here can defer work to the screen.
OVLBaseVideoPlayerViewController::~OVLBaseVideoPlayerViewController()
{
    // The handlers capture a raw this, so they go first, before later steps can cause a change
    // that would call into a half-destroyed screen.
    playerObserver_.unobserveAll();
    itemObserver_.unobserveAll();
    // Testing cast_ directly, not through castDeviceController, avoids fetching the shared
    // controller just to destroy the screen. Only on a phone does the end of the screen also end
    // the cast session.
    if (ui::Device::idiom() == ui::UserInterfaceIdiom::Phone && cast_) {
        const unsigned castStatus = cast_->status();
        if ((castStatus == kCastConnecting || castStatus == kCastConnected) && cast_->deviceManager())
            cast_->deviceManager()->disconnect();
    }
    if (player_) {
        if (timeObserver_) player_->removeTimeObserver(timeObserver_);
        if (timeThresholdObserver_) player_->removeTimeObserver(timeThresholdObserver_);
    }
    if (videoLoadingTimer_) foundation::RunLoop::main().cancel(videoLoadingTimer_);
    foundation::RunLoop::main().cancelPerforms(performTarget_.get());
}

std::weak_ptr<OVLBaseVideoPlayerViewController> OVLBaseVideoPlayerViewController::weakSelf()
{
    // Empty while the constructor binds the player: nothing is deferred then.
    return std::static_pointer_cast<OVLBaseVideoPlayerViewController>(weak_from_this().lock());
}

// Null during construction and destruction, so notifications posted then carry no sender.
std::shared_ptr<foundation::Object> OVLBaseVideoPlayerViewController::sender() { return weak_from_this().lock(); }

// Runs a member function later on the main run loop. performTarget_ is the key under which the
// destructor and tearDown cancel pending calls, and the weak pointer covers a call that comes due
// after the screen is gone.
void OVLBaseVideoPlayerViewController::performSoon(const char* kind, double delay, void (OVLBaseVideoPlayerViewController::*action)())
{
    auto weak = weakSelf();
    foundation::RunLoop::main().perform(performTarget_, kind, delay, [weak, action] {
        if (auto self = weak.lock()) ((*self).*action)();
    });
}

// The controller is fetched on first use and then kept; a null cast_ means that this screen has
// not asked about casting yet.
const std::shared_ptr<OVLCastDeviceController>& OVLBaseVideoPlayerViewController::castDeviceController()
{
    if (!cast_) cast_ = OVLCastDeviceController::sharedInstance();
    return cast_;
}

// State ---------------------------------------------------------------------

media::PlayerStatus OVLBaseVideoPlayerViewController::status() const
{
    return player_ ? player_->status() : media::PlayerStatus::Unknown;
}

// NaN stands for no item. Comparisons with NaN are false, so callers that do arithmetic or format
// text must test for a finite value first, as updateDurationLabel does.
double OVLBaseVideoPlayerViewController::currentPlaybackTime() const
{
    if (!player_ || !player_->currentItem()) return std::nan("");
    return player_->currentTime().seconds();
}

// While a receiver is connected the local player is held at rate 0, so its rate says nothing about
// what the viewer sees. The receiver's state is mapped to 1 when playing and to 0 for anything
// else, such as paused or buffering.
float OVLBaseVideoPlayerViewController::currentPlaybackRate()
{
    if (castDeviceController()->status() == kCastConnected)
        return castDeviceController()->playerState() == static_cast<int>(sdk::CastPlayerState::Playing) ? 1.0f : 0.0f;
    return player_ ? player_->rate() : 0.0f;
}

double OVLBaseVideoPlayerViewController::duration() const
{
    return playerItem_ ? playerItem_->duration().seconds() : std::nan("");
}

// A stream without a fixed end may have a duration whose seconds are infinite or NaN. Such an item
// counts as having no valid duration, so the slider range, the labels and local seeking are
// skipped for it.
bool OVLBaseVideoPlayerViewController::isCurrentDurationValid() const
{
    if (!playerItem_) return false;
    const auto time = playerItem_->duration();
    return time.isValid() && isFinite(time.seconds());
}

// The first video track's size is preferred when both of its dimensions are positive. Otherwise
// the item's presentation size is used, which can still be zero before the picture is known; with
// no item the result is a default size.
media::PixelSize OVLBaseVideoPlayerViewController::naturalSize() const
{
    if (!playerItem_) return {};
    const auto tracks = playerItem_->asset()->tracksWithMediaType(media::kMediaTypeVideo);
    if (!tracks.empty() && tracks.front().naturalSize.width > 0 && tracks.front().naturalSize.height > 0)
        return tracks.front().naturalSize;
    return playerItem_->presentationSize();
}

bool OVLBaseVideoPlayerViewController::isThePlaybackLikelyToKeepUp() const
{
    return playerItem_ && playerItem_->isPlaybackLikelyToKeepUp();
}

bool OVLBaseVideoPlayerViewController::isAirplayActive() const { return player_ && player_->isExternalPlaybackActive(); }

// Connecting already counts as active, unlike in currentPlaybackRate, which trusts the receiver
// only once it is connected.
bool OVLBaseVideoPlayerViewController::isCastActive()
{
    const unsigned castStatus = castDeviceController()->status();
    return castStatus == kCastConnecting || castStatus == kCastConnected;
}

bool OVLBaseVideoPlayerViewController::isPictureInPictureActive() const
{
    const auto& pip = playbackManager_->pictureInPictureController();
    return pip && pip->isPictureInPictureActive();
}

bool OVLBaseVideoPlayerViewController::isSkipBackSupported() { return ovl_systemVersionAtLeast("8.0"); }

// The cast configuration screen is excepted: playback may go on beneath it, whereas other
// presented screens cause a pause in playerRateDidChange.
bool OVLBaseVideoPlayerViewController::isCoveredByAnotherScreen() const
{
    auto presented = presentedViewController();
    return presented && !dynamic_cast<OVLCastConfigurationViewController*>(presented.get());
}

// Playback ------------------------------------------------------------------

void OVLBaseVideoPlayerViewController::play()
{
    // After a stop or failure, playback restarts from the beginning. The seek is given 0.1 seconds
    // before play is called again, and the flag is cleared first so that the second call reaches
    // the rate change instead of seeking once more.
    if (seekToZeroBeforePlay) {
        setCurrentPlaybackTime(0);
        seekToZeroBeforePlay = false;
        performSoon("play", 0.1, &OVLBaseVideoPlayerViewController::play);
        return;
    }
    setCurrentPlaybackRate(1.0f);
}

void OVLBaseVideoPlayerViewController::pause() { setCurrentPlaybackRate(0.0f); }

// The item stays bound, so the screen can be played again; the flag makes the next play rewind.
// Listeners are told only after the rate has been set to 0.
void OVLBaseVideoPlayerViewController::stop()
{
    seekToZeroBeforePlay = true;
    setCurrentPlaybackRate(0.0f);
    postPlaybackDidFinish(OVLVideoPlayerFinishReason::Stopped, std::nullopt);
}

// The nested optional separates three cases: an empty outer value adds no "error" key, an outer
// value holding nothing adds the key with a null value, and a real error is flattened into its
// domain, code and description.
void OVLBaseVideoPlayerViewController::postPlaybackDidFinish(
    OVLVideoPlayerFinishReason reason, const std::optional<std::optional<foundation::Error>>& error)
{
    foundation::Dictionary info{{OVLVideoPlayerPlaybackDidFinishReasonUserInfoKey, static_cast<int>(reason)}};
    if (error) {
        info["error"] = *error ? foundation::Value::dictionary({{"domain", (*error)->domain()},
                                                                {"code", static_cast<long long>((*error)->code())},
                                                                {"description", (*error)->localizedDescription()}})
                               : foundation::Value();
    }
    foundation::NotificationCenter::defaultCenter().post(OVLVideoPlayerPlaybackDidFinishNotification, sender(),
                                                         std::move(info));
}

// Passes a rate to whichever side is playing. When connected, a request for 1 sends play to the
// receiver and leaves the local player at 0, so the sound does not come from both places.
void OVLBaseVideoPlayerViewController::setCurrentPlaybackRate(float rate)
{
    auto& cast = castDeviceController();
    float target = rate;
    if (cast->status() == kCastConnected) {
        if (auto channel = cast->mediaControlChannel()) {
            if (rate == 0) {
                channel->pause();
            } else {
                channel->play();
            }
        }
        target = 0;
    } else if (cast->status() == kCastConnecting) {
        // The outcome of the connection is not known yet, so the same request is repeated after
        // the delay and the status judged afresh; this goes on while it is still connecting. A
        // screen that has left its window drops the request, so it cannot start playback from
        // behind another screen.
        auto weak = weakSelf();
        foundation::MainQueue::after(kCastRetryDelay, [weak, rate] {
            auto self = weak.lock();
            if (self && self->isViewLoaded() && self->view()->window()) self->setCurrentPlaybackRate(rate);
        });
        return;
    }
    // Setting an equal rate is skipped, so repeated pauses do not touch the player again.
    if (player_ && player_->rate() != target) player_->setRate(target);
}

// Seeks on the receiver or the local player. The completion handler runs only after a seek that
// was really issued and only while the screen still exists, so callers must not rely on it for
// cleanup.
void OVLBaseVideoPlayerViewController::setCurrentPlaybackTime(double seconds,
                                                              std::function<void(bool finished)> completionHandler)
{
    // Set before the seek starts so that periodicTimeObserved does not pull the slider back to the
    // old position while the seek is under way.
    seekInProgress = true;
    auto& cast = castDeviceController();
    auto weak = weakSelf();
    if (cast->status() == kCastConnected) {
        cast->seekToTimeInterval(seconds, [weak, completionHandler](bool finished, const std::optional<foundation::Error>&) {
            auto self = weak.lock();
            if (!self) return;
            self->seekInProgress = false;
            if (completionHandler) completionHandler(finished);
        });
        return;
    }
    if (cast->status() == kCastConnecting) {
        foundation::MainQueue::after(kCastRetryDelay, [weak, seconds, completionHandler] {
            auto self = weak.lock();
            if (self && self->isViewLoaded() && self->view()->window())
                self->setCurrentPlaybackTime(seconds, completionHandler);
        });
        return;
    }
    if (!isCurrentDurationValid() || !player_) return;
    // The target is cut down to whole thirtieths of a second: 12.34 seconds gives 370.2, then 370,
    // which is about 12.33 seconds. The tolerance of 30/30 allows the player to land up to one
    // second either side, which spares it an exact and slower seek.
    const auto time = media::MediaTime::make(static_cast<std::int64_t>(seconds * 30), 30);
    const auto tolerance = media::MediaTime::make(30, 30);
    player_->seekToTime(time, tolerance, tolerance, [weak, completionHandler](bool finished) {
        auto self = weak.lock();
        if (!self) return;
        self->seekInProgress = false;
        self->updateUIForLoadedTimeRanges();
        if (completionHandler) completionHandler(finished);
    });
}

void OVLBaseVideoPlayerViewController::setVolume(float volume)
{
    // The stand-in mixes at the player: one level for every audio track of the item.
    if (player_ && playerItem_) player_->setVolume(volume);
}

// Binding the player and its item -------------------------------------------

void OVLBaseVideoPlayerViewController::setPlayer(const std::shared_ptr<media::QueuePlayer>& player)
{
    // Rebinding the same player would register the observers again and rerun their initial
    // handlers, so it is ignored. The old player is unobserved before player_ is overwritten,
    // because unobservePlayer finds it through that field.
    if (player == player_) return;
    unobservePlayer();
    player_ = player;
    if (player_) observePlayer();
}

void OVLBaseVideoPlayerViewController::observePlayer()
{
    // The observers are members: their handlers never outlive the screen.
    auto handler = [this](void (OVLBaseVideoPlayerViewController::*method)()) {
        return [this, method](const foundation::Change&) { (this->*method)(); };
    };
    // Observed without Initial, so an item already current at binding time does not trigger this
    // handler; it reacts to the next change.
    playerObserver_.observe(player_, "currentItem", foundation::ObservingOptions::New,
                            handler(&OVLBaseVideoPlayerViewController::playerCurrentItemDidChange));
    playerObserver_.observe(player_, "rate", kInitialAndNew, handler(&OVLBaseVideoPlayerViewController::playerRateDidChange));
    playerObserver_.observe(player_, "externalPlaybackActive", kInitialAndNew,
                            handler(&OVLBaseVideoPlayerViewController::updateUIForAuxillaryDisplayOutputState));
}

void OVLBaseVideoPlayerViewController::unobservePlayer()
{
    if (player_) playerObserver_.unobserve(player_.get());
}

// Moves the item observers and resets the display. The time observers go first because they were
// set up for the old item's duration, and clearing them lets initTimer make new ones for the next
// item.
void OVLBaseVideoPlayerViewController::setPlayerItem(const std::shared_ptr<media::PlayerItem>& item)
{
    if (item == playerItem_) return;
    removePlayerTimeObserver();
    if (auto controls = videoPlaybackControlsView()) {
        controls->playheadTimeLabel()->setText("00:00");
        controls->remainingDurationLabel()->setText("00:00");
        controls->transportSlider()->setValue(0);
    }
    if (auto idle = idleImageView()) idle->setImage(nullptr);
    unobservePlayerItem();
    // The field must hold the new item before it is observed: the initial handlers run inside
    // observePlayerItem and read playerItem_. A null item leaves the screen unbound with its
    // labels at zero.
    playerItem_ = item;
    if (playerItem_) observePlayerItem();
}

void OVLBaseVideoPlayerViewController::observePlayerItem()
{
    auto handler = [this](void (OVLBaseVideoPlayerViewController::*method)()) {
        return [this, method](const foundation::Change&) { (this->*method)(); };
    };
    itemObserver_.observe(playerItem_, "status", kInitialAndNew,
                          handler(&OVLBaseVideoPlayerViewController::playerItemStatusDidChange));
    itemObserver_.observe(playerItem_, "playbackBufferEmpty", kInitialAndNew,
                          handler(&OVLBaseVideoPlayerViewController::playerItemBufferEmptyDidChange));
    itemObserver_.observe(playerItem_, "playbackLikelyToKeepUp", kInitialAndNew,
                          handler(&OVLBaseVideoPlayerViewController::playerItemLikelyToKeepUpDidChange));
    // This update is put on the main queue instead of being run within the observation. The weak
    // pointer is needed here because the queued block, unlike the observation, is not removed when
    // the item is unbound.
    itemObserver_.observe(playerItem_, "loadedTimeRanges", kInitialAndNew, [this](const foundation::Change&) {
        auto weak = weakSelf();
        foundation::MainQueue::async([weak] {
            if (auto self = weak.lock()) self->updateUIForLoadedTimeRanges();
        });
    });
    itemObserver_.observe(playerItem_, "presentationSize", foundation::ObservingOptions::New,
                          handler(&OVLBaseVideoPlayerViewController::playerItemPresentationSizeDidChange));
}

void OVLBaseVideoPlayerViewController::unobservePlayerItem()
{
    if (playerItem_) itemObserver_.unobserve(playerItem_.get());
}

// Binding the item first means its status and buffer handlers have already set the controls when
// the code below runs. With no item the play button is then switched off, since those handlers had
// nothing to observe.
void OVLBaseVideoPlayerViewController::playerCurrentItemDidChange()
{
    auto item = player_ ? player_->currentItem() : nullptr;
    setPlayerItem(item);
    auto controls = videoPlaybackControlsView();
    if (!item) {
        if (controls) controls->playButton()->setEnabled(false);
        return;
    }
    if (auto view = videoPlayerView()) {
        if (view->player() != player_) view->setPlayer(player_);
        view->setVideoFillMode(media::kLayerVideoGravityResizeAspect);
    }
    syncPlayPauseButtons();
}

// Readiness is what unlocks the screen: it starts the timers, enables the controls and sets up
// captions. Other statuses lock the controls, and the notification goes out in either case.
void OVLBaseVideoPlayerViewController::playerItemStatusDidChange()
{
    syncPlayPauseButtons();
    auto controls = videoPlaybackControlsView();
    const auto itemStatus = playerItem_ ? playerItem_->status() : media::PlayerItemStatus::Unknown;
    if (itemStatus == media::PlayerItemStatus::ReadyToPlay) {
        initTimer();
        if (controls) {
            controls->playButton()->setEnabled(true);
            controls->transportSlider()->setEnabled(true);
        }
        updateDurationLabel();
        const auto options = legibleMediaOptions();
        const bool captionsOn = isLegibleMediaOptionEnabled();
        if (controls) {
            controls->setShowClosedCaptioningButton(!options.empty());
            controls->closedCaptioningButton()->setSelected(captionsOn);
        }
        // Index 1 is chosen only when the item has options and captions are switched on; otherwise
        // index 0 is. The choice is made again for each item that becomes ready, so the caption
        // setting carries over through the queue.
        selectLegibleMediaOptionAtIndex(!options.empty() && captionsOn ? 1 : 0);
        if (controls) controls->volumeButton()->setEnabled(!isExternalPlaybackActive());
        if (preparedForPlaybackBlock) {
            // The callback is delivered after this handler has returned. It is tested again when
            // it runs, since it may have been cleared in between, and the volume button is
            // refreshed because external playback may have changed by then.
            auto weak = weakSelf();
            foundation::MainQueue::async([weak] {
                auto self = weak.lock();
                if (!self) return;
                if (auto bar = self->videoPlaybackControlsView())
                    bar->volumeButton()->setEnabled(!self->isExternalPlaybackActive());
                if (self->preparedForPlaybackBlock) self->preparedForPlaybackBlock(true);
            });
        }
        playerItemDidBecomeReady();
    } else {
        // An unknown status means the item is not loaded, so its timers are dropped and the next
        // ready status can create them anew.
        if (itemStatus == media::PlayerItemStatus::Unknown) removePlayerTimeObserver();
        if (controls) {
            controls->playButton()->setEnabled(false);
            controls->transportSlider()->setEnabled(false);
        }
    }
    foundation::NotificationCenter::defaultCenter().post(OVLVideoPlayerStatusDidChangeNotification, sender());
}

// Ready may be reported more than once for an item, so an existing time observer ends the call.
// Without a numeric duration no observers are made, because the completion boundary below is a
// fraction of that duration.
void OVLBaseVideoPlayerViewController::initTimer()
{
    if (!player_ || !playerItem_ || timeObserver_) return;
    const auto itemDuration = playerItem_->duration();
    if (!itemDuration.isNumeric()) return;
    auto weak = weakSelf();
    // One tenth of a second between calls. The player keeps the block, hence the weak capture.
    timeObserver_ = player_->addPeriodicTimeObserverForInterval(media::MediaTime::make(1, 10),
                                                                [weak](media::MediaTime time) {
                                                                    if (auto self = weak.lock())
                                                                        self->periodicTimeObserved(time);
                                                                });
    const auto boundary = media::MediaTime::fromSeconds(itemDuration.seconds() * kCompletionBoundary);
    timeThresholdObserver_ = player_->addBoundaryTimeObserverForTimes({boundary}, [weak] {
        auto self = weak.lock();
        if (self && self->playbackCompletionBoundaryBlock)
            self->playbackCompletionBoundaryBlock(self->currentPlaybackTime(), self->duration());
    });
}

// During a seek the whole update is skipped, including the client's block, so a listener sees no
// times from before the jump.
void OVLBaseVideoPlayerViewController::periodicTimeObserved(media::MediaTime time)
{
    if (seekInProgress) return;
    if (isCurrentDurationValid()) {
        if (auto controls = videoPlaybackControlsView()) {
            auto slider = controls->transportSlider();
            slider->setMinimumValue(0);
            // The slider works in seconds, so its range is the duration itself. It is set on each
            // tick because the duration can change after loading, and before the value so that the
            // value is not measured against an old range.
            slider->setMaximumValue(duration());
            ui::ViewAnimation::animate(kTimeObserverInterval, [slider, time] { slider->setValue(time.seconds()); });
        }
        updateDurationLabel();
        updateUIForLoadedTimeRanges();
    }
    // Also called for items without a finite duration, so the second argument may be infinite or
    // NaN.
    if (playbackTimeUpdateBlock) playbackTimeUpdateBlock(time.seconds(), duration());
}

// Needs player_ still bound to take the observers off it, so callers that unbind both must release
// the item or call this before clearing the player. The tokens are reset in any case, as initTimer
// treats a set token as a running timer.
void OVLBaseVideoPlayerViewController::removePlayerTimeObserver()
{
    if (player_ && timeObserver_) player_->removeTimeObserver(timeObserver_);
    if (player_ && timeThresholdObserver_) player_->removeTimeObserver(timeThresholdObserver_);
    timeObserver_.reset();
    timeThresholdObserver_.reset();
}

void OVLBaseVideoPlayerViewController::updateDurationLabel()
{
    auto controls = videoPlaybackControlsView();
    if (!controls) return;
    std::string playhead = "00:00";
    std::string remaining = "00:00";
    const double current = currentPlaybackTime();
    if (isCurrentDurationValid() && isFinite(current)) {
        // Both values are held at zero or above. At 75 seconds of 300 the labels get 75 and 225;
        // if the clock reads 300.2 of 300, the remaining time of -0.2 becomes 0.
        const double shown = std::max(0.0, current);
        playhead = ovlMMSSStringWithTimeInterval(shown);
        remaining = ovlMMSSStringWithTimeInterval(std::max(0.0, duration() - shown));
    }
    controls->playheadTimeLabel()->setText(playhead);
    controls->remainingDurationLabel()->setText(remaining);
}

void OVLBaseVideoPlayerViewController::syncPlayPauseButtons()
{
    if (auto controls = videoPlaybackControlsView()) controls->playButton()->setSelected(isPlaying());
}

// Reacts to rate changes whoever made them, which is why the rules on when playback may run are
// enforced here and not just in play. The rate tested is that of the receiver when one is
// connected.
void OVLBaseVideoPlayerViewController::playerRateDidChange()
{
    syncPlayPauseButtons();
    foundation::NotificationCenter::defaultCenter().post(OVLVideoPlayerPlaybackStateDidChangeNotification,
                                                         sender());
    const float rate = currentPlaybackRate();
    // Running playback ends the seeking state, so the periodic updates move the slider again.
    if (rate > 0) seekInProgress = false;
    // The pause is deferred by 0.01 seconds so that the rate is not changed from inside its own
    // change handler. If both conditions below queue one, the second finds the rate already 0.
    auto pauseSoon = [this] { performSoon(kPauseSoon, 0.01, &OVLBaseVideoPlayerViewController::pause); };
    if (rate > 0 && isCoveredByAnotherScreen()) pauseSoon();
    // Outside the active state, playback may continue only on an external display or in picture in
    // picture.
    if (rate > 0 && ui::Application::shared().state() != foundation::ApplicationState::Active &&
        !isExternalPlaybackActive() && !isPictureInPictureActive())
        pauseSoon();
    if (isCastActive() && player_ && player_->rate() > 0) {
        // The local player is paused directly because pause() would also tell a connected receiver
        // to pause. The block holds the player weakly and does not need the screen to exist when
        // it runs.
        std::weak_ptr<media::QueuePlayer> weakPlayer = player_;
        foundation::MainQueue::after(kCastRetryDelay, [weakPlayer] {
            if (auto p = weakPlayer.lock()) p->pause();
        });
    }
}

// With no item the buffer counts as not empty, so the controls are enabled and the delegate is not
// called.
void OVLBaseVideoPlayerViewController::playerItemBufferEmptyDidChange()
{
    const bool empty = playerItem_ && playerItem_->isPlaybackBufferEmpty();
    if (auto controls = videoPlaybackControlsView()) {
        controls->playButton()->setEnabled(!empty);
        controls->transportSlider()->setEnabled(!empty);
    }
    if (empty)
        if (auto d = playerDelegate(); d && d->playbackBufferEmpty) d->playbackBufferEmpty(*this);
}

void OVLBaseVideoPlayerViewController::playerItemLikelyToKeepUpDidChange()
{
    const bool likely = isThePlaybackLikelyToKeepUp();
    if (auto controls = videoPlaybackControlsView()) {
        controls->playButton()->setEnabled(likely);
        controls->transportSlider()->setEnabled(likely);
    }
    if (likely)
        if (auto d = playerDelegate(); d && d->playbackLikelyToKeepUp) d->playbackLikelyToKeepUp(*this);
}

// A picture size of zero by zero on a ready player is taken as a stream without video and treated
// as a failure. External playback is excepted, as the picture is then not shown here.
void OVLBaseVideoPlayerViewController::playerItemPresentationSizeDidChange()
{
    if (!playerItem_) return;
    const auto size = playerItem_->presentationSize();
    if (size.width != 0 || size.height != 0) return;
    if (status() != media::PlayerStatus::ReadyToPlay || isExternalPlaybackActive()) return;
    const auto error = foundation::Error::withDescription(kOVLVideoPlayerErrorDomain, 3,
                                                          "No video tracks available in stream.");
    assetFailedToPrepareForPlayback(error, "[OVLBaseVideoPlayerViewController playerItemPresentationSizeDidChange:]");
}

// Loading indicator and failures --------------------------------------------

void OVLBaseVideoPlayerViewController::displayVideoLoadingIndicator()
{
    // The indicator is shared by the whole application. If it is already visible nothing is
    // restarted, so repeated calls do not extend the running timeout.
    auto& hud = ui::ProgressHUD::shared();
    if (hud.isVisible() || !playbackManager_->currentPlaybackEntry() || isCoveredByAnotherScreen()) return;
    hud.setBackgroundColor(ovlVideoLoadingIndicatorBackgroundColor());
    if (auto font = ovlVideoLoadingIndicatorFont()) hud.setFont(*font);
    hud.showWithStatus(foundation::uppercased(kLoadingText));
    // Other code may have hidden the shared indicator and left this screen's timer pending;
    // without the cancel, that old timer would cut the new wait short.
    if (videoLoadingTimer_) foundation::RunLoop::main().cancel(videoLoadingTimer_);
    auto weak = weakSelf();
    videoLoadingTimer_ = foundation::RunLoop::main().postAfter(kVideoLoadingTimeout, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Zero means no timer, so the id of the timer that just fired is cleared before the check,
        // which may otherwise try to cancel it.
        self->videoLoadingTimer_ = 0;
        self->videoLoadingTimeCheck();
    });
}

void OVLBaseVideoPlayerViewController::dismissVideoLoadingIndicator()
{
    auto& hud = ui::ProgressHUD::shared();
    if (!hud.isVisible()) return;
    hud.dismiss();
    if (videoLoadingTimer_) foundation::RunLoop::main().cancel(videoLoadingTimer_);
    videoLoadingTimer_ = 0;
}

// A hidden indicator means loading ended in time and the check does nothing. If it is still
// visible, it is removed before the failure is reported, so that it does not cover whatever the
// delegate shows.
void OVLBaseVideoPlayerViewController::videoLoadingTimeCheck()
{
    if (!ui::ProgressHUD::shared().isVisible()) return;
    dismissVideoLoadingIndicator();
    const foundation::Error error(kOVLVideoPlayerErrorDomain, 1,
                                  {{foundation::kLocalizedDescriptionKey, "Video loading timed out"},
                                   {"NSLocalizedFailureReason",
                                    "Video loading timed out possibly due to network connection speed"}});
    assetFailedToPrepareForPlayback(error, "[OVLBaseVideoPlayerViewController videoLoadingTimeCheck:]");
}

void OVLBaseVideoPlayerViewController::assetFailedToPrepareForPlayback(const foundation::Error& error,
                                                                       const std::string& originName)
{
    // Listeners and the delegate may drop their last reference to the screen while it is being
    // told of the failure; this local reference keeps it alive to the end of the call.
    auto keepAlive = sender();
    seekToZeroBeforePlay = true;
    // The rate is set while the player is still bound; after the unbinding below the call would no
    // longer reach it.
    setCurrentPlaybackRate(0);
    postPlaybackDidFinish(OVLVideoPlayerFinishReason::Failed, std::nullopt);
    // The item goes before the player because setPlayerItem removes the time observers, and that
    // needs player_. The delegate is called last and finds the screen already unbound.
    setPlayerItem(nullptr);
    setPlayer(nullptr);
    foundation::log(foundation::LogLevel::Error, "assetFailedToPrepareForPlayback " + error.description());
    if (auto d = playerDelegate(); d && d->didFailWithError) d->didFailWithError(*this, error, originName);
}

// Lifecycle -----------------------------------------------------------------

ui::InterfaceOrientation OVLBaseVideoPlayerViewController::preferredInterfaceOrientationForPresentation() const
{
    // A current landscape side is kept, so the screen does not flip when presented. Portrait, or
    // no key window, gives landscape left.
    auto window = ui::Application::shared().keyWindow();
    const auto current = window ? window->interfaceOrientation() : ui::InterfaceOrientation::Unknown;
    return ui::isLandscape(current) ? current : ui::InterfaceOrientation::LandscapeLeft;
}

void OVLBaseVideoPlayerViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    // Only a starting size. The subviews take their frames from these bounds and then follow the
    // root through their autoresizing masks, so the root needs its frame before buildPlayerViews
    // runs.
    root->setFrame(ui::Rect::make(0, 0, 568, 320));
    root->setBackgroundColor(ui::Color::black());
    setOutlets(buildPlayerViews(root));
    setView(root);
}

OVLBaseVideoPlayerViewController::Outlets OVLBaseVideoPlayerViewController::buildPlayerViews(const ui::ViewRef& root)
{
    Outlets outlets;
    outlets.videoPlayerHostingView = std::make_shared<ui::View>();
    outlets.idlePlayerUIContainerView = std::make_shared<ui::View>();
    outlets.idleImageView = std::make_shared<ui::ImageView>();
    outlets.idleImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    outlets.idleImageView->setClipsToBounds(true);
    outlets.idleTextLabel = std::make_shared<ui::Label>();
    outlets.idleTextLabel->setTextAlignment(ui::TextAlignment::Center);
    outlets.idleTextLabel->setTextColor(ui::Color::whiteColor());
    if (auto font = ovlGothamMediumWithSize(17)) outlets.idleTextLabel->setFont(*font);
    outlets.videoPlayerView = std::make_shared<OVLVideoPlayerView>();
    outlets.controls = OVLVideoPlaybackControlsView::make();

    outlets.idlePlayerUIContainerView->addSubview(outlets.idleImageView);
    outlets.idlePlayerUIContainerView->addSubview(outlets.idleTextLabel);
    // Later subviews lie on top: the idle image and text are behind the video view, and the
    // controls, added to the root last, are above both and receive touches first.
    outlets.videoPlayerHostingView->addSubview(outlets.idlePlayerUIContainerView);
    outlets.videoPlayerHostingView->addSubview(outlets.videoPlayerView);
    root->addSubview(outlets.videoPlayerHostingView);
    root->addSubview(outlets.controls);
    const unsigned fill = ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight;
    for (const ui::ViewRef& view : std::vector<ui::ViewRef>{outlets.videoPlayerHostingView, outlets.controls,
                                                            outlets.idlePlayerUIContainerView, outlets.idleImageView,
                                                            outlets.videoPlayerView}) {
        view->setFrame(root->bounds());
        view->setAutoresizingMask(fill);
    }
    // A band 40 high centred on the root: at height 320 it starts at 140 and ends at 180. The
    // flexible top and bottom margins keep it centred when the root is resized.
    outlets.idleTextLabel->setFrame(ui::Rect::make(0, root->bounds().height() / 2 - 20, root->bounds().width(), 40));
    outlets.idleTextLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin |
                                               ui::AutoresizingFlexibleBottomMargin);
    return outlets;
}

void OVLBaseVideoPlayerViewController::setOutlets(const Outlets& outlets)
{
    videoPlayerHostingView_ = outlets.videoPlayerHostingView;
    videoPlayerView_ = outlets.videoPlayerView;
    controls_ = outlets.controls;
    idleContainer_ = outlets.idlePlayerUIContainerView;
    idleImageView_ = outlets.idleImageView;
    idleTextLabel_ = outlets.idleTextLabel;
}

void OVLBaseVideoPlayerViewController::viewDidLoad()
{
    OVLSegueBlockScreen::viewDidLoad();
    auto weak = weakSelf();
    // The engine may have no picture in picture controller. When there is one, Initial refreshes
    // the output state at once.
    if (const auto& pip = playbackManager_->pictureInPictureController()) {
        pictureInPictureObservation_ = pip->observe("pictureInPictureActive", kInitialAndNew, [weak](const foundation::Change&) {
            if (auto self = weak.lock()) self->updateUIForAuxillaryDisplayOutputState();
        });
    }
    if (auto view = videoPlayerView()) view->setBackgroundColor(ui::Color::black());
    setControlStyle(3);

    auto controls = videoPlaybackControlsView();
    // The screen owns the controls and the controls own these targets, so a strong capture would
    // form a cycle and the destructor would not run.
    auto connect = [weak](const std::shared_ptr<ui::Control>& control, unsigned event,
                          void (OVLBaseVideoPlayerViewController::*action)()) {
        control->addTarget(
            [weak, action](ui::Control&) {
                if (auto self = weak.lock()) ((*self).*action)();
            },
            event);
    };
    connect(controls->playButton(), ui::ControlEventTouchUpInside, &OVLBaseVideoPlayerViewController::playPauseButtonTapped);
    connect(controls->transportSlider(), ui::ControlEventValueChanged,
            &OVLBaseVideoPlayerViewController::transportSliderValueChanged);
    connect(controls->closedCaptioningButton(), ui::ControlEventTouchUpInside,
            &OVLBaseVideoPlayerViewController::closedCaptioningButtonTapped);
    connect(controls->volumeButton(), ui::ControlEventTouchUpInside, &OVLBaseVideoPlayerViewController::volumeButtonTapped);
    connect(controls->skipBackButton(), ui::ControlEventTouchUpInside,
            &OVLBaseVideoPlayerViewController::skipBackButtonTapped);
    controls->interactionBlock = [weak] {
        if (auto self = weak.lock()) self->delayedHideAuxillaryUI();
    };
    tapRecognizer_ = std::make_shared<ui::TapGestureRecognizer>();
    tapRecognizer_->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleTapGestureRecognizer();
    });
    if (auto host = videoPlayerHostingView()) host->addGestureRecognizer(tapRecognizer_);
    controls->setShowSkipBackButton(isSkipBackSupported());
    observeApplicationNotifications();
    becomeEngineDelegate();
}

// Registers the application-wide handlers. The tokens in notices_ keep them in force until
// tearDown clears the list, and each handler does nothing once the screen is gone.
void OVLBaseVideoPlayerViewController::observeApplicationNotifications()
{
    auto weak = weakSelf();
    auto& center = foundation::NotificationCenter::defaultCenter();
    auto on = [&](std::string_view name, std::function<void(OVLBaseVideoPlayerViewController&)> handler) {
        notices_.push_back(center.addObserver(name, nullptr, [weak, handler](const foundation::Notification&) {
            if (auto self = weak.lock()) handler(*self);
        }));
    };
    on(foundation::UIApplicationWillResignActiveNotification, [](OVLBaseVideoPlayerViewController& self) {
        if (!self.isExternalPlaybackActive() && !self.isPictureInPictureActive()) self.pause();
    });
    // The view lets go of the player in the background, unless the picture is shown elsewhere. The
    // handler for becoming active attaches it again, or pauses instead when another screen covers
    // this one.
    on(foundation::UIApplicationDidEnterBackgroundNotification, [](OVLBaseVideoPlayerViewController& self) {
        if (self.isExternalPlaybackActive() || self.isPictureInPictureActive()) return;
        if (auto view = self.videoPlayerView()) view->setPlayer(nullptr);
    });
    on(foundation::UIApplicationDidBecomeActiveNotification, [](OVLBaseVideoPlayerViewController& self) {
        if (self.isCoveredByAnotherScreen()) {
            self.pause();
        } else if (auto view = self.videoPlayerView()) {
            view->setPlayer(self.player());
        }
    });
    on(kOVLApplicationWillTerminateNotification, [](OVLBaseVideoPlayerViewController& self) {
        if (!self.isCastActive()) return;
        const auto& cast = self.castDeviceController();
        // The receiver is told to stop while the session is still open; after the disconnect the
        // command could not be sent.
        if (auto channel = cast->mediaControlChannel()) channel->stop();
        if (cast->deviceManager()) cast->deviceManager()->disconnect();
    });
    notices_.push_back(center.addObserver(media::kSystemVolumeDidChangeNotification, nullptr,
                                          [weak](const foundation::Notification& notice) {
                                              auto self = weak.lock();
                                              auto it = notice.userInfo.find(media::kSystemVolumeNotificationParameter);
                                              if (self && it != notice.userInfo.end())
                                                  self->setVolume(static_cast<float>(it->second.asDouble()));
                                          }));
}

void OVLBaseVideoPlayerViewController::setControlStyle(int style)
{
    if (style == controlStyle_) return;
    controlStyle_ = style;
    // Style 1 hides the controls and other values show them.
    if (auto controls = videoPlaybackControlsView()) controls->setHidden(style == 1);
}

void OVLBaseVideoPlayerViewController::viewWillAppear(bool animated)
{
    OVLSegueBlockScreen::viewWillAppear(animated);
    // Controls start locked for a fresh presentation and are unlocked by the item's status
    // handler. On a phone, coming back from a screen that covered this one skips the reset, since
    // the paused item is still bound and ready.
    if (isBeingPresented() || ui::Device::idiom() == ui::UserInterfaceIdiom::Pad) {
        auto controls = videoPlaybackControlsView();
        controls->playButton()->setEnabled(false);
        controls->transportSlider()->setEnabled(false);
        controls->setShowClosedCaptioningButton(false);
        controls->setShowAirplayButton(isExternalPlaybackActive());
        controls->volumeButton()->setEnabled(!isExternalPlaybackActive());
    }
    ui::Application::shared().setStatusBarHidden(true);
    // Loading happens once but appearing can happen repeatedly, so the role is claimed again here
    // in case another screen took it meanwhile.
    becomeEngineDelegate();
    observeCastingStatus();
}

void OVLBaseVideoPlayerViewController::viewDidAppear(bool animated)
{
    OVLSegueBlockScreen::viewDidAppear(animated);
    delayedHideAuxillaryUI();
}

void OVLBaseVideoPlayerViewController::viewWillDisappear(bool animated)
{
    OVLSegueBlockScreen::viewWillDisappear(animated);
    dismissVideoLoadingIndicator();
    ui::Application::shared().setStatusBarHidden(false);
    // Dismissal stops even during picture in picture. Otherwise picture in picture plays on, a
    // tablet stops, and a phone only pauses so that it can resume at the same position.
    if (isBeingDismissed()) {
        stop();
    } else if (!isPictureInPictureActive()) {
        if (ui::Device::idiom() == ui::UserInterfaceIdiom::Pad) {
            stop();
        } else {
            pause();
        }
    }
}

void OVLBaseVideoPlayerViewController::viewDidDisappear(bool animated)
{
    OVLSegueBlockScreen::viewDidDisappear(animated);
    const bool tablet = ui::Device::idiom() == ui::UserInterfaceIdiom::Pad;
    // The same cases in which viewWillDisappear stopped playback; a phone screen that was merely
    // covered keeps its bindings for its return.
    if (isBeingDismissed() || (tablet && !isPictureInPictureActive())) {
        tearDown();
        return;
    }
    if (isPictureInPictureActive()) {
        // The view is released without taking the player from it, because the floating picture is
        // still using it. The time observers go too, as there are no visible controls to update.
        if (auto view = videoPlayerView()) view->removeFromSuperview();
        videoPlayerView_.reset();
        removePlayerTimeObserver();
    }
    dismissVideoLoadingIndicator();
    unobserveCastingStatus();
}

// Ends the screen's use of the engine. Stopping comes first, while the player is still bound; the
// observers come off next, so the unbinding that follows does not set off their handlers.
void OVLBaseVideoPlayerViewController::tearDown()
{
    stop();
    unobservePlayerItem();
    unobservePlayer();
    removePlayerTimeObserver();
    notices_.clear();
    if (auto view = videoPlayerView()) {
        view->setPlayer(nullptr);
        view->removeFromSuperview();
        view->layer()->removeFromSuperlayer();
    }
    videoPlayerView_.reset();
    // The engine's reference to the view is kept when picture in picture still has to be restored
    // into it, and otherwise released.
    if (playbackManager_->videoPlayerView() && !playbackManager_->needsPictureInPictureRestoration())
        playbackManager_->setVideoPlayerView(nullptr);
    setPlayerItem(nullptr);
    setPlayer(nullptr);
    // A play deferred after a rewind, or a deferred pause, could still be waiting and must not act
    // on a screen that has been torn down.
    foundation::RunLoop::main().cancelPerforms(performTarget_.get());
    playerObserver_.unobserveAll();
    itemObserver_.unobserveAll();
    pictureInPictureObservation_ = {};
    dismissVideoLoadingIndicator();
    unobserveCastingStatus();
}

}  // namespace ovl
