// The phone player on a cast receiver, and what it reports to analytics.
#include <cmath>

#include "services/data/data_store.h"
#include "services/data/duration_text.h"
#include "services/data/show_model.h"
#include "services/playback/cast_configuration_view_controller.h"
#include "services/playback/cast_media_information.h"
#include "phone/playback/phone_player_screen.h"
#include "services/app/analytics_utility.h"
#include "services/app/media_tracking.h"
#include "platform/ui/application.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

// std::isnormal is false for zero, NaN and infinity, so one call rules out the values that cannot
// be shown as a time. A negative number still passes, which is why the playhead is clamped further
// down.
bool isNormalNonZero(double value) { return std::isnormal(value); }

}  // namespace

// Casting -----------------------------------------------------------------------

void OVLVideoPlayerViewController::castButtonTapped()
{
    // Both refusals return before pause(), so a tap that only raises an alert leaves the running
    // video untouched.
    if (isAirplayActive()) {
        showCastAirplayActiveAlert();
        return;
    }
    if (isPictureInPictureActive()) {
        showCastPictureInPictureActiveAlert();
        return;
    }
    pause();
    auto picker = std::make_shared<OVLCastConfigurationViewController>();
    // The picker works on this screen's own device controller, so a connection made there comes
    // back through castDeviceControllerDidConnect.
    picker->setCastDeviceController(castDeviceController());
    presentViewController(picker, true);
}

// Local playback stops and the controls go dead even when video is null. They come back with a
// playing or settled paused state from the receiver, or on disconnect.
void OVLVideoPlayerViewController::castVideoModel(const std::shared_ptr<OVLVideoModel>& video, double startTime)
{
    pause();
    if (auto controls = videoPlaybackControlsView()) controls->setControlsEnabled(false);
    if (!video) return;
    // Read by castDeviceControllerDidUpdatePlayerState, which applies the legible media setting
    // once the receiver reports a position above zero.
    needsLegibleMediaUpdate = true;
    // std::max with 0.0 first turns a negative start into 0, and a NaN too, because the comparison
    // with NaN is false and the first argument is kept.
    castDeviceController()->loadMedia(castMediaInformationForVideoModel(*video), std::max(0.0, startTime), true);
}

void OVLVideoPlayerViewController::castDeviceControllerDidConnect()
{
    // The receiver takes over where the phone stood, for example at 95 seconds. An undefined local
    // time starts it from the beginning.
    const double now = currentPlaybackTime();
    castVideoModel(videoModel(), std::isnan(now) ? 0 : now);
}

void OVLVideoPlayerViewController::castDeviceControllerDidDisconnect()
{
    auto video = videoModel();
    // The content ID is built by the same function castVideoModel used for loading, so the lookup
    // asks for the very item that was sent. Without a video the position is 0.
    const double position =
        video ? castDeviceController()->streamPositionForPreviouslyCastMedia(castMediaInformationForVideoModel(*video).contentID)
              : 0;
    if (auto controls = videoPlaybackControlsView()) controls->setControlsEnabled(true);
    auto weak = weakPlayer();
    // play() waits for the seek to end; called earlier, it would start from the phone's old
    // position.
    setCurrentPlaybackTime(position, [weak](bool) {
        if (auto self = weak.lock()) self->play();
    });
}

void OVLVideoPlayerViewController::castDeviceControllerDidUpdatePlayerState(int playerState, double position,
                                                                           double streamDuration)
{
    auto controls = videoPlaybackControlsView();
    if (!controls) return;
    const bool playing = playerState == static_cast<int>(sdk::CastPlayerState::Playing);
    const bool paused = playerState == static_cast<int>(sdk::CastPlayerState::Paused);
    // A pause during the receiver's initial seek does not count as ready, so the controls stay off
    // until it is over. States other than playing and paused disable them as well.
    controls->setControlsEnabled(playing || (paused && !castDeviceController()->isPerformingInitialCastSeek()));
    // Set after the general switch above, which could otherwise leave these two buttons enabled.
    controls->volumeButton()->setEnabled(false);
    controls->skipBackButton()->setEnabled(false);
    controls->playButton()->setSelected(playing);
    auto slider = controls->transportSlider();
    slider->setMinimumValue(0);
    // The range is set before the value so that the position is placed against the new stream's
    // length. An infinite or undefined length gives an empty range.
    slider->setMaximumValue(std::isfinite(streamDuration) ? streamDuration : 0);
    ui::ViewAnimation::animate(0.2, [slider, position] { slider->setValue(std::isfinite(position) ? position : 0); });
    std::string playhead = "00:00";
    std::string remaining = "00:00";
    // The local duration is gone once the receiver plays, and a receiver may
    // report a position past it: neither text ever shows a negative or
    // undefined time.
    if (isNormalNonZero(position) && isNormalNonZero(streamDuration)) {
        const double shown = std::max(0.0, position);
        const double local = duration();
        // The phone's own duration wins while it is finite. With none, a stream of 300 at position
        // 65 leaves 235 seconds; at position 310 the difference of -10 is shown as 0.
        const double total = std::isfinite(local) ? local : streamDuration;
        playhead = ovlMMSSStringWithTimeInterval(shown);
        remaining = ovlMMSSStringWithTimeInterval(std::max(0.0, total - shown));
    }
    controls->playheadTimeLabel()->setText(playhead);
    controls->remainingDurationLabel()->setText(remaining);
    if (position > 0 && needsLegibleMediaUpdate) updateLegibleMediaSetting();
}

void OVLVideoPlayerViewController::castDeviceControllerDidFinishPlayback()
{
    // While a receiver is connected endVideo does not advance, so this is where the next video is
    // started. In the background the end is ignored.
    if (ui::Application::shared().state() == foundation::ApplicationState::Active)
        loadNextAvailableVideoModelOrCloseVideoPlayer();
}

// Analytics -------------------------------------------------------------------------

foundation::Dictionary OVLVideoPlayerViewController::trackingDictionaryForVideo(const std::shared_ptr<OVLVideoModel>& video,
                                                                                const std::string& event) const
{
    // Base data is still returned without a video, so trackAction can add its own key and send the
    // event.
    if (!video) return OVLAnalyticsUtility::prepareBaseTrackingData();
    auto store = OVLDataStore::sharedDataStore();
    auto series = store->seriesModelForVideoModel(*video);
    auto show = store->showModelForVideoModel(*video);
    return OVLAnalyticsUtility::baseVideoTrackingDictionaryWithEvent(
        event, video->videoID(), video->presentationTitle(), video->category(),
        series ? OptionalText(series->title()) : std::nullopt, show ? show->seasonNumber() : 0,
        show ? OptionalText(show->title()) : std::nullopt, videoCollectionTitle_, "Video");
}

void OVLVideoPlayerViewController::trackAction(const std::string& action, const std::shared_ptr<OVLVideoModel>& video,
                                               const std::string& subsection) const
{
    auto data = trackingDictionaryForVideo(video, action);
    const auto parent = OVLAnalyticsUtility::pageNameForSectionName("Video", subsection);
    // An empty page name leaves the key out instead of sending a blank value.
    if (!parent.empty()) data["ov.parentPage"] = parent;
    OVLAnalyticsUtility::trackAction(action, data);
}

void OVLVideoPlayerViewController::openMediaTracking()
{
    auto weak = weakPlayer();
    // The duration is needed for opening, so the work waits in a block until the item is prepared.
    // The video is read when the block runs, not when it is stored.
    preparedForPlaybackBlock = [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        auto video = self->videoModel();
        const std::string name = video ? video->mediaTrackingIdentifier() : std::string();
        MediaTracking::open(name, self->duration());
        // While an interstitial is up, play() is left to the end of dismissInterstitialAnimated.
        if (!self->interstitialViewController()) self->play();
    };
}

void OVLVideoPlayerViewController::handleVideoCompletion()
{
    auto video = videoModel();
    const std::string name = video ? video->mediaTrackingIdentifier() : std::string();
    const double now = currentPlaybackTime();
    const double watched = std::isnan(now) ? 0 : now;
    // Without the prepared test, 0 watched of a 0 duration would count as completed. An undefined
    // duration makes the comparison false and gives "Video Stopped".
    const bool completed = isPreparedToPlay() && watched >= duration() * static_cast<double>(kCompletedFraction);
    auto data = trackingDictionaryForVideo(video, completed ? "Video Completed" : "Video Stopped");
    data["ov.video.timeWatched"] = watched;
    // Closes under the identifier that openMediaTracking opened with, so the two calls refer to
    // the same video.
    MediaTracking::close(name, data, watched);
}

}  // namespace ovl
