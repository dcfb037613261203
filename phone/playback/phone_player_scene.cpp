// The phone player's storyboard scene: its layout, outlets and connections.
#include "services/playback/cast_button.h"
#include "phone/playback/phone_player_scene.h"
#include "phone/playback/phone_player_screen.h"
#include "phone/shell/neighbour_screens.h"
#include "phone/shell/storyboard_iphone.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/media/system_volume.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/image.h"
#include "platform/ui/segue.h"

namespace ovl {

namespace {

// Looked up in the storyboard before the segue is added, so the information screen is optional.
constexpr const char* kOVLVideoInfoScene = "OVLVideoInfoViewController";
// The two unwind names serve both as segue identifiers and as action names.
// addOVLVideoPlayerSegues and connect must use the same strings, or the way back finds no handler.
constexpr const char* kOVLVideoInfoBackUnwind = "unwindOVLVideoInfoViewController_back";
constexpr const char* kOVLVideoInfoSelectedVideoUnwind = "unwindOVLVideoInfoViewController_selectedVideo";



constexpr double kButtonSide = 44;
constexpr double kMargin = 8;
constexpr const char* kSwipeTitle = "SWIPE FOR MORE VIDEOS";
constexpr const char* kSwipeInstructions = "Swipe left for the next video in the list, right for the one before.";

// The second picture appears while the button is pressed. A selected look is not set here; the
// favorite button adds its own.
std::shared_ptr<ui::Button> pictureButton(const char* normal, const char* active)
{
    auto button = std::make_shared<ui::Button>();
    button->setImage(ui::Image::named(normal));
    button->setImage(ui::Image::named(active), ui::ControlStateHighlighted);
    return button;
}

}  // namespace

// Creates the player's views and then wires them. build runs from loadView and fills the screen's
// fields; connect runs from viewDidLoad and reads those fields, so it cannot come first.
struct OVLVideoPlayerScene {
    static void build(OVLVideoPlayerViewController& screen, const ui::ViewRef& root)
    {
        const auto bounds = root->bounds();
        const unsigned fill = ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight;

        auto container = std::make_shared<ui::View>();
        container->setFrame(bounds);
        container->setAutoresizingMask(fill);
        // Starts transparent and goes in at index 0, behind the root's other subviews, so the
        // close button added later stays above an interstitial.
        container->setAlpha(0);
        root->insertSubview(container, 0);
        screen.interstitialContainer_ = container;

        auto close = pictureButton("button_close", "button_close_active");
        close->setFrame(ui::Rect::make(kMargin, kMargin, kButtonSide, kButtonSide));
        auto favorite = pictureButton("button_favorite", "button_favorite_active");
        // Selected and pressed share one picture. The selected state follows the video's favorite
        // flag, set by reloadData and by the observer in beginVideo.
        favorite->setImage(ui::Image::named("button_favorite_active"), ui::ControlStateSelected);
        auto share = pictureButton("button_share", "button_share_active");
        auto info = pictureButton("button_info", "button_info_active");
        auto cast = std::make_shared<OVLCastButton>(ui::Rect::make(0, 0, kButtonSide, kButtonSide));
        cast->setTintColor(ovlVideoCastButtonColor());
        // The row is laid out from the right edge inwards, subtracting before placing. With a
        // width of 568, right starts at 560 and the buttons land at x 516, 472, 428 and 384, so
        // the order of the list is the order from the right.
        double right = bounds.width() - kMargin;
        for (const ui::ViewRef& button : std::vector<ui::ViewRef>{favorite, share, info, cast}) {
            right -= kButtonSide;
            button->setFrame(ui::Rect::make(right, kMargin, kButtonSide, kButtonSide));
            // A flexible left margin keeps the button at its distance from the right edge when the
            // width changes.
            button->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
        }
        for (const ui::ViewRef& button : std::vector<ui::ViewRef>{close, favorite, share, info, cast})
            root->addSubview(button);
        screen.closeButton_ = close;
        screen.favoriteButton_ = favorite;
        screen.shareButton_ = share;
        screen.infoButton_ = info;
        // Held weakly: the root view keeps the cast button alive, so users of the field must lock
        // it and allow for null.
        screen.castButtonView_ = cast;

        auto overlay = std::make_shared<ui::View>();
        overlay->setFrame(bounds);
        overlay->setAutoresizingMask(fill);
        // Hidden until the swipe hint is offered. displayVideoLoadingIndicatorIfNecessary checks
        // this flag and the alpha to see whether the overlay is in view.
        overlay->setHidden(true);
        auto background = std::make_shared<ui::View>();
        background->setFrame(overlay->bounds());
        background->setAutoresizingMask(fill);
        // Black at 65 per cent, so the picture still shows through behind the hint.
        background->setBackgroundColor(ui::Color::white(0, 0.65));
        overlay->addSubview(background);
        auto left = std::make_shared<ui::ImageView>(ui::Image::named("swipe_arrow_left"));
        auto rightArrow = std::make_shared<ui::ImageView>(ui::Image::named("swipe_arrow_right"));
        // Half of the 64 height is taken off the middle to centre the arrow: on a height of 320 it
        // starts at y 128.
        left->setFrame(ui::Rect::make(24, bounds.height() / 2 - 32, 40, 64));
        // Starting 64 from the right with a width of 40 leaves the same margin of 24 as the left
        // arrow: on a width of 568 it spans 504 to 544.
        rightArrow->setFrame(ui::Rect::make(bounds.width() - 64, bounds.height() / 2 - 32, 40, 64));
        rightArrow->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
        overlay->addSubview(left);
        overlay->addSubview(rightArrow);
        auto instructions = std::make_shared<ui::View>();
        // The 90 on each side clears the arrows, which reach 64 inwards. A width of 568 leaves 388
        // for the text.
        instructions->setFrame(ui::Rect::make(90, bounds.height() / 2 - 50, bounds.width() - 180, 100));
        instructions->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        auto title = std::make_shared<ui::Label>();
        title->setText(kSwipeTitle);
        title->setFrame(ui::Rect::make(0, 0, instructions->bounds().width(), 36));
        auto text = std::make_shared<ui::Label>();
        text->setText(kSwipeInstructions);
        // Zero means no limit on lines, so the sentence wraps on narrow screens within its height
        // of 56.
        text->setNumberOfLines(0);
        text->setFrame(ui::Rect::make(0, 40, instructions->bounds().width(), 56));
        for (const auto& label : {title, text}) {
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setTextColor(ui::Color::whiteColor());
            label->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
            instructions->addSubview(label);
        }
        overlay->addSubview(instructions);
        // Added last, so that the overlay lies above the buttons and its tap recognizer receives
        // touches over them while it is shown.
        root->addSubview(overlay);
        screen.swipeOverlay_ = overlay;
        screen.swipeBackground_ = background;
        screen.swipeInstructions_ = instructions;
        screen.leftArrow_ = left;
        screen.rightArrow_ = rightArrow;
        screen.swipeTitle_ = title;
        screen.swipeText_ = text;
    }

    // The handlers hold the screen weakly. The screen owns the views and recognizers that own
    // these handlers, so a strong reference would form a cycle and the screen would not be
    // released.
    static void connect(OVLVideoPlayerViewController& screen)
    {
        auto weak = screen.weakPlayer();
        // Turns a member function without arguments into a control handler that does nothing once
        // the screen is gone.
        auto tapped = [weak](void (OVLVideoPlayerViewController::*action)()) {
            return [weak, action](ui::Control&) {
                if (auto self = weak.lock()) ((*self).*action)();
            };
        };
        screen.closeButton()->addTarget(
            [weak](ui::Control&) {
                auto self = weak.lock();
                if (!self) return;
                // Tracking comes before the close, because closeVideoPlayerViewController unloads
                // the engine's data and the watched time is read from the current item. The close
                // also needs the button as its sender, which the tapped helper cannot pass.
                self->closeButtonTapped();
                self->closeVideoPlayerViewController(self->closeButton());
            },
            ui::ControlEventTouchUpInside);
        screen.favoriteButton()->addTarget(tapped(&OVLVideoPlayerViewController::favoriteButtonTapped),
                                           ui::ControlEventTouchUpInside);
        screen.shareButton()->addTarget(tapped(&OVLVideoPlayerViewController::shareButtonTapped),
                                        ui::ControlEventTouchUpInside);
        screen.infoButton()->addTarget(tapped(&OVLVideoPlayerViewController::infoButtonTapped),
                                       ui::ControlEventTouchUpInside);
        // Locked without a null check: build has put the button into the root view, which keeps it
        // alive.
        auto cast = screen.castButtonView_.lock();
        cast->addTarget(tapped(&OVLVideoPlayerViewController::castButtonTapped), ui::ControlEventTouchUpInside);
        screen.setCastButton(cast);
        cast->setTintColor(ovlVideoCastButtonColor());

        // The theme may have no such font; the label then keeps its default.
        if (auto font = ovlVideoPlayerSwipeOverlayTitleFont()) screen.swipeOverlayTitleLabel()->setFont(*font);
        if (auto font = ovlVideoPlayerSwipeOverlayInstructionsFont())
            screen.swipeOverlayInstructionsLabel()->setFont(*font);
        auto overlayTap = std::make_shared<ui::TapGestureRecognizer>();
        overlayTap->addTarget([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->swipeOverlayViewTapped();
        });
        screen.swipeOverlayView()->addGestureRecognizer(overlayTap);
        // Kept in a field because beginVideo and dismissInterstitialAnimated switch the recognizer
        // back on.
        screen.panGestureRecognizer_ = std::make_shared<ui::PanGestureRecognizer>();
        screen.panGestureRecognizer_->addTarget([weak](ui::GestureRecognizer& recognizer) {
            auto self = weak.lock();
            if (!self) return;
            // The cast holds because this handler is attached to the pan recognizer alone.
            auto& pan = static_cast<ui::PanGestureRecognizer&>(recognizer);
            // Translation, velocity and location are all measured in the root view, so handlePan
            // gets values in one coordinate system.
            const auto* root = self->view().get();
            self->handlePan(pan.state(), pan.translationIn(root), pan.velocityIn(root), pan.locationIn(root));
        });
        screen.view()->addGestureRecognizer(screen.panGestureRecognizer_);
        // The information screen covers the player: the picture stops unless it plays elsewhere.
        screen.showOVLVideoInfoViewController = [weak](ui::StoryboardSegue& segue, const ui::ViewController::Sender&) {
            auto self = weak.lock();
            if (!self) return;
            // A destination of another type gets no video, but the steps below still apply to it.
            if (auto* info = dynamic_cast<OVLVideoInfoScreen*>(segue.destinationViewController().get()))
                info->setCurrentVideoModel(self->videoModel(), self->videoCollection());
            if (self->isExternalPlaybackActive()) return;
            // Detaching the player from its view comes with the pause. With external playback the
            // function has already returned, and the video goes on elsewhere.
            if (auto view = self->videoPlayerView()) view->setPlayer(nullptr);
            self->pause();
        };
        // The information screen's way back, with or without an Up Next video chosen.
        screen.addUnwindAction(kOVLVideoInfoBackUnwind, [weak](ui::StoryboardSegue&) {
            if (auto self = weak.lock()) self->unwindFromVideoInfoBack();
        });
        screen.addUnwindAction(kOVLVideoInfoSelectedVideoUnwind, [weak](ui::StoryboardSegue& segue) {
            auto self = weak.lock();
            // In an unwind the information screen is the source, not the destination, since it is
            // the one being left.
            auto* info = dynamic_cast<OVLVideoInfoScreen*>(segue.sourceViewController().get());
            if (!self || !info) return;
            // Leaving through the selected-video exit without a choice is treated like the plain
            // way back.
            if (auto video = info->newlySelectedVideoModel())
                self->unwindFromVideoInfoSelectedVideo(video);
            else
                self->unwindFromVideoInfoBack();
        });
    }
};

void OVLVideoPlayerViewController::loadView()
{
    // The base class has to create the view first, because build takes its bounds.
    OVLBaseVideoPlayerViewController::loadView();
    OVLVideoPlayerScene::build(*this, view());
}

// The base class loads first, then the delegates and handlers are attached. The two delegate
// objects are kept in fields, so they live as long as the screen does.
void OVLVideoPlayerViewController::viewDidLoad()
{
    OVLBaseVideoPlayerViewController::viewDidLoad();
    playerDelegate_ = std::make_shared<OVLVideoPlayerViewControllerDelegate>();
    auto weak = weakPlayer();
    playerDelegate_->playbackBufferEmpty = [weak](OVLBaseVideoPlayerViewController&) {
        auto self = weak.lock();
        // With 3 seconds or less to go, an empty buffer shows no indicator: at 598 of 600 the rest
        // is 2. An undefined duration makes the comparison false and shows none either.
        if (self && self->duration() - self->currentPlaybackTime() > 3) self->displayVideoLoadingIndicatorIfNecessary();
    };
    playerDelegate_->playbackLikelyToKeepUp = [weak](OVLBaseVideoPlayerViewController&) {
        if (auto self = weak.lock()) self->dismissVideoLoadingIndicator();
    };
    playerDelegate_->didFailWithError = [weak](OVLBaseVideoPlayerViewController&, const foundation::Error& error,
                                               const std::string& origin) {
        if (auto self = weak.lock()) self->videoModelDidFailWithError(self->videoModel(), error, origin);
    };
    playerDelegate_->shouldEnableSkipBack = [weak](OVLBaseVideoPlayerViewController&, bool enable) {
        auto self = weak.lock();
        // A vanished screen and missing controls both end up as null here, so one test covers the
        // two.
        if (auto controls = self ? self->videoPlaybackControlsView() : nullptr) controls->skipBackButton()->setEnabled(enable);
    };
    playerDelegate_->skipBack = [weak](OVLBaseVideoPlayerViewController&) {
        if (auto self = weak.lock()) self->trackAction("Video Jumpback", self->videoModel(), "Video Jumpback");
    };
    delegate = playerDelegate_;
    OVLVideoPlayerScene::connect(*this);
    observeSubclassNotifications();

    castDelegate_ = std::make_shared<OVLCastDeviceControllerDelegate>();
    castDelegate_->didConnectToDevice = [weak](OVLCastDeviceController&, const sdk::CastDeviceRef&) {
        if (auto self = weak.lock()) self->castDeviceControllerDidConnect();
    };
    castDelegate_->didDisconnect = [weak](OVLCastDeviceController&) {
        if (auto self = weak.lock()) self->castDeviceControllerDidDisconnect();
    };
    // The last number of the callback is not used by this screen.
    castDelegate_->didUpdatePlayerState = [weak](OVLCastDeviceController&, int state, double position, double length,
                                                 double) {
        if (auto self = weak.lock()) self->castDeviceControllerDidUpdatePlayerState(state, position, length);
    };
    castDelegate_->didFinishPlayback = [weak](OVLCastDeviceController&) {
        if (auto self = weak.lock()) self->castDeviceControllerDidFinishPlayback();
    };
    castDeviceController()->setDelegate(castDelegate_);
}

void OVLVideoPlayerViewController::observeSubclassNotifications()
{
    auto weak = weakPlayer();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The tokens are collected in subclassNotices_, which viewDidDisappear empties once the player
    // has been dismissed.
    subclassNotices_.push_back(center.addObserver(media::kSystemVolumeDidChangeNotification, nullptr,
                                                  [weak](const foundation::Notification& notice) {
                                                      auto self = weak.lock();
                                                      auto it = notice.userInfo.find(media::kSystemVolumeNotificationParameter);
                                                      // A notice without the volume value is ignored
                                                      // instead of being read as zero.
                                                      if (self && it != notice.userInfo.end())
                                                          self->handleSystemVolumeDidChange(it->second.asDouble());
                                                  }));
    subclassNotices_.push_back(center.addObserver(OVLVideoPlayerPlaybackStateDidChangeNotification, nullptr,
                                                  [weak](const foundation::Notification&) {
                                                      auto self = weak.lock();
                                                      // State changes before the item is ready have no
                                                      // meaningful offset and are not reported.
                                                      if (!self || !self->isPreparedToPlay()) return;
                                                      auto video = self->videoModel();
                                                      const std::string name =
                                                          video ? video->mediaTrackingIdentifier() : std::string();
                                                      const double offset = self->currentPlaybackTime();
                                                      // A positive rate counts as playing whatever its
                                                      // speed; a pause has rate 0 and is reported as a
                                                      // stop.
                                                      if (self->player() && self->player()->rate() > 0) {
                                                          sdk::Analytics::trackMediaPlay(name, offset);
                                                      } else {
                                                          sdk::Analytics::trackMediaStop(name, offset);
                                                      }
                                                  }));
}

// Gathers the buttons beside the playback controls. Missing ones are left out, such as a cast
// button whose weak reference has expired, so callers get no null entries.
std::vector<ui::ViewRef> OVLVideoPlayerViewController::auxillaryViews() const
{
    std::vector<ui::ViewRef> views;
    for (const ui::ViewRef& view :
         std::vector<ui::ViewRef>{infoButton(), shareButton(), favoriteButton(), closeButton(), castButtonView_.lock()})
        if (view) views.push_back(view);
    return views;
}

void addOVLVideoPlayerSegues(ui::Storyboard& board)
{
    // The scene factory calls this whenever it runs, so existing segues are looked up first and
    // not added twice.
    if (!board.segue(kOVLVideoPlayerSceneIdentifier, kOVLCloseVideoPlayerSegue))
        board.addUnwindSegue(kOVLVideoPlayerSceneIdentifier, kOVLCloseVideoPlayerSegue, kOVLCloseVideoPlayerSegue);
    // The information screen, when the storyboard has one.
    if (!board.hasScene(kOVLVideoInfoScene) || board.segue(kOVLVideoPlayerSceneIdentifier, kOVLShowVideoInfoSegue)) return;
    board.addModalSegue(kOVLVideoPlayerSceneIdentifier, kOVLShowVideoInfoSegue, kOVLVideoInfoScene);
    // The unwind segues belong to the information scene, because it is the one they leave.
    for (const char* unwind : {kOVLVideoInfoBackUnwind, kOVLVideoInfoSelectedVideoUnwind})
        board.addUnwindSegue(kOVLVideoInfoScene, unwind, unwind);
}

void registerOVLVideoPlayerScene()
{
    // The segues go into the board before the controller is created, so a player from this factory
    // finds its close segue in place.
    registerOVLStoryboardIPhoneScene(kOVLVideoPlayerSceneIdentifier, [](ui::Storyboard& board) -> ui::ViewControllerRef {
        addOVLVideoPlayerSegues(board);
        return std::make_shared<OVLVideoPlayerViewController>();
    });
}

}  // namespace ovl
