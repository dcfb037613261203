/*
 * Runs the full-screen player from building its views to handing control back to the caller.
 * loadView creates the layers and viewDidLoad fills them and creates the embedded player, but the
 * engine is given the lineup only at the first viewDidAppear. Leaving by the back or home button
 * goes through closeUpShop, which tears down once, and then calls the matching exit. Callbacks
 * hold the controller weakly, and delayed calls share one key so that they can be cancelled
 * together.
 */
#include "tablet/player/movie_controller.h"

#include "platform/foundation/application_state.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "tablet/player/lineup_navigation.h"
#include "tablet/player/screen_layout.h"

namespace OVL {

namespace {

constexpr double kCanvasWidth = 1024;
constexpr double kCanvasHeight = 768;

}  // namespace

// A null engine selects the shared playback manager. The start position is only stored here;
// viewDidAppear hands it to the engine.
OVLMovieController::OVLMovieController(std::vector<Data::PlaylistGroup> groups, std::string playlistName,
                                       std::string cameFrom, bool wasShowPage, LineupIndex start,
                                       std::shared_ptr<ovl::OVLVideoPlaybackManager> engine)
    : lineup_(std::move(groups)),
      playlistName_(std::move(playlistName)),
      backToName_(std::move(cameFrom)),
      wasFromShowpage_(wasShowPage),
      nextVideoIndex_(start),
      engine_(engine ? std::move(engine) : ovl::OVLVideoPlaybackManager::sharedVideoPlaybackManager())
{
    engine_->setCollectionTitle(playlistName_);
}

OVLMovieController::~OVLMovieController() { cancelDelayedCalls(); }

std::weak_ptr<OVLMovieController> OVLMovieController::weakSelf()
{
    // The base class supplies the weak pointer, so it is locked and cast to this type. It is empty
    // unless a shared pointer owns the controller, and callbacks made from an empty one do
    // nothing, so that ownership must exist before the view loads.
    return std::static_pointer_cast<OVLMovieController>(weak_from_this().lock());
}

void OVLMovieController::performLater(double delay, void (OVLMovieController::*action)())
{
    auto weak = weakSelf();
    // performTarget_ is the key under which cancelDelayedCalls finds these calls again. The action
    // is skipped if the controller has gone by the time the delay ends.
    foundation::RunLoop::main().perform(performTarget_, "movie", delay, [weak, action] {
        if (auto self = weak.lock()) ((*self).*action)();
    });
}

void OVLMovieController::cancelDelayedCalls() { foundation::RunLoop::main().cancelPerforms(performTarget_.get()); }

void OVLMovieController::loadView()
{
    auto root = ui::View::make<ui::View>(ui::Rect::make(0, 0, kCanvasWidth, kCanvasHeight));
    root->setBackgroundColor(ui::Color::black());
    // A transparent layer above the black root takes the player and the back button. The home
    // button and the interstitial container are added to the root instead, so changes to this
    // layer leave them alone.
    holdAll_ = ui::View::make<ui::View>(ui::Rect::make(0, 0, kCanvasWidth, kCanvasHeight));
    holdAll_->setBackgroundColor(ui::Color::clear());
    root->addSubview(holdAll_);
    setView(root);
    observeApplicationActivity();
    observeInfoPopup();
}

// Registered before the embedded player's own observers, which pause it on
// resigning: whether it was playing is read first.
void OVLMovieController::observeApplicationActivity()
{
    auto weak = weakSelf();
    auto& center = foundation::NotificationCenter::defaultCenter();
    notices_.push_back(center.addObserver(foundation::UIApplicationWillResignActiveNotification, nullptr,
                                          [weak](const foundation::Notification&) {
                                              auto self = weak.lock();
                                              // The flag is only ever set here, not cleared: a
                                              // player that was paused on resigning leaves it as
                                              // it was.
                                              if (self && self->moviePlayer_ && self->moviePlayer_->isPlaying())
                                                  self->playAfterBackground_ = true;
                                          }));
    notices_.push_back(center.addObserver(foundation::UIApplicationDidBecomeActiveNotification, nullptr,
                                          [weak](const foundation::Notification&) {
                                              auto self = weak.lock();
                                              if (!self || !self->moviePlayer_ || !self->playAfterBackground_) return;
                                              // A player whose view is in no window is not
                                              // resumed, and the flag stays set, so a later
                                              // activation can still resume it.
                                              if (!self->moviePlayer_->view()->window()) return;
                                              self->moviePlayer_->setCurrentPlaybackRate(1);
                                              self->playAfterBackground_ = false;
                                          }));
}

void OVLMovieController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    addControlBar();
    addLineupDrawer();
    addDetailStrip();
    addShareBar();
    addSwipePrompt();
    addBackButton();
    addFavouritesHint();
    addCastButton();
    addSwipeArrows();
    addHomeButton();
    // Just a starting value: the position asked for waits in nextVideoIndex_ until startLineup
    // uses it.
    currentVideoIndex_ = {0, 0};
    createMoviePlayer();
    addChromeGestures();
    connectControlBar();
    configureInterface(ScreenMode::Basic, false);
    setMovieState(1);
    auto container = ui::View::make<ui::View>(view()->frame());
    view()->addSubview(container);
    // Behind holdAll_, whose background is clear, the container can show through wherever that
    // layer's subviews leave room.
    view()->sendSubviewToBack(container.get());
    interstitialContainer_ = container;
}

void OVLMovieController::addBackButton()
{
    auto button = ui::View::make<ui::Button>(ui::Rect::make(25, 719, 400, 30), ui::ButtonType::Custom);
    button->setTitle(foundation::uppercased(backToName_));
    // The arrow at the left edge, the title 5 points right of it.
    button->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    button->titleEdgeInsets.left = 5;
    button->setTitleColor(ui::Color::rgba(253 / 255.0, 183 / 255.0, 21 / 255.0, 1));
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlStateHighlighted);
    // If the font can't be found, the button keeps the one it has.
    if (auto font = ui::Font::named("Gotham-Medium", 15)) button->titleLabel()->setFont(*font);
    button->setImage(ui::Image::named("1_Global/back-arrow-blue"));
    button->setImage(ui::Image::named("1_Global/back-arrow"), ui::ControlStateHighlighted);
    auto weak = weakSelf();
    button->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->backButtonPressed();
        },
        ui::ControlEventTouchUpInside);
    holdAll_->addSubview(button);
    backButton_ = button;
}

void OVLMovieController::addHomeButton()
{
    auto logo = ui::Image::named("1_Global/orvandelyte-logo");
    // Without the logo the button has no area. With a logo of 100 by 40 its frame starts at 908,
    // 712, which keeps 16 points free to the right and below.
    const ui::Size size = logo ? logo->size() : ui::Size{0, 0};
    auto button = ui::View::make<ui::Button>(
        ui::Rect::make(kCanvasWidth - size.width - 16, kCanvasHeight - size.height - 16, size.width, size.height),
        ui::ButtonType::Custom);
    button->setImage(logo);
    button->setImage(ui::Image::named("1_Global/orvandelyte-logo-glow"), ui::ControlStateHighlighted);
    auto weak = weakSelf();
    button->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->homeButtonPressed();
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(button);
    homeButton_ = button;
}

ui::Size OVLMovieController::naturalSize() const
{
    // Call this only while a player exists; the pointer is not tested, and destroyMoviePlayer
    // clears it.
    const media::PixelSize size = moviePlayer_->naturalSize();
    return {double(size.width), double(size.height)};
}

void OVLMovieController::createMoviePlayer()
{
    moviePlayer_ = std::make_shared<ovl::OVLBaseVideoPlayerViewController>(engine_);
    // The controller owns the delegate made below, so a strong capture in its handler would form a
    // cycle and keep both alive.
    auto weak = weakSelf();
    playerDelegate_ = std::make_shared<ovl::OVLVideoPlayerViewControllerDelegate>();
    playerDelegate_->didFailWithError = [weak](ovl::OVLBaseVideoPlayerViewController&, const foundation::Error& error,
                                               const std::string&) {
        if (auto self = weak.lock()) self->playerFailed(error);
    };
    moviePlayer_->delegate = playerDelegate_;
    makeEngineCallbacks();
    observeLoadingAndSkipBack();
    addPictureInPictureCallbacks();
    moviePlayer_->forwardDelegate = engineDelegate_;
    moviePlayer_->forwardDatasource = engineDatasource_;
    moviePlayer_->view()->setClipsToBounds(true);
    // The starting height leaves the lowest 200 of the 768 points free.
    moviePlayer_->view()->setFrame(ui::Rect::make(0, 0, kCanvasWidth, 568));
    addChildViewController(moviePlayer_);
    // Index 0 puts the video beneath the controls that viewDidLoad has already added to this
    // layer. Adding the child before its view and reporting the move afterwards is the usual
    // containment order; destroyMoviePlayer undoes it in reverse.
    holdAll_->insertSubview(moviePlayer_->view(), 0);
    moviePlayer_->didMoveToParentViewController(this);
    setupPictureInPicture();
    observeExternalPlayback();
    observePlaybackState();
}

void OVLMovieController::destroyMoviePlayer()
{
    // Both viewWillDisappear and closeUpShop come here, so a second call must find nothing to do.
    if (!moviePlayer_) return;
    // This local owner keeps the player alive to the end of the function, even if one of the calls
    // below leads to the member being cleared.
    auto player = moviePlayer_;
    player->dismissVideoLoadingIndicator();
    // While picture in picture is active, the delegate, the playback rate and the engine's queued
    // data are left alone, so this teardown does not stop the video. The view and the controller
    // link are removed in either case.
    if (!player->isPictureInPictureActive()) {
        player->delegate.reset();
        player->setCurrentPlaybackRate(0);
        engine_->setVideoPlayerView(nullptr);
        engine_->unloadEnqueuedData();
    }
    leaveGLView();
    player->willMoveToParentViewController(nullptr);
    player->view()->removeFromSuperview();
    player->removeFromParentViewController();
    moviePlayer_.reset();
}

void OVLMovieController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    if (closed_) return;
    showVideoOnGLView();
    // The lineup starts once per controller. Later appearances get no further than
    // showVideoOnGLView, so they neither restart playback nor send another page view or install
    // the observers again.
    if (startRequested_) return;
    startRequested_ = true;
    startLineup(*engine_, lineup_, nextVideoIndex_);
    observePictureInPicture();
    observeCastStatus();
    sendPageView();
    installPlayerBlocks();
}

void OVLMovieController::viewWillDisappear(bool animated)
{
    // Disappearing releases the player and the delayed calls but does not mark the controller
    // closed, so closeUpShop can still do its full work afterwards.
    ui::ViewController::viewWillDisappear(animated);
    unobserveCastStatus();
    destroyMoviePlayer();
    cancelDelayedCalls();
}

void OVLMovieController::closeUpShop()
{
    if (closed_) return;
    // Set before any teardown, so that a step which leads back here, such as dismissing the
    // failure alert, returns at once.
    closed_ = true;
    foundation::log(foundation::LogLevel::Info, "Movie Player close up shop");
    // Completion is handled while the player still exists; destroyMoviePlayer comes further down.
    handleVideoCompletion();
    backToName_.clear();
    removeInterstitial();
    removeLineupDrawerAndDetails();
    shareDelegate_.reset();
    if (failureAlert_) {
        // An alert that is already going away is not dismissed a second time.
        if (failureAlert_->isVisible()) failureAlert_->dismissWithClickedButtonIndex(-1, false);
        // The alert's own dismissal may be what closes the player: it is let go once that has returned.
        foundation::MainQueue::async([alert = std::move(failureAlert_)] {});
    }
    if (auto bar = videoControls()) bar->delegate.reset();
    unobserveCastStatus();
    destroyMoviePlayer();
    cancelDelayedCalls();
    notices_.clear();
}

void OVLMovieController::goBack()
{
    // Teardown finishes before the caller is told. A repeated call skips the teardown but still
    // invokes the exit, which may be unset.
    closeUpShop();
    if (exits_.back) exits_.back();
}

void OVLMovieController::backButtonPressed()
{
    // Reported where the viewer left, before the unloaded engine moves the player.
    handleVideoCompletion();
    // Active picture in picture still needs the queued data, so it is unloaded only without a
    // player or without that mode.
    if (!moviePlayer_ || !moviePlayer_->isPictureInPictureActive()) engine_->unloadEnqueuedData();
    goBack();
}

void OVLMovieController::homeButtonPressed()
{
    // Unlike the back button, nothing is unloaded beforehand: destroyMoviePlayer does that during
    // closeUpShop, unless picture in picture is active.
    closeUpShop();
    if (exits_.home) exits_.home();
}

}  // namespace OVL
