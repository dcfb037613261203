/*
 * Builds the player's control bar and runs its optional buttons and its volume pop-up. The
 * construction order matters: the views are created and wired first, and only then does the bar's
 * own setup look them up, rotate the volume slider and subscribe to notifications. Visibility
 * flags become width constants, and the layout handler turns the resulting widths into frames. The
 * pop-up is governed by one named delayed call on the main run loop, which showing, touching and
 * system volume changes restart and hiding cancels.
 */
#include "services/playback/player_controls.h"

#include <cmath>

#include "services/app/player_theme.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/external_output.h"
#include "platform/media/system_volume.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

constexpr const char* kHideVolumeSlider = "hideVolumeSliderUI";
constexpr double kButtonWidth = 50;
constexpr double kTimeLabelWidth = 52;
constexpr double kVolumePopUpHeight = 140;
constexpr double kRouteButtonInset = 15;

ui::ImageRef emptyImage() { return ui::Image::blank({1, 1}, 1); }

// The active picture serves both the pressed and the selected state, so a button that stays
// selected, like the volume button while its pop-up is open, keeps looking pressed.
std::shared_ptr<ui::Button> imageButton(const char* normal, const char* active)
{
    auto button = std::make_shared<ui::Button>();
    button->setImage(ui::Image::named(normal));
    button->setImage(ui::Image::named(active), ui::ControlStateHighlighted);
    button->setImage(ui::Image::named(active), ui::ControlStateSelected);
    return button;
}

std::shared_ptr<ui::View> divider()
{
    auto line = std::make_shared<ui::View>();
    line->setBackgroundColor(ui::Color::white(1, 0.25));
    return line;
}

}  // namespace

// The bar's interface file: the views, their pictures and the width
// constraints of the optional buttons.
struct OVLVideoPlaybackControlsInterfaceFile {
    // Needs a bar already owned by a shared pointer, because it calls shared_from_this. The bar's
    // own fields are weak: the view tree keeps the views alive, so the accessors return null once
    // a view has gone.
    static void build(OVLVideoPlaybackControlsView& bar)
    {
        auto host = std::make_shared<ui::View>();
        host->setBackgroundColor(ui::Color::white(0, 0.6));
        bar.addSubview(host);
        bar.playbackControlHostingView_ = host;

        auto play = imageButton("button_play", "button_play_active");
        // Selected shows the pause picture instead of the active play picture. The combined state
        // is set as well, so that pressing the button while it is selected still shows pause.
        play->setImage(ui::Image::named("button_pause"), ui::ControlStateSelected);
        play->setImage(ui::Image::named("button_pause"), ui::ControlStateSelected | ui::ControlStateHighlighted);
        auto slider = std::make_shared<OVLTransportSlider>();
        auto playhead = std::make_shared<ui::Label>();
        auto remaining = std::make_shared<ui::Label>();
        auto airplay = std::make_shared<OVLAirplayRouteView>();
        auto skipBack = imageButton("button_skipback", "button_skipback_active");
        auto skipBackDivider = divider();
        auto captions = imageButton("button_cc", "button_cc_active");
        auto captionsDivider = divider();
        auto volume = imageButton("button_audio", "button_audio_active");
        for (const auto& label : {playhead, remaining}) {
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setText("00:00");
        }
        for (const ui::ViewRef& view : std::vector<ui::ViewRef>{play, playhead, slider, remaining, airplay, skipBack,
                                                                skipBackDivider, captions, captionsDivider, volume})
            host->addSubview(view);

        // Every optional view starts collapsed at width 0; applyWidths later sets the real
        // constants. The host receives the constraint because the bar keeps only a weak reference
        // to it.
        auto width = [&host](const ui::ViewRef& view) {
            view->setClipsToBounds(true);  // a collapsed button shows nothing
            auto constraint = ui::LayoutConstraint::make(view, ui::LayoutAttribute::Width, 0);
            host->addConstraint(constraint);
            return constraint;
        };
        bar.airplayWidth_ = width(airplay);
        bar.skipBackWidth_ = width(skipBack);
        bar.skipBackDividerWidth_ = width(skipBackDivider);
        bar.ccWidth_ = width(captions);
        bar.ccDividerWidth_ = width(captionsDivider);
        // Left to right: play, elapsed, slider, remaining, then the buttons
        // at the widths their constraints give them.
        host->setLayoutHandler([play, playhead, slider, remaining, tail = std::vector<ui::ViewRef>{
                                                                       airplay, skipBack, skipBackDivider, captions,
                                                                       captionsDivider, volume}](ui::View& v) {
            const auto b = v.bounds();
            double right = b.width();
            // Walks the buttons from the right edge, so whatever they leave free goes to the
            // slider. With a 400 wide bar and only captions shown, volume starts at 337, the
            // divider at 336 and captions at 273. The remaining time then starts at 221, and the
            // slider runs from 102 with a width of 119.
            for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
                // The volume button is never hidden and has no width constraint, so it takes the
                // fixed width, while the others use the width of their current frame.
                const double w = it->get() == tail.back().get() ? OVLVideoPlaybackControlsView::kOptionalButtonWidth
                                                                : (*it)->frame().width();
                right -= w;
                // Dividers are told apart by width alone and are drawn 8 short of the top and
                // bottom, which makes them 28 high in a 44 high bar. Collapsed buttons match too,
                // but have no width to show.
                const bool line = w <= OVLVideoPlaybackControlsView::kDividerWidth;
                (*it)->setFrame(ui::Rect::make(right, line ? 8 : 0, w, line ? b.height() - 16 : b.height()));
            }
            play->setFrame(ui::Rect::make(0, 0, kButtonWidth, b.height()));
            playhead->setFrame(ui::Rect::make(kButtonWidth, 0, kTimeLabelWidth, b.height()));
            remaining->setFrame(ui::Rect::make(right - kTimeLabelWidth, 0, kTimeLabelWidth, b.height()));
            const double sliderLeft = kButtonWidth + kTimeLabelWidth;
            // Clamped at zero so that a bar too narrow for its buttons does not give the slider a
            // negative width.
            slider->setFrame(ui::Rect::make(sliderLeft, 0, std::max(0.0, right - kTimeLabelWidth - sliderLeft), b.height()));
        });

        auto popUp = std::make_shared<ui::View>();
        popUp->setBackgroundColor(ui::Color::white(0, 0.6));
        auto volumeSlider = std::make_shared<OVLVolumeView>();
        popUp->addSubview(volumeSlider);
        bar.addSubview(popUp);
        popUp->setLayoutHandler([volumeSlider](ui::View& v) {
            const auto b = v.bounds();
            // Width and height are swapped because awakeFromNib turns this slider by a quarter. In
            // a pop-up 63 wide and 140 high it gets bounds of 120 by 63, and on screen it stands
            // 120 high with 10 free above and below. Bounds and centre are set instead of the
            // frame, since a frame does not describe a rotated view's own size.
            volumeSlider->setBounds(ui::Rect::make(0, 0, b.height() - 20, b.width()));
            volumeSlider->setCenter({b.width() / 2, b.height() / 2});
        });
        bar.volumeSliderHostingView_ = popUp;

        std::weak_ptr<ui::View> weakHost = host, weakPopUp = popUp, weakVolume = volume;
        bar.setLayoutHandler([weakHost, weakPopUp, weakVolume](ui::View& v) {
            auto h = weakHost.lock();
            auto p = weakPopUp.lock();
            auto button = weakVolume.lock();
            if (!h || !p || !button) return;
            const auto b = v.bounds();
            h->setFrame(ui::Rect::make(0, b.height() - OVLVideoPlaybackControlsView::kBarHeight, b.width(),
                                       OVLVideoPlaybackControlsView::kBarHeight));
            // The host must be laid out before the volume button's frame is read, or the pop-up
            // would be placed from a stale position. In a bar view 200 high, the host starts at
            // 156 and the pop-up at 16, directly above the button.
            h->layoutIfNeeded();
            const auto buttonFrame = button->convertRectTo(button->bounds(), &v);
            p->setFrame(ui::Rect::make(buttonFrame.minX(), buttonFrame.minY() - kVolumePopUpHeight, buttonFrame.width(),
                                       kVolumePopUpHeight));
        });

        bar.playButton_ = play;
        bar.transportSlider_ = slider;
        bar.playheadTimeLabel_ = playhead;
        bar.remainingDurationLabel_ = remaining;
        bar.airplayButton_ = airplay;
        bar.skipBackButton_ = skipBack;
        bar.closedCaptioningButton_ = captions;
        bar.volumeButton_ = volume;
        bar.volumeView_ = volumeSlider;

        // Weak because the bar's view tree owns the button that stores this callback; a strong
        // reference would form a cycle and keep the bar alive.
        std::weak_ptr<OVLVideoPlaybackControlsView> weak =
            std::static_pointer_cast<OVLVideoPlaybackControlsView>(bar.shared_from_this());
        volume->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->volumeButtonTapped();
            },
            ui::ControlEventTouchUpInside);
        // The child views are set up by hand here, after they are wired. The bar's own
        // awakeFromNib is left to make, which runs it once all the fields are filled.
        slider->awakeFromNib();
        airplay->awakeFromNib();
        volumeSlider->awakeFromNib();
    }
};

void OVLTransportSlider::awakeFromNib()
{
    // A blank one-point picture stands in for the thumb, so that none is visible.
    setThumbImage(emptyImage());
    setMinimumTrackImage(ui::Image::named("slider_playerMinimumSliderImage"));
    if (auto track = ui::Image::named("slider_playerMaximumSliderImage")) setMaximumTrackImage(track->resizable({}));
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([this](ui::GestureRecognizer& recognizer) {
        transportSliderTapped(recognizer.locationIn(this).x);
    });
    addGestureRecognizer(tap);
}

// Maps the tap linearly onto the slider's range: on a slider 300 wide running from 0 to 600, a tap
// at 75 gives 150. A width of zero is turned away before the division.
void OVLTransportSlider::transportSliderTapped(double x)
{
    if (isHighlighted()) return;
    const double width = bounds().width();
    if (width <= 0) return;
    const double value = minimumValue() + x / width * (maximumValue() - minimumValue());
    ui::ViewAnimation::animate(0.2, [this, value] { setValue(value); });
    // Sent by hand so that listeners react to a tap as they do to a drag.
    sendActions(ui::ControlEventValueChanged);
}

void OVLAirplayRouteView::willMoveToSuperview(ui::View* superview)
{
    ui::Button::willMoveToSuperview(superview);
    setupUI();
}

void OVLAirplayRouteView::setupUI()
{
    setImage(ui::Image::named("button_airplay"));
    setImage(ui::Image::named("button_airplay_active"), ui::ControlStateSelected);
    setSelected(media::ExternalOutput::shared().routeName().has_value());
    sizeToFit();
}

// This is the same test that selects the active picture in setupUI. The bar uses it to decide
// whether the button gets any width.
bool OVLAirplayRouteView::areWirelessRoutesAvailable() const
{
    return media::ExternalOutput::shared().routeName().has_value();
}

ui::Rect OVLAirplayRouteView::routeButtonRectForBounds(const ui::Rect& bounds) const
{
    if (ui::Device::idiom() != ui::UserInterfaceIdiom::Phone) return bounds;
    // On phones the sides are trimmed, so a 63 wide button leaves a 33 wide route area; other
    // devices use the full bounds.
    return bounds.insetBy(kRouteButtonInset, 0);
}

void OVLVolumeView::awakeFromNib()
{
    setThumbImage(ui::Image::named("volume_handle"));
    setMaximumTrackImage(ui::Image::named("slider_playerMaximumVolumeSliderImage"));
    setMinimumTrackImage(ui::Image::named("slider_playerMinimumVolumeSliderImage"));
    // The slider starts from the current system level, and from then on each value change is
    // written straight back to the system.
    setValue(media::SystemVolume::shared().level());
    addTarget([](ui::Control& control) { media::SystemVolume::shared().setLevel(static_cast<ui::Slider&>(control).value()); },
              ui::ControlEventValueChanged);
}

// Hit testing doubles as the touch signal, so the handler runs before any value changes and may
// run again for the same touch. It must therefore tolerate repeated calls; the one the bar
// installs restarts the hide delay and then calls interactionBlock.
bool OVLVolumeView::pointInside(ui::Point point, const ui::TouchEvent* event) const
{
    if (!ui::Slider::pointInside(point, event)) return false;
    if (volumeChangeHandler) volumeChangeHandler();
    return true;
}

std::shared_ptr<OVLVideoPlaybackControlsView> OVLVideoPlaybackControlsView::make()
{
    auto bar = std::make_shared<OVLVideoPlaybackControlsView>();
    OVLVideoPlaybackControlsInterfaceFile::build(*bar);
    bar->awakeFromNib();
    return bar;
}

// Cancels by owner without naming a kind, so no delayed call stays registered for a destroyed bar.
OVLVideoPlaybackControlsView::~OVLVideoPlaybackControlsView() { foundation::RunLoop::main().cancelPerforms(this); }

void OVLVideoPlaybackControlsView::awakeFromNib()
{
    ui::View::awakeFromNib();
    auto volume = volumeView();
    volume->setTransform(ui::AffineTransform::rotation(-M_PI / 2));
    std::weak_ptr<OVLVideoPlaybackControlsView> weak =
        std::static_pointer_cast<OVLVideoPlaybackControlsView>(shared_from_this());
    // The slider belongs to the bar's view tree, so its handler holds the bar weakly to avoid a
    // cycle.
    volume->volumeChangeHandler = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->delayedHideVolumeSliderUI();
        if (self->interactionBlock) self->interactionBlock();
    };
    volumeSliderHostingView()->setAlpha(0);
    auto airplay = airplayButton();
    airplay->sizeToFit();
    // The flag is set directly instead of through the setter, which would start an animation. The
    // unanimated configureUIAnimated call at the end applies it.
    showAirplayButton_ = airplay->areWirelessRoutesAvailable();

    auto& center = foundation::NotificationCenter::defaultCenter();
    notices_.push_back(center.addObserver(kOVLWirelessRoutesAvailableDidChangeNotification, nullptr,
                                          [weak](const foundation::Notification&) {
                                              if (auto self = weak.lock())
                                                  self->handleWirelessRoutesAvailableDidChangeNotification();
                                          }));
    notices_.push_back(center.addObserver(media::kSystemVolumeDidChangeNotification, nullptr,
                                          [weak](const foundation::Notification&) {
                                              if (auto self = weak.lock()) self->handleSystemVolumeDidChangeNotification();
                                          }));

    const auto font = ovlPlaybackTimeLabelFont();
    if (font) {
        playheadTimeLabel()->setFont(*font);
        remainingDurationLabel()->setFont(*font);
    }
    playheadTimeLabel()->setTextColor(ovlVideoPlayheadTimeLabelTextColor());
    remainingDurationLabel()->setTextColor(ovlVideoDurationTimeLabelTextColor());

    // Unlike the weak view fields, this list holds the controls strongly. Until it is filled,
    // setControlsEnabled only records the flag.
    controlArray_ = {playButton(), transportSlider(), airplayButton(), volumeButton(), closedCaptioningButton(),
                     skipBackButton()};
    configureUIAnimated(false);
}

// Expects every constraint to be alive, since the locked pointers are used unchecked. Each divider
// follows the button to its left, so hiding captions also removes the line before the volume
// button.
void OVLVideoPlaybackControlsView::applyWidths()
{
    airplayWidth_.lock()->setConstant(showAirplayButton_ ? kOptionalButtonWidth : 0);
    ccWidth_.lock()->setConstant(showClosedCaptioningButton_ ? kOptionalButtonWidth : 0);
    ccDividerWidth_.lock()->setConstant(showClosedCaptioningButton_ ? kDividerWidth : 0);
    skipBackWidth_.lock()->setConstant(showSkipBackButton_ ? kOptionalButtonWidth : 0);
    skipBackDividerWidth_.lock()->setConstant(showSkipBackButton_ ? kDividerWidth : 0);
    // Laying out here moves the frames within the caller's animation block, so the buttons slide
    // instead of jumping on a later layout pass.
    playbackControlHostingView()->layoutIfNeeded();
}

void OVLVideoPlaybackControlsView::configureUIAnimated(bool animated)
{
    // Settles any layout already pending, so that the animation starts from the current frames and
    // covers only the width change.
    layoutIfNeeded();
    closedCaptioningButton()->setEnabled(showClosedCaptioningButton_);
    if (!animated) {
        applyWidths();
        return;
    }
    std::weak_ptr<OVLVideoPlaybackControlsView> weak =
        std::static_pointer_cast<OVLVideoPlaybackControlsView>(shared_from_this());
    ui::ViewAnimation::animate(kAnimationDuration, [weak] {
        if (auto self = weak.lock()) self->applyWidths();
    });
}

void OVLVideoPlaybackControlsView::setShowSkipBackButton(bool show)
{
    if (show == showSkipBackButton_) return;
    showSkipBackButton_ = show;
    configureUIAnimated(true);
}

void OVLVideoPlaybackControlsView::setShowClosedCaptioningButton(bool show)
{
    if (show == showClosedCaptioningButton_) return;
    showClosedCaptioningButton_ = show;
    configureUIAnimated(true);
}

void OVLVideoPlaybackControlsView::setShowAirplayButton(bool show)
{
    // Route notifications can repeat the same answer; an unchanged value returns here without
    // starting another animation.
    if (show == showAirplayButton_) return;
    showAirplayButton_ = show;
    configureUIAnimated(true);
}

void OVLVideoPlaybackControlsView::setControlsEnabled(bool enabled)
{
    controlsEnabled_ = enabled;
    for (const auto& control : controlArray_) {
        control->setEnabled(enabled);
        control->setUserInteractionEnabled(enabled);
    }
}

// Cancels the old hide call before arming a new one, so reopening always gets the full delay.
// Opened at 0 s and left alone, the pop-up closes at 4 s; a touch at 3 s moves that to 7 s.
void OVLVideoPlaybackControlsView::showVolumeSliderUI()
{
    auto& loop = foundation::RunLoop::main();
    loop.cancelPerforms(this, kHideVolumeSlider);
    auto popUp = volumeSliderHostingView();
    auto volume = volumeView();
    ui::ViewAnimation::animate(kAnimationDuration, [popUp, volume] {
        volume->setUserInteractionEnabled(true);
        popUp->setAlpha(1);
    });
    std::weak_ptr<OVLVideoPlaybackControlsView> weak =
        std::static_pointer_cast<OVLVideoPlaybackControlsView>(shared_from_this());
    loop.perform(shared_from_this(), kHideVolumeSlider, kVolumeSliderHideDelay, [weak] {
        if (auto self = weak.lock()) self->hideVolumeSliderUI();
    });
}

void OVLVideoPlaybackControlsView::hideVolumeSliderUI()
{
    // A tap may close the pop-up before the delay ends. The leftover call is removed so that it
    // cannot close a pop-up opened again soon after.
    foundation::RunLoop::main().cancelPerforms(this, kHideVolumeSlider);
    auto popUp = volumeSliderHostingView();
    auto volume = volumeView();
    auto button = volumeButton();
    ui::ViewAnimation::animate(kAnimationDuration, [popUp, volume, button] {
        volume->setUserInteractionEnabled(false);
        popUp->setAlpha(0);
        // Deselecting here covers the timed close as well. Otherwise the button would stay
        // selected, and the next tap would hide an already hidden pop-up instead of opening it.
        button->setSelected(false);
    });
}

void OVLVideoPlaybackControlsView::delayedHideVolumeSliderUI()
{
    auto& loop = foundation::RunLoop::main();
    loop.cancelPerforms(this, kHideVolumeSlider);
    std::weak_ptr<OVLVideoPlaybackControlsView> weak =
        std::static_pointer_cast<OVLVideoPlaybackControlsView>(shared_from_this());
    loop.perform(shared_from_this(), kHideVolumeSlider, kVolumeSliderHideDelay, [weak] {
        if (auto self = weak.lock()) self->hideVolumeSliderUI();
    });
}

void OVLVideoPlaybackControlsView::volumeButtonTapped()
{
    auto button = volumeButton();
    const bool wasSelected = button->isSelected();
    // The button's selected state is the only record of whether the pop-up is open, so its old
    // value is read before it is flipped.
    button->setSelected(!wasSelected);
    if (wasSelected) {
        hideVolumeSliderUI();
    } else {
        showVolumeSliderUI();
    }
}

void OVLVideoPlaybackControlsView::handleWirelessRoutesAvailableDidChangeNotification()
{
    setShowAirplayButton(airplayButton()->areWirelessRoutesAvailable());
}

// Keeps an open pop-up visible while the system volume is changing. If it is closed, the timer
// merely repeats the hide.
void OVLVideoPlaybackControlsView::handleSystemVolumeDidChangeNotification() { delayedHideVolumeSliderUI(); }

// Only the strip and the pop-up take touches; other points in the view are refused. The pop-up
// counts even where it rises above the view's own bounds, as it does when the view is just 44
// high.
bool OVLVideoPlaybackControlsView::pointInside(ui::Point point, const ui::TouchEvent*) const
{
    auto host = playbackControlHostingView();
    auto popUp = volumeSliderHostingView();
    return (host && host->frame().contains(point)) || (popUp && popUp->frame().contains(point));
}

}  // namespace ovl
