// The screen base's controls, captions, external output and the engine's
// callbacks with their forwarding to a host.
#include <algorithm>

#include "services/playback/player_screen_base.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/number_format.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/audio_session.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

// Turns touches, cast status changes and engine events into changes of the control bar, the player
// and the host. Showing the controls arms a delayed hide, and the handlers for user touches push
// that hide back. Slider seeks go either to the local player or to a connected receiver, while a
// caption choice is applied locally and then offered to the receiver as well. Engine events enter
// through the slots filled at the end, run the screen's own step, and pass to the host if it is
// still alive and has filled the matching slot.
constexpr const char* kHideAuxillaryUI = "hideAuxillaryUI";
constexpr unsigned kCastConnecting = 2;
// At this status slider seeks go to the receiver instead of the local player, and caption choices
// are sent to it too.
constexpr unsigned kCastConnected = 3;

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "text/vtt" passes, "application/text/" does not.
bool isTextTrack(const sdk::CastMediaTrack& track) { return track.contentType.rfind("text/", 0) == 0; }

}  // namespace

// Controls ------------------------------------------------------------------

void OVLBaseVideoPlayerViewController::delayedHideAuxillaryUI()
{
    // Dropping the pending hide first keeps one countdown at a time. A call at 0 s and another at
    // 5 s give a single hide at 13 s, not one at 8 s and one at 13 s.
    foundation::RunLoop::main().cancelPerforms(performTarget().get(), kHideAuxillaryUI);
    performSoon(kHideAuxillaryUI, kControlsHideDelay, &OVLBaseVideoPlayerViewController::hideAuxillaryUI);
}

// Fades the control bar and the screen's extra buttons in or out; they take
// touches again only once shown and stop taking them once hidden.
void OVLBaseVideoPlayerViewController::fadeAuxillaryUI(const std::shared_ptr<OVLVideoPlaybackControlsView>& controls,
                                                       bool shown)
{
    // The list is taken once and copied into both closures, so the fade and its completion work on
    // the same views and keep them alive until the animation lets go of them.
    auto views = auxillaryViews();
    views.push_back(controls);
    ui::ViewAnimation::animate(
        kFadeDuration,
        [views, shown] {
            for (const auto& view : views) view->setAlpha(shown ? 1 : 0);
        },
        [views, shown](bool) {
            // Touch handling changes in the completion, whether or not the animation ran to its
            // end. Until then the flag keeps its earlier value, and handleTapGestureRecognizer
            // reads that flag to decide between showing and hiding.
            for (const auto& view : views) view->setUserInteractionEnabled(shown);
        });
}

// A request rather than a command: while the video is paused or plays on another output the
// controls stay up and the request is put off. The repeated checks go on every 8 s until playback
// is local and running, or until something cancels them.
void OVLBaseVideoPlayerViewController::hideAuxillaryUI()
{
    // A direct call, such as from a tap, would otherwise leave an older scheduled hide to fire
    // later.
    foundation::RunLoop::main().cancelPerforms(performTarget().get(), kHideAuxillaryUI);
    if (!isPlaying() || isExternalPlaybackActive()) {
        delayedHideAuxillaryUI();
        return;
    }
    auto controls = videoPlaybackControlsView();
    if (!controls) return;
    fadeAuxillaryUI(controls, false);
    // The volume slider is closed along with the bar, so that it isn't left open for the next time
    // the bar appears.
    controls->hideVolumeSliderUI();
}

// Safe to call repeatedly: each call fades towards the shown state and restarts the countdown.
// Without a control bar nothing is armed, because the pending hide was already cancelled above the
// early return.
void OVLBaseVideoPlayerViewController::showAuxillaryUI()
{
    foundation::RunLoop::main().cancelPerforms(performTarget().get(), kHideAuxillaryUI);
    auto controls = videoPlaybackControlsView();
    if (!controls) return;
    fadeAuxillaryUI(controls, true);
    delayedHideAuxillaryUI();
}

// Uses the bar's interaction flag as the record of whether the controls are shown. A missing bar
// takes the show path, which then does nothing.
void OVLBaseVideoPlayerViewController::handleTapGestureRecognizer()
{
    auto controls = videoPlaybackControlsView();
    if (controls && controls->isUserInteractionEnabled()) {
        hideAuxillaryUI();
    } else {
        showAuxillaryUI();
    }
}

void OVLBaseVideoPlayerViewController::playPauseButtonTapped()
{
    delayedHideAuxillaryUI();
    auto button = videoPlaybackControlsView()->playButton();
    // Selected stands for playing here. The state is read before play() or pause() runs, so the
    // button ends up as the opposite of what the user tapped even if those calls touch it
    // themselves.
    const bool wasSelected = button->isSelected();
    if (wasSelected) {
        pause();
    } else {
        play();
    }
    button->setSelected(!wasSelected);
}

void OVLBaseVideoPlayerViewController::transportSliderValueChanged()
{
    delayedHideAuxillaryUI();
    // The slider's value is used directly as a position in seconds, with no scaling by the
    // duration.
    const double value = videoPlaybackControlsView()->transportSlider()->value();
    auto& cast = castDeviceController();
    if (cast->status() == kCastConnected) {
        // Once connected, the method returns even when the receiver has no media channel yet; the
        // seek is then dropped and the local player is not moved in its place.
        if (auto channel = cast->mediaControlChannel()) channel->seekToTimeInterval(value);
        return;
    }
    setCurrentPlaybackTime(value);
}

// Does no volume work; it just keeps the controls on screen for another full delay while the user
// deals with the volume.
void OVLBaseVideoPlayerViewController::volumeButtonTapped() { delayedHideAuxillaryUI(); }

// Keeps the bar's own button and the delegate's copy of the state in step. The delegate is told
// even when there is no control bar, so a delegate with its own button still follows.
void OVLBaseVideoPlayerViewController::applySkipBackEnabled(bool enabled)
{
    if (auto controls = videoPlaybackControlsView()) controls->skipBackButton()->setEnabled(enabled);
    if (auto d = playerDelegate(); d && d->shouldEnableSkipBack) d->shouldEnableSkipBack(*this, enabled);
}

void OVLBaseVideoPlayerViewController::skipBack()
{
    // The position is read before the delegate runs, so the jump is measured from the moment of
    // the request. At 100 s the seek goes to 85 s, whatever the callback does to the position.
    const double time = currentPlaybackTime();
    // Disabled right away, before the seek starts; updateUIForLoadedTimeRanges works out the
    // proper state again when it next runs.
    applySkipBackEnabled(false);
    if (auto d = playerDelegate(); d && d->skipBack) d->skipBack(*this);
    setCurrentPlaybackTime(time - kSkipBackInterval);
}

// Gives the target of a skip from the item's own clock, or an invalid time when the duration isn't
// valid. The validity check comes first because the item is dereferenced right after it.
media::MediaTime OVLBaseVideoPlayerViewController::currentSkipBackTime() const
{
    if (!isCurrentDurationValid()) return media::MediaTime::invalid();
    return media::MediaTime::fromSeconds(playerItem()->currentTime().seconds() - kSkipBackInterval);
}

// Allows skipping back only when the target is already buffered. With the item at 40 s the target
// is 25 s: a loaded range of 20 to 60 s enables the button, one of 30 to 60 s does not. With
// casting active or no item the button is disabled, since the local ranges then say nothing
// useful.
void OVLBaseVideoPlayerViewController::updateUIForLoadedTimeRanges()
{
    bool enabled = false;
    if (!isCastActive() && playerItem()) {
        const auto skipBackTime = currentSkipBackTime();
        if (skipBackTime.isNumeric()) {
            const double seconds = skipBackTime.seconds();
            // A target of exactly the start counts as reachable even if no loaded range covers it,
            // as when the item stands at 15 s.
            enabled = skipBackTime.value == 0;
            for (const auto& range : playerItem()->loadedTimeRanges())
                if (seconds >= range.start && seconds <= range.end()) enabled = true;
        }
    }
    applySkipBackEnabled(enabled);
}

// Closed captions -------------------------------------------------------------

std::vector<media::MediaSelectionOption> OVLBaseVideoPlayerViewController::legibleMediaOptions() const
{
    std::vector<media::MediaSelectionOption> options;
    if (!playerItem()) return options;
    const auto group = playerItem()->asset()->mediaSelectionGroupForMediaCharacteristic(media::kMediaCharacteristicLegible);
    if (!group) return options;
    for (const auto& option : group->options) {
        // Forced-only subtitles and auxiliary content are not offered as a choice. Since
        // selectLegibleMediaOptionAtIndex counts within this filtered list, changing the filter
        // also changes which option an index means.
        if (option.hasCharacteristic(media::kMediaCharacteristicContainsOnlyForcedSubtitles) ||
            option.hasCharacteristic(media::kMediaCharacteristicIsAuxiliaryContent))
            continue;
        if (option.mediaType == media::kMediaTypeSubtitle) options.push_back(option);
    }
    return options;
}

bool OVLBaseVideoPlayerViewController::isLegibleMediaOptionEnabled()
{
    return foundation::UserDefaults::standard().boolForKey(kOVLClosedCaptioningEnabledKey);
}

// The index is 1-based, with 0 meaning off. With two options, 2 picks options[1], while 0, 3 or a
// negative number leaves the choice empty, which is handed to the item as no selection. The
// receiver gets the raw index, not the local option.
void OVLBaseVideoPlayerViewController::selectLegibleMediaOptionAtIndex(int index)
{
    const auto options = legibleMediaOptions();
    std::optional<media::MediaSelectionOption> chosen;
    if (index >= 1 && index <= static_cast<int>(options.size())) chosen = options[static_cast<std::size_t>(index - 1)];
    if (playerItem()) playerItem()->selectMediaOption(chosen);
    applyCaptionSelection(index, 0);
}

// Sends the choice to a connected receiver once it has published its
// tracks; it asks again every 0.1 s, and gives up after 5 s without tracks.
void OVLBaseVideoPlayerViewController::applyCaptionSelection(int index, int attempts)
{
    // The status and media information are fetched anew on each attempt, so a receiver that
    // disconnects between attempts ends the retries.
    auto& cast = castDeviceController();
    if (cast->status() != kCastConnected) return;
    const auto& channel = cast->mediaControlChannel();
    const auto& info = cast->mediaInformation();
    if (!info || info->mediaTracks.empty()) {
        // The count starts at 0, so waits are scheduled for attempts 0 to 49 and the one numbered
        // 50 stops: 50 waits of 0.1 s make the 5 s.
        if (attempts >= kCastTrackAttempts) return;
        // The screen is held weakly, so waiting for tracks doesn't keep a closed screen alive; the
        // retry then simply does nothing.
        auto weak = weakSelf();
        foundation::MainQueue::after(kCastRetryDelay, [weak, index, attempts] {
            if (auto self = weak.lock()) self->applyCaptionSelection(index, attempts + 1);
        });
        return;
    }
    std::vector<std::int64_t> active;
    // Starts from the IDs already active because the list is sent as a whole; starting empty would
    // switch off the receiver's other tracks, such as audio.
    if (channel && channel->mediaStatus()) active = channel->mediaStatus()->activeTrackIDs;
    for (const auto& track : info->mediaTracks) {
        if (!isTextTrack(track)) continue;
        // Any positive index adds the first text track, once, and stops there. With tracks 1
        // (audio) and 2 (text) and active {1}, index 1 sends {1, 2}.
        if (index > 0) {
            if (std::find(active.begin(), active.end(), track.identifier) == active.end()) active.push_back(track.identifier);
            break;
        }
        // Turning captions off has no early exit, so each text track is removed from the list: {1,
        // 2} becomes {1} when only 2 is text.
        active.erase(std::remove(active.begin(), active.end(), track.identifier), active.end());
    }
    if (channel) channel->setActiveTrackIDs(active);
}

void OVLBaseVideoPlayerViewController::closedCaptioningButtonTapped()
{
    auto button = videoPlaybackControlsView()->closedCaptioningButton();
    const bool enabled = !button->isSelected();
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(kOVLClosedCaptioningEnabledKey, enabled);
    button->setSelected(enabled);
    // The stored preference keeps what the user asked for even when the item has no usable caption
    // option; the selection itself then falls back to 0.
    selectLegibleMediaOptionAtIndex(enabled && !legibleMediaOptions().empty() ? 1 : 0);
    delayedHideAuxillaryUI();
}

// Applies the stored preference again, for instance to a new item. Passing 1 when the item has no
// options is harmless locally, since the index is out of range and selects nothing. The pending
// flag is cleared only after the choice was applied.
void OVLBaseVideoPlayerViewController::updateLegibleMediaSetting()
{
    selectLegibleMediaOptionAtIndex(isLegibleMediaOptionEnabled() ? 1 : 0);
    needsLegibleMediaUpdate = false;
}

// External output -------------------------------------------------------------

std::optional<std::string> OVLBaseVideoPlayerViewController::activeAirplayOutputRouteName()
{
    // The first AirPlay output in the route wins; no match gives an empty optional, which the
    // caller turns into an empty name.
    for (const auto& output : media::AudioSession::sharedInstance().currentRouteOutputs())
        if (output.portType == media::kAudioSessionPortAirPlay) return output.portName;
    return std::nullopt;
}

// Brings the picture, the volume button, the idle text and the cast connection in line with where
// the video plays now. It recomputes everything from current state, so it can be called after any
// change of output.
void OVLBaseVideoPlayerViewController::updateUIForAuxillaryDisplayOutputState()
{
    // All four states are read before the disconnect below, so one pass works with one consistent
    // picture even if disconnecting changes the cast status at once.
    const bool pictureInPicture = isPictureInPictureActive();
    const bool external = isExternalPlaybackActive();
    const bool airplay = isAirplayActive();
    const bool casting = isCastActive();
    auto& cast = castDeviceController();
    // AirPlay and Picture-in-Picture take precedence over casting: when either is active together
    // with a cast session, the cast session is the one that ends.
    if ((pictureInPicture || airplay) && casting && cast->deviceManager()) cast->deviceManager()->disconnect();
    auto controls = videoPlaybackControlsView();
    // Picture-in-Picture alone leaves the volume button enabled, because external covers just
    // AirPlay and casting.
    if (controls) controls->volumeButton()->setEnabled(!external);
    foundation::NotificationCenter::defaultCenter().post(OVLVideoPlayerIsExternalPlaybackActiveDidChangeNotification,
                                                         sender());
    auto view = videoPlayerView();
    if (pictureInPicture || external) {
        if (view) {
            view->setAlpha(0);
            view->setHidden(true);
        }
        std::string name;
        // The order settles which name is shown when several outputs are active: AirPlay first,
        // then Picture-in-Picture, then the cast device. A cast session without a known device
        // leaves the name empty.
        if (airplay) {
            if (controls) controls->setShowAirplayButton(true);
            name = activeAirplayOutputRouteName().value_or("");
        } else if (pictureInPicture) {
            name = "Picture-in-Picture";
        } else if (!casting) {
            name = "External Device";
        } else if (cast->deviceManager() && cast->deviceManager()->device()) {
            name = cast->deviceManager()->device()->friendlyName;
        }
        if (auto label = idleTextLabel()) label->setText(foundation::stringWithFormat("Playing via %s", name.c_str()));
        // While the output is external, hideAuxillaryUI keeps postponing itself, so the controls
        // shown here stay available.
        showAuxillaryUI();
    } else if (view) {
        view->setAlpha(1);
        view->setHidden(false);
    }
}

void OVLBaseVideoPlayerViewController::observeCastingStatus()
{
    auto weak = weakSelf();
    // Asking for the initial value makes the handler run for the current status too, so a session
    // that was connected before this screen appeared is picked up without waiting for a change.
    castStatusObservation_ = castDeviceController()->observe(
        "status", foundation::ObservingOptions::Initial | foundation::ObservingOptions::New,
        [weak](const foundation::Change&) {
            // The UI work is moved to the main queue, whichever thread reports the change. Being
            // queued, it can still run after unobserveCastingStatus, as long as the screen lives.
            foundation::MainQueue::async([weak] {
                if (auto self = weak.lock()) self->castingDeviceControllerStatusDidChange();
            });
        });
}

void OVLBaseVideoPlayerViewController::unobserveCastingStatus() { castStatusObservation_ = {}; }

void OVLBaseVideoPlayerViewController::castingDeviceControllerStatusDidChange()
{
    updateUIForAuxillaryDisplayOutputState();
    // The status is read after the output update, which may have disconnected the receiver, so the
    // button gets the later value.
    if (auto button = castButton()) button->setStatus(castDeviceController()->status());
}

void OVLBaseVideoPlayerViewController::setCastButton(const std::shared_ptr<OVLCastButton>& button)
{
    // Compared before the member is overwritten. The button is held weakly, so its view hierarchy
    // must own it; setting the same button again doesn't push the status a second time, and null
    // just clears it.
    const bool changed = button != castButton_.lock();
    castButton_ = button;
    if (changed && button) button->setStatus(castDeviceController()->status());
}

void OVLBaseVideoPlayerViewController::presentAlert(const std::string& title, const std::string& message,
                                                    ui::AlertActionStyle style)
{
    auto alert = std::make_shared<ui::AlertController>(title, message, ui::AlertControllerStyle::Alert);
    // The action has an empty handler, so dismissing the alert runs no code of the screen.
    alert->addAction({"Dismiss", style, {}});
    presentViewController(alert, true);
}

void OVLBaseVideoPlayerViewController::showCastAirplayActiveAlert()
{
    presentAlert("Airplay Active", "Please turn off Airplay before using Google Cast.", ui::AlertActionStyle::Default);
}

void OVLBaseVideoPlayerViewController::showCastPictureInPictureActiveAlert()
{
    presentAlert("Picture in Picture Active", "Please turn off Picture in Picture before using Google Cast.",
                 ui::AlertActionStyle::Default);
}

// The engine's callbacks --------------------------------------------------------

template <class Action>
void OVLBaseVideoPlayerViewController::forward(Action action)
{
    // The locked pointer keeps the host alive for the whole call, even if its owner lets go of it
    // meanwhile. Each caller's action still has to test its own slot, since calling an empty
    // std::function throws.
    if (auto host = forwardDelegate.lock()) action(*host);
}

void OVLBaseVideoPlayerViewController::playbackManagerBeganStallRecoveryAttempt(OVLVideoPlaybackManager& engine)
{
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.playbackManagerBeganStallRecoveryAttempt) host.playbackManagerBeganStallRecoveryAttempt(engine);
    });
}

void OVLBaseVideoPlayerViewController::presentNativeInterstitial(OVLVideoPlaybackManager& engine, bool animated,
                                                                 Entry entry,
                                                                 const OVLInterstitialAttributesRef& attributes,
                                                                 std::function<void()> completionHandler)
{
    // A host that draws no interstitial of its own must not leave the engine waiting.
    auto host = forwardDelegate.lock();
    if (host && host->presentNativeInterstitial) {
        // The handler is moved to the host, which from here on is the one that must call it to let
        // the engine continue.
        host->presentNativeInterstitial(engine, animated, entry, attributes, std::move(completionHandler));
    } else if (completionHandler) {
        completionHandler();
    }
}

void OVLBaseVideoPlayerViewController::willBeginRenderedInterstitial(OVLVideoPlaybackManager& engine, Entry entry)
{
    // The controls go before the host hears of the interstitial. If playback isn't running yet at
    // this point, the hide is postponed rather than done.
    hideAuxillaryUI();
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.willBeginRenderedInterstitial) host.willBeginRenderedInterstitial(engine, entry);
    });
}

void OVLBaseVideoPlayerViewController::didFinishRenderedInterstitial(OVLVideoPlaybackManager& engine, Entry entry)
{
    showAuxillaryUI();
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.didFinishRenderedInterstitial) host.didFinishRenderedInterstitial(engine, entry);
    });
}

void OVLBaseVideoPlayerViewController::failedToFinishRenderedInterstitial(OVLVideoPlaybackManager& engine, Entry entry,
                                                                          const foundation::Error& error)
{
    showAuxillaryUI();
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.failedToFinishRenderedInterstitial) host.failedToFinishRenderedInterstitial(engine, entry, error);
    });
}

void OVLBaseVideoPlayerViewController::willBeginVideo(OVLVideoPlaybackManager& engine, Entry entry)
{
    showAuxillaryUI();
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.willBeginVideo) host.willBeginVideo(engine, entry);
    });
}

void OVLBaseVideoPlayerViewController::didFinishVideo(OVLVideoPlaybackManager& engine, Entry entry)
{
    // Observers of the notification hear of the end before the host does. The empty outer optional
    // says that no error belongs to this finish.
    postPlaybackDidFinish(OVLVideoPlayerFinishReason::Ended, std::nullopt);
    showAuxillaryUI();
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.didFinishVideo) host.didFinishVideo(engine, entry);
    });
}

void OVLBaseVideoPlayerViewController::failedToFinishVideo(OVLVideoPlaybackManager& engine, Entry entry,
                                                           const std::optional<foundation::Error>& error)
{
    // Wrapping the optional error in a second optional keeps two cases apart: an outer value with
    // nothing inside means a failure without details, while didFinishVideo passes no outer value
    // at all.
    postPlaybackDidFinish(OVLVideoPlayerFinishReason::Failed, error);
    showAuxillaryUI();
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.failedToFinishVideo) host.failedToFinishVideo(engine, entry, error);
    });
}

void OVLBaseVideoPlayerViewController::willStartPictureInPicture(OVLVideoPlaybackManager& engine)
{
    showAuxillaryUI();
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.willStartPictureInPicture) host.willStartPictureInPicture(engine);
    });
}

void OVLBaseVideoPlayerViewController::didStartPictureInPicture(OVLVideoPlaybackManager& engine)
{
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.didStartPictureInPicture) host.didStartPictureInPicture(engine);
    });
}

void OVLBaseVideoPlayerViewController::willStopPictureInPicture(OVLVideoPlaybackManager& engine)
{
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.willStopPictureInPicture) host.willStopPictureInPicture(engine);
    });
}

void OVLBaseVideoPlayerViewController::didStopPictureInPicture(OVLVideoPlaybackManager& engine)
{
    delayedHideAuxillaryUI();
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.didStopPictureInPicture) host.didStopPictureInPicture(engine);
    });
    // Runs after the host's callback, so the in-place picture is made visible again once the host
    // has done its own work for the stop.
    updateUIForAuxillaryDisplayOutputState();
}

// Puts the video back into the screen when Picture-in-Picture ends: swaps in the given view if it
// is a different one, rebinds the item and timers, then reports completion. A null view or the one
// already in place skips the swap.
void OVLBaseVideoPlayerViewController::restoreVideoPlayerViewForPictureInPictureStop(
    OVLVideoPlaybackManager& engine, const std::shared_ptr<OVLVideoPlayerView>& view,
    std::function<void(bool)> completionHandler)
{
    auto old = videoPlayerView();
    if (view && view != old) {
        // The parent is taken before the old view is removed, because removal clears it. Without
        // an old view, the hosting view becomes the parent.
        auto superview = old ? old->superview() : videoPlayerHostingView();
        if (old) {
            view->setFrame(old->frame());
            view->setAutoresizingMask(old->autoresizingMask());
            old->removeFromSuperview();
        }
        if (superview) superview->addSubview(view);
        // This reference is weak; it is the parent's subview list that keeps the new view alive on
        // the screen's side.
        videoPlayerView_ = view;
    }
    // The engine may have moved to another item while the video was in Picture-in-Picture, so the
    // current item is bound before the time observers are set up again.
    setPlayerItem(playbackManager_->player()->currentItem());
    initTimer();
    auto host = forwardDelegate.lock();
    if (host && host->restoreVideoPlayerViewForPictureInPictureStop) {
        // The host's own result is ignored and true is reported, since the screen has already
        // restored the view. The handler runs when the host calls back, not before.
        host->restoreVideoPlayerViewForPictureInPictureStop(engine, view, [completionHandler](bool) {
            if (completionHandler) completionHandler(true);
        });
        return;
    }
    if (completionHandler) completionHandler(true);
}

void OVLBaseVideoPlayerViewController::pictureInPictureDidFailWithError(OVLVideoPlaybackManager& engine,
                                                                        const foundation::Error& error)
{
    presentAlert("Picture-in-Picture Unavailable",
                 foundation::stringWithFormat("Picture-in-Picture is unavailable due to error: %s",
                                    error.localizedDescription().c_str()),
                 ui::AlertActionStyle::Cancel);
    forward([&](OVLVideoPlaybackManagerDelegate& host) {
        if (host.pictureInPictureDidFailWithError) host.pictureInPictureDidFailWithError(engine, error);
    });
    // Comes last so that the picture and idle text follow the state after the failed start, with
    // the host already informed.
    updateUIForAuxillaryDisplayOutputState();
}

// With no live host, or one that leaves the slot empty, the engine is given an empty list.
std::vector<OVLPlaybackEntryRef> OVLBaseVideoPlayerViewController::orderedPlaybackEntries()
{
    auto host = forwardDatasource.lock();
    return host && host->orderedPlaybackEntries ? host->orderedPlaybackEntries() : std::vector<OVLPlaybackEntryRef>{};
}

OVLInterstitialAttributesRef OVLBaseVideoPlayerViewController::interstitialAttributesForPlaybackEntry(Entry entry)
{
    auto host = forwardDatasource.lock();
    // A null result stands for no attributes, whether the host is gone or doesn't answer this
    // question.
    return host && host->interstitialAttributesForPlaybackEntry ? host->interstitialAttributesForPlaybackEntry(entry)
                                                                : nullptr;
}

// The engine holds its delegate and datasource weakly; the screen owns both
// and they reach it through the raw pointer only while it lives.
void OVLBaseVideoPlayerViewController::makeEngineCallbacks()
{
    engineDelegate_ = std::make_shared<OVLVideoPlaybackManagerDelegate>();
    engineDatasource_ = std::make_shared<OVLVideoPlaybackManagerDatasource>();
    // The slots call through the object at run time, so a subclass's override of a virtual
    // callback is used even though the closures are made here in the base.
    auto* self = this;
    auto& d = *engineDelegate_;
    d.playbackManagerBeganStallRecoveryAttempt = [self](auto& engine) { self->playbackManagerBeganStallRecoveryAttempt(engine); };
    d.presentNativeInterstitial = [self](auto& engine, bool animated, Entry entry, const auto& attributes, auto done) {
        self->presentNativeInterstitial(engine, animated, entry, attributes, std::move(done));
    };
    d.willBeginRenderedInterstitial = [self](auto& engine, Entry entry) { self->willBeginRenderedInterstitial(engine, entry); };
    d.didFinishRenderedInterstitial = [self](auto& engine, Entry entry) { self->didFinishRenderedInterstitial(engine, entry); };
    d.failedToFinishRenderedInterstitial = [self](auto& engine, Entry entry, const auto& error) {
        self->failedToFinishRenderedInterstitial(engine, entry, error);
    };
    d.willBeginVideo = [self](auto& engine, Entry entry) { self->willBeginVideo(engine, entry); };
    d.didFinishVideo = [self](auto& engine, Entry entry) { self->didFinishVideo(engine, entry); };
    d.failedToFinishVideo = [self](auto& engine, Entry entry, const auto& error) {
        self->failedToFinishVideo(engine, entry, error);
    };
    d.willStartPictureInPicture = [self](auto& engine) { self->willStartPictureInPicture(engine); };
    d.didStartPictureInPicture = [self](auto& engine) { self->didStartPictureInPicture(engine); };
    d.willStopPictureInPicture = [self](auto& engine) { self->willStopPictureInPicture(engine); };
    d.didStopPictureInPicture = [self](auto& engine) { self->didStopPictureInPicture(engine); };
    d.restoreVideoPlayerViewForPictureInPictureStop = [self](auto& engine, const auto& view, auto done) {
        self->restoreVideoPlayerViewForPictureInPictureStop(engine, view, std::move(done));
    };
    d.pictureInPictureDidFailWithError = [self](auto& engine, const auto& error) {
        self->pictureInPictureDidFailWithError(engine, error);
    };
    auto& s = *engineDatasource_;
    // The datasource slots return values to the engine, and the overridable methods behind them
    // let a subclass supply its own entries, view or attributes without a host.
    s.orderedPlaybackEntries = [self] { return self->orderedPlaybackEntries(); };
    s.currentVideoPlayerView = [self] { return self->currentVideoPlayerView(); };
    s.interstitialAttributesForPlaybackEntry = [self](Entry entry) { return self->interstitialAttributesForPlaybackEntry(entry); };
}

}  // namespace ovl
