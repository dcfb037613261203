/*
 * Builds and runs the player's control bar: a progress track, a row of buttons and a volume pop-up
 * above it. Button taps and track gestures go out through the delegate's callbacks, and the owner
 * answers through setters such as time and setPlaying, which change what is shown. updateView lays
 * the row out for the optional buttons in use and sets progressRange_, the knob's travel that both
 * drawing and seeking depend on. Volume bypasses the delegate: a drag of the knob sets the system
 * level directly, and system notices move the knob.
 */
#include "tablet/player/video_control_view.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/log.h"
#include "platform/media/system_volume.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/pan_gesture_recognizer.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_animation.h"
#include "tablet/player/frame_mod.h"

namespace OVL {

namespace {

constexpr double kTrackX = 44;
constexpr double kTimeLabelWidth = 70;
constexpr double kRemainingLabelWidth = 78;
constexpr double kVolumeFillX = 25;
constexpr double kVolumeFillTop = 13;
constexpr double kVolumeKnobY = 15;
constexpr double kVolumePopupGap = 5;
constexpr const char* kUnknownTime = "--:--";

ui::ImageRef picture(const char* name) { return ui::Image::named(std::string("8_VideoPlayer/") + name); }

// Pictures shared with the phone's player, outside the bar's folder.
ui::ImageRef asset(const char* name) { return ui::Image::named(name); }

// A picture that is not found counts as 0 × 0, so the layout code can use the size without testing
// for null.
ui::Size sizeOf(const ui::ImageRef& image) { return image ? image->size() : ui::Size{0, 0}; }

// The track and fill pictures by the number of optional buttons shown.
const char* trackLength(int count)
{
    // More buttons leave less room for the track. There are four optional buttons, so counts 0 to
    // 4 match the five names; with captions and skip back shown the count is 2 and the track is
    // "short". The clamp keeps the index inside the array.
    static const char* lengths[] = {"long", "med", "short", "extra_short", "tiny"};
    return lengths[std::clamp(count, 0, 4)];
}

std::shared_ptr<ui::Label> timeLabel(const ui::Rect& frame)
{
    auto label = ui::View::make<ui::Label>(frame);
    label->setTextColor(ui::Color::whiteColor());
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    // If the font cannot be found, the label keeps the one it was created with.
    if (auto font = ui::Font::named("Gotham-Book", OVLVideoControlView::kTimeLabelFontSize)) label->setFont(*font);
    label->setText("00:00");
    return label;
}

// A knob the finger drags, at its picture's size.
std::shared_ptr<ui::ImageView> knobView(ui::ImageRef image, ui::Point origin)
{
    auto knob = ui::View::make<ui::ImageView>(ui::Rect{origin, sizeOf(image)}, image);
    knob->setUserInteractionEnabled(true);
    return knob;
}

}  // namespace

std::shared_ptr<OVLVideoControlView> OVLVideoControlView::make(const ui::Rect& frame)
{
    // Construction takes two steps because build calls shared_from_this, which works only once a
    // shared_ptr owns the view. Calling build from the constructor would throw.
    auto bar = ui::View::make<OVLVideoControlView>(frame);
    bar->build();
    return bar;
}

OVLVideoControlView::~OVLVideoControlView() = default;

void OVLVideoControlView::build()
{
    const ui::Size plate = sizeOf(picture("rectangle-mid"));
    auto play = addButton(ui::Rect::make(-1, 0, 45, 45), "play", "pause");
    btnPlayPause_ = play;
    addProgressBar();
    // The places given from here on are provisional and assume the long track with every button
    // present. updateView later moves the buttons, in a different order: AirPlay then comes after
    // volume.
    const double right = kTrackX + progressBar()->frame().width();
    btnSkipBack_ = addButton(ui::Rect::make(right, 0, plate.width, plate.height), nullptr, nullptr);
    btnSkipBack_.lock()->setImage(asset("button_skipback"));
    btnSkipBack_.lock()->setImage(asset("button_skipback_active"), ui::ControlStateSelected);
    auto pip = addButton(ui::Rect::make(right + plate.width, 0, plate.width, plate.height), nullptr, nullptr);
    pip->setImage(asset("button_pipActivate"));
    pip->setImage(asset("button_pipDeactivate"), ui::ControlStateSelected);
    btnPictureInPicture_ = pip;

    auto back = ui::View::make<ui::ImageView>(ui::Rect::make(right + 2 * plate.width, 0, plate.width, plate.height),
                                              picture("rectangle-mid"));
    back->setUserInteractionEnabled(true);
    auto route = ui::View::make<ovl::OVLAirplayRouteView>(ui::Rect::make(14, 12, 40, 40));
    back->addSubview(route);
    addSubview(back);
    airplayBack_ = back;
    btnAirPlay_ = route;

    const double captionsX = right + 3 * plate.width;
    btnClosedCaption_ =
        addButton(ui::Rect::make(captionsX, 0, plate.width, plate.height), "closed-caption", "closed-caption_active");
    btnVolume_ = addButton(ui::Rect::make(captionsX + plate.width, 0, plate.width, plate.height), "volume",
                           "volume_active");
    auto full = addButton(ui::Rect::make(captionsX + 2 * plate.width, 0, plate.width, plate.height), "fullscreen",
                          "fullscreen_off");
    full->setImage(picture("fullscreen_active"), ui::ControlStateHighlighted);
    btnFullScreen_ = full;

    // The order of these calls matters. The pop-up is placed from the volume button's frame, the
    // gestures attach to the track and the pop-up, and the observers' set-up ends in setVolume,
    // which moves the pop-up's knob and fill.
    addVolumePopup();
    addGestures();
    observeVolumeAndRoutes();
    scrubbing_ = false;
    time(0, 0);
    // These are the controls that setControlsEnabled switches together. The progress track and the
    // volume pop-up are not among them, so their gestures are unaffected by it.
    controlArray_ = {btnPlayPause_.lock(), route,          btnVolume_.lock(),    btnClosedCaption_.lock(),
                     btnSkipBack_.lock(),  pip,            btnFullScreen_.lock()};
}

std::shared_ptr<ui::Button> OVLVideoControlView::addButton(const ui::Rect& frame, const char* normal,
                                                           const char* selected)
{
    auto button = ui::View::make<ui::Button>(frame, ui::ButtonType::Custom);
    button->setBackgroundImage(picture("rectangle-mid"));
    // Either name may be null: skip back and picture in picture pass none and set their pictures
    // afterwards, because those come from asset rather than from the bar's folder.
    if (normal) button->setImage(picture(normal));
    if (selected) button->setImage(picture(selected), ui::ControlStateSelected);
    // The bar owns the button and the button owns this handler, so a strong pointer here would
    // keep the bar alive for good.
    auto weak = std::weak_ptr<OVLVideoControlView>(std::static_pointer_cast<OVLVideoControlView>(shared_from_this()));
    button->addTarget(
        [weak](ui::Control& control) {
            if (auto self = weak.lock()) self->buttonTapped(static_cast<ui::Button&>(control));
        },
        ui::ControlEventTouchUpInside);
    // The bar's own members refer to the button weakly; being a subview is what keeps it alive
    // after this method's callers let go of the returned pointer.
    addSubview(button);
    return button;
}

void OVLVideoControlView::addProgressBar()
{
    auto trackImage = picture("videobar-long");
    const ui::Size track = sizeOf(trackImage);
    auto bar = ui::View::make<ui::ImageView>(ui::Rect::make(kTrackX, 0, track.width, track.height), trackImage);
    bar->setUserInteractionEnabled(true);
    auto remaining = timeLabel(ui::Rect::make(track.width - kTimeLabelWidth, 4, kTimeLabelWidth, track.height - 8));
    auto elapsed = timeLabel(ui::Rect::make(0, 4, kTimeLabelWidth, track.height - 8));
    auto tint = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, 0, track.height), picture("videobarblue-long"));
    // Left alignment with clipping makes the fill a window on its picture: widening the frame
    // uncovers more of the picture from the left instead of stretching it. That is why progress is
    // shown by setting the width alone.
    tint->setContentMode(ui::ContentMode::Left);
    tint->setClipsToBounds(true);
    auto knob = knobView(picture("videoscrub"), {0, 0});
    bar->addSubview(remaining);
    bar->addSubview(elapsed);
    bar->addSubview(tint);
    bar->addSubview(knob);
    addSubview(bar);
    bgProgressBar_ = bar;
    lblTimeRemaining_ = remaining;
    lblTimeElapsed_ = elapsed;
    bgProgressBarTint_ = tint;
    scrubber_ = knob;
}

void OVLVideoControlView::addVolumePopup()
{
    auto volumeButtonFrame = volumeButton()->frame();
    auto popupImage = picture("rectangle-volume");
    const ui::Size size = sizeOf(popupImage);
    auto popup = ui::View::make<ui::ImageView>(
        ui::Rect::make(volumeButtonFrame.minX(), volumeButtonFrame.minY() - size.height - kVolumePopupGap, size.width,
                       size.height),
        popupImage);
    popup->setUserInteractionEnabled(true);
    popup->setHidden(true);
    auto fillImage = picture("rectangle-volume-blue");
    auto fill = ui::View::make<ui::ImageView>(ui::Rect{{kVolumeFillX, kVolumeFillTop}, sizeOf(fillImage)}, fillImage);
    // The same window effect as on the track, but upright: the bottom of the picture stays in
    // place while setVolume moves the top edge.
    fill->setContentMode(ui::ContentMode::Bottom);
    fill->setClipsToBounds(true);
    // The travel of the knob's centre, in the pop-up's coordinates: it starts at the top of the
    // fill and is as long as the fill picture is high. setVolume and volumePanned convert with it
    // in opposite directions.
    volumeRange_ = {kVolumeFillTop, sizeOf(fillImage).height};
    auto knobImage = picture("rectangle-volume-button");
    auto knob = knobView(knobImage, {(size.width - sizeOf(knobImage).width) * 0.5, kVolumeKnobY});
    popup->addSubview(fill);
    popup->addSubview(knob);
    addSubview(popup);
    viewVolume_ = popup;
    volumeTint_ = fill;
    viewVolumeThumb_ = knob;
}

void OVLVideoControlView::addGestures()
{
    auto weak = std::weak_ptr<OVLVideoControlView>(std::static_pointer_cast<OVLVideoControlView>(shared_from_this()));
    auto scrub = std::make_shared<ui::PanGestureRecognizer>();
    scrub->addTarget([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (!self) return;
        const auto& pan = static_cast<ui::PanGestureRecognizer&>(recognizer);
        self->scrubPanned(pan.state(), pan.translationIn(self->scrubber().get()).x);
    });
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The tap waits until the pan has failed; otherwise one touch could seek both as a drag and as
    // a tap.
    tap->requireToFail(scrub);
    tap->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
            self->trackTapped(recognizer.state(), recognizer.locationIn(self->progressBar().get()).x);
    });
    // The pan belongs to the whole track, not to the knob, so a drag can start anywhere on it.
    // Only the translation is passed on, so the seek position starts from the knob's centre and
    // does not jump to the finger.
    progressBar()->addGestureRecognizer(scrub);
    progressBar()->addGestureRecognizer(tap);
    auto volume = std::make_shared<ui::PanGestureRecognizer>();
    volume->addTarget([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (!self) return;
        const auto& pan = static_cast<ui::PanGestureRecognizer&>(recognizer);
        self->volumePanned(pan.state(), pan.translationIn(self->volumePopup().get()).y);
    });
    volumePopup()->addGestureRecognizer(volume);
}

void OVLVideoControlView::observeVolumeAndRoutes()
{
    auto weak = std::weak_ptr<OVLVideoControlView>(std::static_pointer_cast<OVLVideoControlView>(shared_from_this()));
    auto& center = foundation::NotificationCenter::defaultCenter();
    notices_.push_back(center.addObserver(media::kSystemVolumeDidChangeNotification, nullptr,
                                          [weak](const foundation::Notification& notice) {
                                              auto self = weak.lock();
                                              // A notice that comes during a knob drag is dropped,
                                              // not kept for later; the bar catches up with the
                                              // next notice after the drag.
                                              if (!self || !self->followsSystemVolume_) return;
                                              auto it = notice.userInfo.find(media::kSystemVolumeNotificationParameter);
                                              if (it != notice.userInfo.end())
                                                  self->setVolume(static_cast<float>(it->second.asDouble()));
                                          }));
    notices_.push_back(center.addObserver(ovl::kOVLWirelessRoutesAvailableDidChangeNotification, nullptr,
                                          [weak](const foundation::Notification&) {
                                              auto self = weak.lock();
                                              auto route = self ? self->btnAirPlay_.lock() : nullptr;
                                              if (!route) return;
                                              const bool available = route->areWirelessRoutesAvailable();
                                              // A notice may arrive without a change for this bar,
                                              // and only a real change is worth a new layout. The
                                              // captions flag is passed back as it stands, so that
                                              // only AirPlay changes.
                                              if (available == self->withAirPlay_) return;
                                              self->withAirPlay_ = available;
                                              self->updateView(self->withClosedCaption_);
                                          }));
    // Shows the present level at once, without waiting for a first notice. setVolume changes only
    // the bar, so nothing is written back to the system.
    setVolume(static_cast<float>(media::SystemVolume::shared().level()));
}

int OVLVideoControlView::optionalButtonCount() const
{
    // Volume and full screen are always in the row and so are not counted. These four flags must
    // stay in step with the buttons updateView shows, or the track picture will not fit the space
    // left.
    return int(withAirPlay_) + int(withClosedCaption_) + int(withSkipBack_) + int(withPictureInPicture_);
}

// The track picture is chosen first because its width decides where the buttons start. Hidden
// flags are set next, since the placing loop reads them, and x is then carried from left to right
// up to the full-screen button.
void OVLVideoControlView::updateView(bool withClosedCaption)
{
    foundation::log(foundation::LogLevel::Debug, "updateView:");
    withClosedCaption_ = withClosedCaption;
    const std::string length = trackLength(optionalButtonCount());
    auto bar = progressBar();
    auto tint = progressBarTint();
    bar->setImage(picture(("videobar-" + length).c_str()));
    tint->setImage(picture(("videobarblue-" + length).c_str()));
    const ui::Size track = sizeOf(bar->image());
    bar->setFrame(ui::Rect::make(kTrackX, bar->frame().minY(), track.width, track.height));
    const double fillWidth = sizeOf(tint->image()).width;
    // Where the knob's centre may go, slightly inside the fill. With a fill picture 400 wide at x
    // 0 the range starts at 2 and is 395 long, so the centre runs from 2 to 397.
    progressRange_ = {tint->frame().minX() + 2, fillWidth - 5};
    timeRemainingLabel()->setFrame(
        ui::Rect::make(track.width - kRemainingLabelWidth, 4, kRemainingLabelWidth, track.height - 6));

    auto back = airplayBack();
    back->setHidden(!withAirPlay_);
    closedCaptionButton()->setHidden(!withClosedCaption_);
    skipBackButton()->setHidden(!withSkipBack_);
    pictureInPictureButton()->setHidden(!withPictureInPicture_);

    // The width is read from the AirPlay plate even when that is hidden, as hiding leaves its
    // frame alone.
    const double step = back->frame().width();
    double x = kTrackX + track.width;
    // A hidden button takes no room. With the track ending at 500, a step of 50 and skip back
    // hidden, picture in picture goes to 500, captions to 550 and volume to 600; full screen
    // follows at 650, or at 700 when AirPlay takes 650.
    for (const auto& button : {skipBackButton(), pictureInPictureButton(), closedCaptionButton()}) {
        if (button->isHidden()) continue;
        setX(*button, x);
        x += step;
    }
    auto volume = volumeButton();
    setX(*volume, x);
    auto popup = volumePopup();
    // The pop-up has to move along with its button, its lower edge on the button's upper edge.
    popup->setFrame(ui::Rect::make(x, volume->frame().minY() - popup->frame().height(), popup->frame().width(),
                                   popup->frame().height()));
    x += step;
    if (withAirPlay_) {
        setX(*back, x);
        if (auto route = btnAirPlay_.lock()) {
            route->sizeToFit();
            route->setFrame(back->bounds());
        }
        x += step;
    }
    setX(*fullScreenButton(), x);
    // Each new layout closes an open pop-up, and the delegate then gets volumeEnded. With the
    // pop-up closed this does nothing.
    hideVolume();
}

void OVLVideoControlView::time(double seconds, double duration)
{
    const TimeDisplay display = timeDisplay(seconds, duration);
    timeElapsedLabel()->setText(display.elapsed);
    timeRemainingLabel()->setText(display.remaining);
    auto tint = progressBarTint();
    auto knob = scrubber();
    tint->setHidden(!display.showsProgress);
    knob->setHidden(!display.showsProgress);
    // The fill and knob keep their old places while hidden; the next call that shows progress sets
    // both again.
    if (!display.showsProgress) return;
    // A position outside the length stops at the end of the track. At a fraction of 0.5, with a
    // 400 wide fill and a range from 2 over 395, the fill becomes 200 wide and the knob's centre
    // goes to 199.5.
    const double f = std::clamp(display.fraction, 0.0, 1.0);
    setWidth(*tint, f * sizeOf(tint->image()).width);
    knob->setCenter({progressRange_.location + f * progressRange_.length, kKnobCentreY});
}

void OVLVideoControlView::sendScrubValue()
{
    auto tint = progressBarTint();
    // The negated comparison turns away a NaN length as well as zero and negative ones, ahead of
    // the division.
    if (!(progressRange_.length > 0)) return;
    const double f = (scrubStart_.x - progressRange_.location) / progressRange_.length;
    setWidth(*tint, f * sizeOf(tint->image()).width);
}

void OVLVideoControlView::setPlaying(bool playing)
{
    playing_ = playing;
    // Selected means playing, which shows the "pause" picture that build gave the button.
    playPauseButton()->setSelected(playing);
}

void OVLVideoControlView::setFullscreen(bool fullscreen)
{
    fullscreen_ = fullscreen;
    auto button = fullScreenButton();
    button->setImage(picture("fullscreen"));
    button->setSelected(fullscreen);
}

void OVLVideoControlView::setWithSkipBack(bool shown)
{
    // Without this test a repeated call would lay out the row again and so close an open volume
    // pop-up.
    if (shown == withSkipBack_) return;
    withSkipBack_ = shown;
    updateView(withClosedCaption_);
}

void OVLVideoControlView::setControlsEnabled(bool enabled)
{
    controlsEnabled_ = enabled;
    for (const auto& control : controlArray_) {
        control->setEnabled(enabled);
        control->setUserInteractionEnabled(enabled);
    }
}

// Updates the bar and volume_ only; a caller that wants the system level changed must set it as
// well, as volumePanned does.
void OVLVideoControlView::setVolume(float value)
{
    // The finite test has to come first, since clamp would let a NaN through. Values near either
    // end then snap to it: 0.04 becomes 0 and 0.97 becomes 1.
    float v = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (v < 0.05f) v = 0;
    if (v > 0.95f) v = 1;
    auto knob = volumeThumb();
    // The scale is upside down, as y grows downwards. With a range from 13 over 100, a volume of
    // 0.25 puts the knob's centre at 0.75 × 100 + 13 = 88. The fill below is 25 high with its top
    // at 100 - 25 + 13 = 88, so it ends at the knob's centre.
    knob->setCenter({knob->center().x, (1 - v) * volumeRange_.length + volumeRange_.location});
    auto fill = volumeTint();
    const ui::Size image = sizeOf(fill->image());
    fill->setFrame(ui::Rect::make(kVolumeFillX, image.height - v * image.height + kVolumeFillTop, image.width,
                                  v * image.height));
    foundation::log(foundation::LogLevel::Debug, "SET VOLUME: " + std::to_string(v));
    volume_ = v;
}

void OVLVideoControlView::hideVolume()
{
    if (volumeOpen_) toggleVolume();
}

void OVLVideoControlView::toggleVolume()
{
    auto popup = volumePopup();
    auto button = volumeButton();
    auto d = currentDelegate();
    // The flag flips before the animation and the delegate calls, so code that runs from either
    // sees the new state.
    volumeOpen_ = !volumeOpen_;
    if (volumeOpen_) {
        // Made transparent before it is unhidden, so that the pop-up fades in from nothing.
        popup->setAlpha(0);
        popup->setHidden(false);
        ui::ViewAnimation::animate(kVolumeFadeDuration, [popup] { popup->setAlpha(1); });
        if (d && d->volumeBegan) d->volumeBegan();
    } else {
        auto weak = std::weak_ptr<OVLVideoControlView>(std::static_pointer_cast<OVLVideoControlView>(shared_from_this()));
        ui::ViewAnimation::animate(
            kVolumeFadeDuration, [popup] { popup->setAlpha(0); },
            // Held weakly: the pending fade's completion stays on the pop-up's layer.
            [weak](bool) {
                auto self = weak.lock();
                // The pop-up may have been opened again before the fade ended; hiding it then
                // would leave it invisible while volumeOpen_ is true.
                if (self && !self->volumeOpen_) self->volumePopup()->setHidden(true);
            });
        if (d && d->volumeEnded) d->volumeEnded();
    }
    // The flag is read again here, after the delegate ran: if volumeBegan closes the pop-up
    // through hideVolume, the button ends up unselected.
    button->setSelected(volumeOpen_);
}

// One handler serves all the buttons and tells them apart by address. Except for volume, a tap
// only informs the delegate; the play and full-screen buttons change their look when the owner
// calls setPlaying or setFullscreen.
void OVLVideoControlView::buttonTapped(ui::Button& button)
{
    foundation::log(foundation::LogLevel::Debug, "btnAction:");
    auto d = currentDelegate();
    if (&button == playPauseButton().get()) {
        if (d && d->playPauseAction) d->playPauseAction();
    } else if (&button == fullScreenButton().get()) {
        if (d && d->toggleFullScreen) d->toggleFullScreen();
    } else if (&button == closedCaptionButton().get()) {
        if (d && d->toggleClosedCaption) d->toggleClosedCaption(button);
    } else if (&button == skipBackButton().get()) {
        if (d && d->skipBackButtonTapped) d->skipBackButtonTapped(button);
    } else if (&button == pictureInPictureButton().get()) {
        if (d && d->pictureInPictureButtonTapped) d->pictureInPictureButtonTapped(button);
    } else if (&button == volumeButton().get()) {
        toggleVolume();
    }
}

void OVLVideoControlView::sendSeek(double x)
{
    const auto fraction = seekFraction(x, progressRange_, lastScrubberX_);
    // A refused position sends nothing and leaves lastScrubberX_ alone, so seekFraction is next
    // given the last position that passed.
    if (!fraction) return;
    lastScrubberX_ = x;
    if (auto d = currentDelegate(); d && d->seekTo) d->seekTo(*fraction);
}

// A drag sends seeks but does not move the knob itself; the knob follows when the owner calls time
// with the new position.
void OVLVideoControlView::scrubPanned(ui::GestureState state, double translationX)
{
    auto d = currentDelegate();
    switch (state) {
    case ui::GestureState::Began:
        // The centre is taken before seekingBegan runs, because a delegate that calls time from
        // there would move the knob and shift the base of the whole drag.
        scrubStart_ = scrubber()->center();
        scrubbing_ = true;
        if (d && d->seekingBegan) d->seekingBegan();
        lastScrubberX_ = scrubStart_.x;
        break;
    case ui::GestureState::Changed:
        scrubbing_ = true;
        // The translation counts from the start of the drag, so it is added to the starting centre
        // and not to the last position: from 100, a translation of -30 gives 70.
        sendSeek(scrubStart_.x + translationX);
        break;
    case ui::GestureState::Ended:
    case ui::GestureState::Cancelled:
    // Cancelled and failed drags also report seekingEnded, so that a delegate which paused
    // something in seekingBegan is not left waiting. No further seek is sent at the end.
    case ui::GestureState::Failed:
        scrubbing_ = false;
        if (d && d->seekingEnded) d->seekingEnded();
        break;
    case ui::GestureState::Possible:
        break;
    }
}

// A tap sends no seekingBegan: a recognised one gives a seek and then seekingEnded, a cancelled or
// failed one gives seekingEnded alone. The delegate must accept that call without a beginning. x
// is in the track's coordinates, as progressRange_ is.
void OVLVideoControlView::trackTapped(ui::GestureState state, double x)
{
    if (state == ui::GestureState::Ended) sendSeek(x);
    if (state == ui::GestureState::Ended || state == ui::GestureState::Cancelled || state == ui::GestureState::Failed) {
        if (auto d = currentDelegate(); d && d->seekingEnded) d->seekingEnded();
        scrubbing_ = false;
    }
}

void OVLVideoControlView::volumePanned(ui::GestureState state, double translationY)
{
    // While the knob is dragged the bar stops following the system volume;
    // a drag that is cancelled gives it back as one that ends.
    if (state == ui::GestureState::Began) {
        // The track's drag keeps its start in the same field; there x is used, here y.
        scrubStart_ = volumeThumb()->center();
        followsSystemVolume_ = false;
        scrubbing_ = true;
    } else if (state != ui::GestureState::Changed) {
        followsSystemVolume_ = true;
        scrubbing_ = false;
    }
    const double y = scrubStart_.y + translationY;
    // A point beyond either end is ignored rather than clamped, so the volume keeps its last value
    // until the finger is back in range.
    if (y < volumeRange_.location || y > volumeRange_.location + volumeRange_.length) return;
    // The inverse of the knob placing in setVolume: with a range from 13 over 100, y 38 gives 1 -
    // 25 / 100 = 0.75.
    setVolume(static_cast<float>(1 - (y - volumeRange_.location) / volumeRange_.length));
    // volume_ is sent instead of the raw value, so the system gets the level after clamping and
    // snapping. setVolume must therefore run first.
    media::SystemVolume::shared().setLevel(volume_);
}

bool OVLVideoControlView::pointInside(ui::Point point, const ui::TouchEvent* event) const
{
    // The pop-up lies above the bar's own bounds, where touches would otherwise miss the bar and
    // never reach the knob. The area counts only while the pop-up is not hidden, so at other times
    // touches there go to whatever is behind. Its frame is in the bar's coordinates, like the
    // point.
    if (ui::View::pointInside(point, event)) return true;
    auto popup = viewVolume_.lock();
    return popup && !popup->isHidden() && popup->frame().contains(point);
}

}  // namespace OVL
