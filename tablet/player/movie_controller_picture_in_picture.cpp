// The movie controller in picture in picture: the control bar's button
// follows whether picture in picture is possible and whether it runs, a tap
// on it starts or stops it, and the screen takes no touches while it starts
// or stops.
#include "platform/foundation/main_queue.h"
#include "platform/media/picture_in_picture.h"
#include "tablet/player/movie_controller.h"

namespace OVL {

void OVLMovieController::setupPictureInPicture()
{
    if (auto bar = controlBar()) bar->setWithPictureInPicture(false);
    observePictureInPicture();
}

// The engine makes a new picture-in-picture controller each time it takes a
// lineup and drops it when picture in picture has stopped: this follows the
// one it has now, and without one the button is neither shown nor selected.
void OVLMovieController::observePictureInPicture()
{
    pictureInPicturePossibleObservation_ = {};
    pictureInPictureActiveObservation_ = {};
    const auto& pictureInPicture = engine_->pictureInPictureController();
    if (!pictureInPicture || !media::PictureInPictureController::isPictureInPictureSupported()) {
        pictureInPicturePossibleDidChange();
        pictureInPictureActiveDidChange();
        return;
    }
    auto weak = weakSelf();
    const auto options = foundation::ObservingOptions::Initial | foundation::ObservingOptions::New;
    pictureInPicturePossibleObservation_ =
        pictureInPicture->observe("pictureInPicturePossible", options, [weak](const foundation::Change&) {
            if (auto self = weak.lock()) self->pictureInPicturePossibleDidChange();
        });
    pictureInPictureActiveObservation_ =
        pictureInPicture->observe("pictureInPictureActive", options, [weak](const foundation::Change&) {
            if (auto self = weak.lock()) self->pictureInPictureActiveDidChange();
        });
}

// The button shows at once: the row is laid out again when the option changed.
void OVLMovieController::pictureInPicturePossibleDidChange()
{
    auto bar = controlBar();
    if (!bar) return;
    const auto& pictureInPicture = engine_->pictureInPictureController();
    const bool possible = pictureInPicture && pictureInPicture->isPictureInPicturePossible();
    if (bar->withPictureInPicture() == possible) return;
    bar->setWithPictureInPicture(possible);
    bar->updateView(bar->withClosedCaption());
}

void OVLMovieController::pictureInPictureActiveDidChange()
{
    auto bar = controlBar();
    const auto& pictureInPicture = engine_->pictureInPictureController();
    if (bar) bar->pictureInPictureButton()->setSelected(pictureInPicture && pictureInPicture->isPictureInPictureActive());
}

void OVLMovieController::pictureInPictureButtonTapped()
{
    auto pictureInPicture = engine_->pictureInPictureController();
    if (!pictureInPicture) return;
    if (pictureInPicture->isPictureInPictureActive())
        pictureInPicture->stopPictureInPicture();
    else
        pictureInPicture->startPictureInPicture();
}

void OVLMovieController::addPictureInPictureCallbacks()
{
    auto weak = weakSelf();
    auto& d = *engineDelegate_;
    using Engine = ovl::OVLVideoPlaybackManager;
    const auto interaction = [weak](bool enabled) {
        if (auto self = weak.lock()) self->view()->setUserInteractionEnabled(enabled);
    };
    d.willStartPictureInPicture = [weak, interaction](Engine&) {
        if (auto self = weak.lock()) self->chromeTriggered(ChromeTrigger::PictureInPictureWillStart);
        interaction(false);
    };
    d.didStartPictureInPicture = [interaction](Engine&) { interaction(true); };
    // The embedded player has put its view back; the engine is told so at once.
    d.restoreVideoPlayerViewForPictureInPictureStop =
        [interaction](Engine&, const std::shared_ptr<ovl::OVLVideoPlayerView>&, std::function<void(bool)> restored) {
            interaction(false);
            if (restored) restored(true);
        };
    d.willStopPictureInPicture = [interaction](Engine&) { interaction(false); };
    d.didStopPictureInPicture = [weak](Engine& engine) {
        auto self = weak.lock();
        if (!self) return;
        self->updateUIAfterLeavingPictureInPicture();
        self->updateUIforPlaybackEntry(engine.currentPlaybackEntry());
        self->updateLegibleMediaUI();
        self->observePictureInPictureOnceSettled();
    };
    d.pictureInPictureDidFailWithError = [weak](Engine&, const foundation::Error&) {
        auto self = weak.lock();
        if (!self) return;
        self->updateUIAfterLeavingPictureInPicture();
        self->observePictureInPictureOnceSettled();
    };
}

// The engine drops its controller after telling of the stop or the failure.
void OVLMovieController::observePictureInPictureOnceSettled()
{
    auto weak = weakSelf();
    foundation::MainQueue::async([weak] {
        if (auto self = weak.lock(); self && !self->closed_) self->observePictureInPicture();
    });
}

void OVLMovieController::updateUIAfterLeavingPictureInPicture()
{
    view()->setUserInteractionEnabled(true);
    chromeTriggered(ChromeTrigger::PictureInPictureLeft);
}

}  // namespace OVL
