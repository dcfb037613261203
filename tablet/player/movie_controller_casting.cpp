// The movie controller with a cast receiver and over AirPlay: the cast button
// and its receiver list, handing the video to the receiver and taking it
// back, the control bar while the receiver plays.
#include <cmath>

#include "platform/foundation/main_queue.h"
#include "platform/sdk/cast_media_control_channel.h"
#include "platform/ui/application.h"
#include "services/playback/cast_configuration_view_controller.h"
#include "tablet/player/cast_media.h"
#include "tablet/player/movie_controller.h"

namespace OVL {

namespace {

// These are compared with the cast controller's status, and their order matters:
// castStatusDidChange takes a value below kCastConnecting as a connection attempt that was
// dropped.
constexpr unsigned kCastConnecting = 2;
constexpr unsigned kCastConnected = 3;
constexpr double kCastListWidth = 320;
constexpr double kCastListHeight = 210;

}  // namespace

void OVLMovieController::setControlsEnabled(bool enabled)
{
    if (auto bar = controlBar()) bar->setControlsEnabled(enabled);
}

void OVLMovieController::addCastButton()
{
    // Must run before observeCastStatus, which uses cast_ without a check.
    cast_ = ovl::OVLCastDeviceController::sharedInstance();
    auto button = std::make_shared<ovl::OVLCastButton>(ui::Rect::make(18, 18, 64, 64));
    auto weak = weakSelf();
    button->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->castButtonTapped();
        },
        ui::ControlEventTouchUpInside);
    // The view hierarchy keeps the button alive; castButton_ is a weak reference, so users of
    // castButton() have to expect null.
    holdAll_->addSubview(button);
    castButton_ = button;
}

void OVLMovieController::castButtonTapped()
{
    if (!moviePlayer_ || closed_) return;
    // Both refusals come before anything is changed: with AirPlay or picture in picture running,
    // an alert is shown and this method neither pauses the video nor builds a list.
    if (moviePlayer_->isAirplayActive()) {
        moviePlayer_->showCastAirplayActiveAlert();
        return;
    }
    if (moviePlayer_->isPictureInPictureActive()) {
        moviePlayer_->showCastPictureInPictureActiveAlert();
        return;
    }
    auto list = std::make_shared<ovl::OVLCastConfigurationViewController>();
    list->setCastDeviceController(cast_);
    list->setHideCloseButton(true);
    moviePlayer_->pause();
    // Kept in a member so that unobserveCastStatus can dismiss the list when the controller is
    // torn down.
    castPopover_ = std::make_shared<ui::PopoverController>(list);
    castPopover_->popoverContentSize = {kCastListWidth, kCastListHeight};
    castPopover_->backgroundColor = list->view()->backgroundColor();
    auto button = castButton();
    // The list points at the cast button; if the button is gone, an empty rectangle stands in for
    // its frame.
    castPopover_->presentPopoverFromRect(button ? button->frame() : ui::Rect{}, *view(), ui::PopoverArrowDirectionAny,
                                         true);
}

// Two channels report the receiver. The delegate brings connection, disconnection and playback
// news, while the status observation drives the button's look and the controls during a connection
// attempt.
void OVLMovieController::observeCastStatus()
{
    auto weak = weakSelf();
    castDelegate_ = std::make_shared<ovl::OVLCastDeviceControllerDelegate>();
    castDelegate_->didConnectToDevice = [weak](ovl::OVLCastDeviceController&, const sdk::CastDeviceRef&) {
        if (auto self = weak.lock()) self->castDidConnect();
    };
    castDelegate_->didDisconnect = [weak](ovl::OVLCastDeviceController&) {
        if (auto self = weak.lock()) self->castDidDisconnect();
    };
    castDelegate_->didUpdatePlayerState = [weak](ovl::OVLCastDeviceController&, int state, double position,
                                                 double duration, double) {
        if (auto self = weak.lock()) self->castDidUpdatePlayerState(state, position, duration);
    };
    castDelegate_->didFinishPlayback = [weak](ovl::OVLCastDeviceController&) {
        if (auto self = weak.lock()) self->castDidFinishPlayback();
    };
    cast_->setDelegate(castDelegate_);
    // Initial asks for a report of the present status on registration, so the button is right even
    // when a receiver was connected before this screen opened.
    castStatusObservation_ = cast_->observe(
        "status", foundation::ObservingOptions::Initial | foundation::ObservingOptions::New,
        [weak](const foundation::Change&) {
            // The change is handled later on the main queue, and the handler reads the status at
            // that moment instead of the value in the change. Quick successive changes may
            // therefore all be seen as the latest one.
            foundation::MainQueue::async([weak] {
                if (auto self = weak.lock()) self->castStatusDidChange();
            });
        });
}

void OVLMovieController::unobserveCastStatus()
{
    castStatusObservation_ = {};
    castDelegate_.reset();
    if (castPopover_) castPopover_->dismissPopoverAnimated(false);
    castPopover_.reset();
}

// A connection that fails before it is made takes the status from
// connecting back down: the controls it disabled come back.
void OVLMovieController::castStatusDidChange()
{
    // A call queued on the main queue can still arrive after unobserveCastStatus, so the closed
    // state is checked here again.
    if (closed_ || !cast_) return;
    const unsigned status = cast_->status();
    if (auto button = castButton()) button->setStatus(status);
    if (status == kCastConnecting) setControlsEnabled(false);
    // castStatus_ still holds the previous status here. Going from 2 to 0 enables the controls
    // again; going from 2 to 3 does not, because the connection succeeded and castDidConnect takes
    // over; going from 1 to 0 changes nothing. Storing the new status before this test would break
    // it.
    if (castStatus_ == kCastConnecting && status < kCastConnecting) setControlsEnabled(true);
    castStatus_ = status;
}

void OVLMovieController::castVideo(const Video* video, double startTime)
{
    if (!moviePlayer_) return;
    moviePlayer_->pause();
    setControlsEnabled(false);
    const auto media = castMediaInformationForVideo(video);
    if (!media) return;
    // Raised before loading so that the first receiver update with a position above 0 applies the
    // caption setting to the new media.
    moviePlayer_->needsLegibleMediaUpdate = true;
    cast_->loadMedia(*media, std::max(0.0, startTime), true);
}

void OVLMovieController::castDidConnect()
{
    if (closed_ || !moviePlayer_) return;
    setControlsEnabled(false);
    const double now = moviePlayer_->currentPlaybackTime();
    // The player's time may be NaN or infinite while it has no valid position. The lower limit in
    // castVideo would let infinity through, so such a time becomes 0 here.
    castVideo(currentVideo(), std::isfinite(now) ? now : 0);
    chromeTriggered(ChromeTrigger::CastConnected);
}

void OVLMovieController::castDidDisconnect()
{
    const Video* video = currentVideo();
    if (closed_ || !moviePlayer_ || video == nullptr) return;
    // The position is looked up by the video's URL, so local playback can go on where the receiver
    // left this video.
    const double position = cast_->streamPositionForPreviouslyCastMedia(video->videoURL);
    setControlsEnabled(true);
    auto weak = weakSelf();
    // Playing waits for the seek to end, otherwise the video would first run on from the old local
    // position. The result flag is ignored, so playback resumes even after a seek that did not
    // finish.
    moviePlayer_->setCurrentPlaybackTime(position, [weak](bool) {
        auto self = weak.lock();
        if (!self || !self->moviePlayer_) return;
        self->moviePlayer_->play();
        self->chromeTriggered(ChromeTrigger::CastResumedLocally);
    });
}

void OVLMovieController::castDidUpdatePlayerState(int state, double position, double duration)
{
    auto bar = controlBar();
    if (closed_ || !bar) return;
    const bool playing = state == static_cast<int>(sdk::CastPlayerState::Playing);
    const bool paused = state == static_cast<int>(sdk::CastPlayerState::Paused);
    // A playing receiver enables the controls, and so does a paused one once its initial seek is
    // over. Other states, such as buffering, leave them disabled.
    bar->setControlsEnabled(playing || (paused && !cast_->isPerformingInitialCastSeek()));
    // Set after the bar as a whole, so volume and skip back stay off even when the line above
    // enables the controls.
    bar->volumeButton()->setEnabled(false);
    bar->skipBackButton()->setEnabled(false);
    bar->setPlaying(playing);
    // During a seek the receiver still reports the old position, which would pull the bar back
    // from where the viewer has moved it.
    if (moviePlayer_->isExternalPlaybackActive() && !moviePlayer_->seekInProgress) {
        // A catalogue video without a length has the local player's.
        const double length = duration > 0 ? duration : moviePlayer_->duration();
        // With a reported position of -1 and duration of 0, and a local length of 1200 s, the bar
        // shows 0 of 1200.
        bar->time(std::max(0.0, position), length);
    }
    // A position above 0 is taken as the sign that the receiver has begun the media; before that
    // the caption update stays pending.
    if (position > 0 && moviePlayer_->needsLegibleMediaUpdate) moviePlayer_->updateLegibleMediaSetting();
}

void OVLMovieController::castDidFinishPlayback()
{
    // The lineup moves on just while the application is active; a video that ends on the receiver
    // at another time starts no next entry here.
    if (closed_ || ui::Application::shared().state() != foundation::ApplicationState::Active) return;
    engine_->moveToPlaybackEntry(engine_->nextPlaybackEntry());
}

// A video that begins while a receiver is connected goes to the receiver from its start.
void OVLMovieController::handToReceiverIfConnected()
{
    // cast_ is null until addCastButton has run, so a video may begin before there is a receiver
    // controller to ask.
    if (cast_ && cast_->status() == kCastConnected) castVideo(currentVideo(), 0);
}

void OVLMovieController::observeExternalPlayback()
{
    auto weak = weakSelf();
    notices_.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
        ovl::OVLVideoPlayerIsExternalPlaybackActiveDidChangeNotification, moviePlayer_.get(),
        [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) self->airplayChanged();
        }));
}

void OVLMovieController::airplayChanged()
{
    // A change that arrives while the player's view is in no window leaves the button and the
    // chrome alone.
    if (closed_ || !moviePlayer_ || !moviePlayer_->view()->window()) return;
    const bool external = moviePlayer_->isExternalPlaybackActive();
    if (auto bar = controlBar()) bar->volumeButton()->setEnabled(!external);
    chromeTriggered(external ? ChromeTrigger::ExternalPlaybackStarted : ChromeTrigger::ExternalPlaybackEnded);
}

}  // namespace OVL
