/*
 * Lays an OVLMovieController over the host's root view and takes it off again. The object
 * presence_ gates both directions: play must get past beginOpening, and an exit past beginClosing,
 * before either touches the screen. In between, controller_ holds the screen, and each animation's
 * completion compares it with its own weak pointer to see whether it still applies. Animated exits
 * and close both finish in takeDown, so the steps that play used to attach the screen are undone
 * in one place.
 */
#include "tablet/player/video_player.h"

#include <cstdio>
#include <utility>

#include "lmcode/source/platform.h"
#include "lmcode/source/window.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/window.h"
#include "tablet/core/main_view.h"
#include "tablet/data/globals.h"

namespace OVL {

namespace {

VideoPlayer::Host applicationHost()
{
    VideoPlayer::Host host;
    // Looked up at each play rather than once here, so a player can be built before the window
    // exists; a null result makes play return without effect.
    host.rootController = []() -> std::shared_ptr<ui::ViewController> {
        lm::Window* window = lm::applicationWindow();
        auto* handle = window != nullptr ? static_cast<ui::Window*>(window->getWindowHandle()) : nullptr;
        return handle != nullptr ? handle->rootViewController() : nullptr;
    };
    host.tellMainView = [](const std::string& message, const lm::Dictionary& dictionary) {
        if (MainView* main = MainView::instance()) main->messageHandler(message, dictionary, nullptr);
    };
    return host;
}

}  // namespace

VideoPlayer::VideoPlayer() : VideoPlayer(applicationHost()) {}

VideoPlayer::VideoPlayer(Host host) : host_(std::move(host)) {}

VideoPlayer::~VideoPlayer() { close(); }

void VideoPlayer::play(const std::vector<Data::PlaylistGroup>& groups, const std::string& playlistName,
                       const std::string& fromScene, int startGroup, int startVideo)
{
    auto root = host_.rootController ? host_.rootController() : nullptr;
    // The root is tested before beginOpening, so a missing window can't start an opening that no
    // animation would ever end.
    if (!root || !presence_.beginOpening()) return;
    std::printf("creating video player\n");
    auto controller = std::make_shared<OVLMovieController>(groups, playlistName, fromScene, false,
                                                           LineupIndex{startGroup, startVideo}, host_.engine);
    // The lambdas hold a raw this, so each checks the lifetime token first and does nothing once
    // the player is gone.
    controller->setExits({[this, alive = lifetime_.weak()] {
                              if (!alive.expired()) goBack();
                          },
                          [this, alive = lifetime_.weak()] {
                              if (!alive.expired()) goHome();
                          }});
    controller_ = controller;
    root->addChildViewController(controller);
    controller->beginAppearanceTransition(true, true);
    root->view()->addSubview(controller->view());
    // Start values are set before animate, whose block sets the end values: scale 1.35 to 1 on
    // holdAll, alpha 0 to 1 on the whole view.
    controller->holdAll()->setTransform(ui::AffineTransform::scale(kZoom, kZoom));
    controller->view()->setAlpha(0);
    controller->didMoveToParentViewController(root.get());
    controller->endAppearanceTransition();
    std::weak_ptr<OVLMovieController> shown = controller;
    ui::ViewAnimation::animate(
        kAnimation,
        [shown] {
            if (auto opened = shown.lock()) {
                opened->holdAll()->setTransform(ui::AffineTransform::identity());
                opened->view()->setAlpha(1);
            }
        },
        [this, alive = lifetime_.weak(), shown](bool) {
            if (alive.expired() || controller_ != shown.lock()) return;
            // Ending the opening comes first, since the stored exit would otherwise find the state
            // still Opening and queue itself again.
            presence_.animationEnded();
            if (auto exit = std::exchange(pendingExit_, nullptr)) exit();
        });
}

void VideoPlayer::goHome()
{
    animateOut(showSceneMessage, lm::Dictionary().set("scene", 2));
}

void VideoPlayer::goBack()
{
    animateOut(hideVideoMessage, lm::Dictionary());
}

void VideoPlayer::animateOut(const std::string& message, const lm::Dictionary& dictionary)
{
    if (!controller_) return;
    // The screen has already closed up: an exit while it still opens waits for the opening's end.
    if (presence_.state() == PlayerPresence::State::Opening) {
        // The first exit asked wins: goBack followed by goHome during the opening stores only
        // goBack's message.
        if (!pendingExit_) pendingExit_ = [this, message, dictionary] { animateOut(message, dictionary); };
        return;
    }
    if (!presence_.beginClosing()) return;
    std::printf("%s\n", message == hideVideoMessage ? "going back to app from video player"
                                                    : "going home from video player");
    std::weak_ptr<OVLMovieController> leaving = controller_;
    ui::ViewAnimation::animate(
        kAnimation,
        [leaving] {
            if (auto closing = leaving.lock()) {
                closing->holdAll()->setTransform(ui::AffineTransform::scale(kZoom, kZoom));
                closing->view()->setAlpha(0);
            }
        },
        [this, alive = lifetime_.weak(), leaving](bool) {
            if (alive.expired() || controller_ != leaving.lock()) return;
            takeDown();
            presence_.animationEnded();
        });
    // Sent right after the animation is handed over, not from its completion.
    if (host_.tellMainView) host_.tellMainView(message, dictionary);
}

void VideoPlayer::close()
{
    pendingExit_ = nullptr;
    if (!presence_.closeNow()) return;
    // Needed only on this path; a screen leaving through its own exits has closed up before it
    // calls them.
    if (controller_) controller_->closeUpShop();
    takeDown();
}

void VideoPlayer::takeDown()
{
    // Moved to a local so that controller_ is already empty while the calls below run, yet the
    // screen lives until the last of them.
    auto controller = std::move(controller_);
    controller_.reset();
    if (!controller) return;
    controller->beginAppearanceTransition(false, false);
    controller->willMoveToParentViewController(nullptr);
    controller->view()->removeFromSuperview();
    controller->removeFromParentViewController();
    controller->endAppearanceTransition();
}

void registerTabletPlayer()
{
    MainView::registerPlayerMaker([] { return new VideoPlayer(); });
}

}  // namespace OVL
