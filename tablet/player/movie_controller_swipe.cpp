// The movie controller's sideways swipe: the video follows the drag with the
// arrow of the side it uncovers, a release far enough moves to the previous
// or next entry (reported as the viewer's selection first), and the prompt
// that shows the swipe at the first video of a lineup of several.
#include "platform/foundation/main_queue.h"
#include "platform/ui/image.h"
#include "platform/ui/pan_gesture_recognizer.h"
#include "platform/ui/view_animation.h"
#include "tablet/player/lineup_navigation.h"
#include "tablet/player/movie_controller.h"
#include "tablet/player/screen_layout.h"
#include "tablet/player/video_analytics.h"

namespace OVL {

namespace {

constexpr double kSpringBack = 0.2;
constexpr double kPromptTime = 2.5;
constexpr double kPromptFade = 0.2;
// The video is dimmed to this while the prompt is up and returns to 1 together with the prompt's
// fade out.
constexpr double kPromptVideoAlpha = 0.75;

// Makes a view of the picture's own size, transparent until something shows it. A missing picture
// gives a view of 0 x 0 points, so the callers need no check of their own.
std::shared_ptr<ui::ImageView> pictureView(const char* name)
{
    auto picture = ui::Image::named(name);
    const ui::Size size = picture ? picture->size() : ui::Size{0, 0};
    auto view = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, size.width, size.height), picture);
    view->setAlpha(0);
    return view;
}

}  // namespace

void OVLMovieController::addSwipePrompt()
{
    auto prompt = pictureView("8_VideoPlayer/skip_prompt");
    holdAll_->addSubview(prompt);
    swipePrompt_ = prompt;
}

// Both arrows are added at the origin; positionArrows has to run before a drag shows them.
void OVLMovieController::addSwipeArrows()
{
    auto next = pictureView("8_VideoPlayer/arrow-next");
    auto previous = pictureView("8_VideoPlayer/arrow-previous");
    holdAll_->addSubview(next);
    holdAll_->addSubview(previous);
    nextArrow_ = next;
    prevArrow_ = previous;
}

// Depends on the video's current frame, so it has to run again whenever that frame changes.
void OVLMovieController::positionArrows()
{
    auto next = nextArrow();
    auto previous = prevArrow();
    if (!moviePlayer_ || !next || !previous) return;
    // Each arrow is laid out with its own size, so pictures of different sizes both keep their
    // margin, and one half of each result is used. A next arrow 40 points wide starts at x = 1024
    // - 28 - 40 = 956, the previous one at 28.
    const ArrowOrigins origins = arrowOrigins(moviePlayer_->view()->frame(), next->frame().size);
    next->setFrame(ui::Rect{origins.next, next->frame().size});
    const ArrowOrigins previousOrigins = arrowOrigins(moviePlayer_->view()->frame(), previous->frame().size);
    previous->setFrame(ui::Rect{previousOrigins.previous, previous->frame().size});
}

void OVLMovieController::placeSwipePrompt(ScreenMode mode)
{
    if (auto prompt = swipePrompt()) prompt->setCenter(chromeLayout(mode).swipePromptCenter);
}

// Attaches the drag to the view of the embedded player, which must exist by now; another player
// view would need a call of its own.
void OVLMovieController::addSwipeGesture(const std::shared_ptr<ui::GestureRecognizer>& singleTap)
{
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    // The drag waits until the single tap has failed, so a short touch stays a tap.
    pan->requireToFail(singleTap);
    pan->shouldRecognizeSimultaneously = [](ui::GestureRecognizer&, ui::GestureRecognizer&) { return true; };
    auto weak = weakSelf();
    pan->addTarget([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (!self || !self->moviePlayer_) return;
        // The cast holds because this target is added to the pan recognizer and to no other.
        const auto& drag = static_cast<ui::PanGestureRecognizer&>(recognizer);
        self->moviePanned(recognizer.state(), drag.translationIn(self->moviePlayer_->view().get()).x);
    });
    moviePlayer_->view()->addGestureRecognizer(pan);
}

void OVLMovieController::setArrowAlphas(double next, double previous)
{
    if (auto arrow = nextArrow()) arrow->setAlpha(next);
    if (auto arrow = prevArrow()) arrow->setAlpha(previous);
}

// Follows one drag from its start to its release. Positions are computed from restX, the middle of
// the player's view, and not from where the video is now, so repeated Changed events don't add up.
// Only x is moved; y stays as the screen mode left it.
void OVLMovieController::moviePanned(ui::GestureState state, double translationX)
{
    if (closed_ || !moviePlayer_ || engine_->isPlayingRenderedInterstitial()) return;
    const auto video = moviePlayer_->view();
    const double restX = view()->bounds().midX();
    const auto springBack = [video, restX] {
        video->setCenter({restX, video->center().y});
    };
    switch (state) {
    case ui::GestureState::Began:
        // A drag can begin with some translation already on it. Taking that off later lets the
        // video start from rest instead of with a jump.
        swipeStartX_ = translationX;
        break;
    case ui::GestureState::Changed: {
        // Dragged 100 points to the left, the video sits 60 points left of rest at alpha 0.7, the
        // next arrow is at alpha 1 and the highlight marker has moved 12 points to the right.
        const SwipeLook look = swipeLook(translationX - swipeStartX_);
        video->setCenter({restX + look.offset, video->center().y});
        if (thumbnails_) thumbnails_->skootchHighlight(look.highlightShift);
        // One of the two is always set to 0, so a drag that changes direction takes the other
        // arrow away again.
        setArrowAlphas(look.showsNextArrow ? look.arrowAlpha : 0, look.showsNextArrow ? 0 : look.arrowAlpha);
        video->setAlpha(look.videoAlpha);
        break;
    }
    case ui::GestureState::Ended: {
        auto weak = weakSelf();
        // The callback receives the entry that the swipe leads to. An index outside the lineup
        // gives null from videoAt, and then nothing is reported.
        const SwipeMove move = releaseSwipe(*engine_, translationX, [weak](const ovl::OVLPlaybackEntryRef& target) {
            auto self = weak.lock();
            if (!self) return;
            if (const Video* chosen = self->lineup_.videoAt(self->indexOfEntry(target)))
                trackVideoSelection(*chosen, "Swipe Video", self->playlistName_);
        });
        setArrowAlphas(0, 0);
        video->setAlpha(1);
        auto drawer = thumbnails_;
        ui::ViewAnimation::animate(kSpringBack, [drawer, move, springBack] {
            // The shift is measured from the thumbnail highlighted at this moment, so after a move
            // that has already changed the highlight the marker settles on the new one.
            if (drawer) drawer->skootchHighlight(0);
            if (move == SwipeMove::None) springBack();
        });
        break;
    }
    case ui::GestureState::Cancelled:
        setArrowAlphas(0, 0);
        video->setAlpha(1);
        ui::ViewAnimation::animate(kSpringBack, springBack);
        break;
    default:
        break;
    }
}

// Whether this is the first video is for the caller to know. What is checked here is that a
// neighbour exists, since a lineup of one video has nothing to swipe to.
void OVLMovieController::showSwipePromptForFirstVideo()
{
    auto prompt = swipePrompt();
    if (!prompt || !moviePlayer_ || (!engine_->nextPlaybackEntry() && !engine_->previousPlaybackEntry())) return;
    prompt->setHidden(false);
    prompt->setAlpha(1);
    moviePlayer_->view()->setAlpha(kPromptVideoAlpha);
    auto weak = weakSelf();
    // The wait holds the controller weakly: a player closed within the 2.5 seconds is not kept
    // alive, and nothing happens.
    foundation::MainQueue::after(kPromptTime, [weak] {
        auto self = weak.lock();
        auto shown = self ? self->swipePrompt() : nullptr;
        if (!shown) return;
        // Asked for only now, so if the player was replaced meanwhile it is the new one's alpha
        // that returns to 1. Without a player just the prompt fades.
        std::weak_ptr<ui::View> video = self->moviePlayer_ ? self->moviePlayer_->view() : nullptr;
        ui::ViewAnimationOptions linear;
        linear.curve = ui::TimingFunction::linear();
        ui::ViewAnimation::animate(kPromptFade, linear, [shown, video] {
            shown->setAlpha(0);
            if (auto view = video.lock()) view->setAlpha(1);
        });
    });
}

}  // namespace OVL
