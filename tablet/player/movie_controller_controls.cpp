// The movie controller's control bar: created over the bottom of the video,
// fed the embedded player's time and playing state, and the player's side
// of its play, pause, seek, skip-back and caption actions.
#include <string>

#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "tablet/player/frame_mod.h"
#include "tablet/player/movie_controller.h"
#include "tablet/player/screen_layout.h"

namespace OVL {

namespace {

constexpr unsigned kCastConnected = 3;
// Names the one delayed seek on performTarget_, so that seekTo and doSeek can cancel it under the
// same key.
constexpr const char* kDoSeek = "doSeek";
constexpr double kControlBarY = 524;

}  // namespace

// Builds the bar at alpha 0 inside holdAll_ and wires its actions. Each action locks a weak
// reference first, so a callback that outlives the controller does nothing and does not keep it
// alive.
void OVLMovieController::addControlBar()
{
    auto bar = OVLVideoControlView::make(ui::Rect::make(0, -4, kPlayerWidth, 70));
    setY(*bar, kControlBarY);
    auto weak = weakSelf();
    controlsDelegate_ = std::make_shared<OVLVideoControlViewDelegate>();
    auto& d = *controlsDelegate_;
    // Turns a member function without arguments into such a guarded callback; the actions that
    // take an argument or pass a ChromeTrigger are written out below.
    const auto on = [weak](void (OVLMovieController::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };
    d.playPauseAction = on(&OVLMovieController::playPauseAction);
    d.seekingBegan = on(&OVLMovieController::seekingBegan);
    d.seekingEnded = on(&OVLMovieController::seekingEnded);
    d.seekTo = [weak](double fraction) {
        if (auto self = weak.lock()) self->seekTo(fraction);
    };
    d.toggleClosedCaption = [weak](ui::Button&) {
        if (auto self = weak.lock()) self->toggleClosedCaption();
    };
    d.skipBackButtonTapped = [weak](ui::Button&) {
        // This action goes straight to the player instead of through a method that checks for one,
        // so the check stands here.
        if (auto self = weak.lock(); self && self->moviePlayer_) self->moviePlayer_->skipBack();
    };
    d.pictureInPictureButtonTapped = [weak](ui::Button&) {
        if (auto self = weak.lock()) self->pictureInPictureButtonTapped();
    };
    d.toggleFullScreen = [weak] {
        if (auto self = weak.lock()) self->chromeTriggered(ChromeTrigger::FullScreenButton);
    };
    d.volumeBegan = [weak] {
        if (auto self = weak.lock()) self->chromeTriggered(ChromeTrigger::VolumeBegan);
    };
    d.volumeEnded = [weak] {
        if (auto self = weak.lock()) self->chromeTriggered(ChromeTrigger::VolumeEnded);
    };
    bar->delegate = controlsDelegate_;
    bar->setAlpha(0);
    holdAll_->addSubview(bar);
    videoControls_ = bar;
}

// The embedded player's own bar stays hidden; this one follows its time and playing state.
void OVLMovieController::connectControlBar()
{
    auto weak = weakSelf();
    moviePlayer_->setControlStyle(1);
    moviePlayer_->playbackTimeUpdateBlock = [weak](double time, double duration) {
        auto self = weak.lock();
        if (auto bar = self ? self->videoControls() : nullptr) bar->time(time, duration);
    };
    notices_.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
        ovl::OVLVideoPlayerPlaybackStateDidChangeNotification, moviePlayer_.get(), [weak](const foundation::Notification&) {
            auto self = weak.lock();
            if (self && self->moviePlayer_) self->setMovieState(self->moviePlayer_->isPlaying() ? 0 : 1);
        }));
    notices_.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
        ovl::OVLVideoPlayerStatusDidChangeNotification, moviePlayer_.get(), [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) self->movieLoadStateDidChange();
        }));
}

// State 0 marks the bar as playing and 1 as not playing; any other value leaves it as it was.
void OVLMovieController::setMovieState(int state)
{
    auto bar = videoControls();
    if (!bar) return;
    if (state == 1) bar->setPlaying(false);
    if (state == 0) bar->setPlaying(true);
}

// Without a player the answer is false, so callers may ask before they have checked for one.
bool OVLMovieController::castReceiverConnected()
{
    return moviePlayer_ && moviePlayer_->castDeviceController()->status() == kCastConnected;
}

// Goes by what the bar shows, not by the player's own state. The bar is not changed here: it
// follows when the player posts its playback state change and setMovieState runs.
void OVLMovieController::playPauseAction()
{
    auto bar = videoControls();
    if (!moviePlayer_ || !bar) return;
    if (bar->isPlaying())
        moviePlayer_->pause();
    else
        moviePlayer_->play();
}

void OVLMovieController::seekingBegan()
{
    if (!moviePlayer_) return;
    foundation::log(foundation::LogLevel::Debug, "_______seeking began");
    cancelDelayedCalls();
    // The rate has to be read before the pause below, or the paused rate would be the one put back
    // after the seek.
    rateAfterSeek_ = moviePlayer_->currentPlaybackRate();
    // With nothing pending and the current time as target, a drag that ends without any seekTo
    // resumes at once, and a connected receiver is sent to the position it already had.
    pendingSeek_ = false;
    lastSeekTime_ = moviePlayer_->currentPlaybackTime();
    if (!castReceiverConnected()) moviePlayer_->pause();
}

// Takes a fraction of the duration: 0.25 of a 600 second video gives a target of 150. Each call
// replaces the seek still waiting, so a run of calls moves the player only after a gap of
// kSeekDebounce. With a receiver connected nothing is scheduled, and seekingEnded sends the last
// target instead.
void OVLMovieController::seekTo(double fraction)
{
    if (!moviePlayer_) return;
    const double duration = moviePlayer_->duration();
    pendingSeek_ = true;
    lastSeekTime_ = duration * fraction;
    foundation::RunLoop::main().cancelPerforms(performTarget_.get(), kDoSeek);
    if (!castReceiverConnected()) {
        auto weak = weakSelf();
        foundation::RunLoop::main().perform(performTarget_, kDoSeek, kSeekDebounce, [weak] {
            if (auto self = weak.lock()) self->doSeek();
        });
    }
    // The bar shows the target straight away, ahead of the debounced seek.
    if (auto bar = videoControls()) bar->time(lastSeekTime_, duration);
}

void OVLMovieController::doSeek()
{
    // seekingEnded can call this directly, so a seek still waiting from before the receiver
    // connected is dropped here rather than run a second time.
    foundation::RunLoop::main().cancelPerforms(performTarget_.get(), kDoSeek);
    if (!moviePlayer_) return;
    foundation::log(foundation::LogLevel::Debug, "do seek: " + std::to_string(lastSeekTime_));
    auto weak = weakSelf();
    moviePlayer_->setCurrentPlaybackTime(lastSeekTime_, [weak](bool finished) {
        auto self = weak.lock();
        if (!self) return;
        auto bar = self->videoControls();
        // While the user still scrubs, the video stays paused. pendingSeek_ is cleared all the
        // same, which tells seekingEnded that it has to resume the video itself.
        if (finished && !(bar && bar->isScrubbing())) self->conditionalPlayAfterSeek();
        self->pendingSeek_ = false;
    });
}

void OVLMovieController::seekingEnded()
{
    if (!moviePlayer_) return;
    foundation::log(foundation::LogLevel::Debug, "_______seeking ended, lastSeekTime: " + std::to_string(lastSeekTime_));
    if (!moviePlayer_->isExternalPlaybackActive()) scheduleChromeHide();
    if (castReceiverConnected()) doSeek();
    // If a seek is still pending, its completion in doSeek resumes the video; resuming here as
    // well would play from the old position first.
    if (!pendingSeek_) conditionalPlayAfterSeek();
}

// Puts back the rate seekingBegan stored, so a stored rate of 0 leaves the video paused. A
// connected receiver or an unprepared player is left alone.
void OVLMovieController::conditionalPlayAfterSeek()
{
    if (!moviePlayer_ || castReceiverConnected() || !moviePlayer_->isPreparedToPlay()) return;
    moviePlayer_->setCurrentPlaybackRate(rateAfterSeek_);
    foundation::log(foundation::LogLevel::Debug, "play after seeking");
}

// The button shows the user's choice even when the video has no captions, while option 1 is
// selected only when both the choice and the captions are there, and option 0 otherwise.
void OVLMovieController::updateLegibleMediaUI()
{
    auto bar = videoControls();
    if (!moviePlayer_ || !bar) return;
    const bool hasCaptions = !moviePlayer_->legibleMediaOptions().empty();
    const bool wanted = ovl::OVLBaseVideoPlayerViewController::isLegibleMediaOptionEnabled();
    bar->updateView(hasCaptions);
    bar->closedCaptionButton()->setSelected(wanted);
    moviePlayer_->selectLegibleMediaOptionAtIndex(hasCaptions && wanted ? 1 : 0);
}

void OVLMovieController::toggleClosedCaption()
{
    auto bar = videoControls();
    if (!moviePlayer_ || !bar) return;
    // The new value is worked out once, before the setting is written, and then used for the
    // setting, the button and the player alike. A choice made on a video without captions is still
    // stored.
    const bool wanted = !ovl::OVLBaseVideoPlayerViewController::isLegibleMediaOptionEnabled();
    foundation::UserDefaults::standard().setBool(ovl::kOVLClosedCaptioningEnabledKey, wanted);
    bar->closedCaptionButton()->setSelected(wanted);
    moviePlayer_->selectLegibleMediaOptionAtIndex(wanted && !moviePlayer_->legibleMediaOptions().empty() ? 1 : 0);
}

}  // namespace OVL
