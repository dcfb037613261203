/*
 * Turns a sideways drag into the look of the video and, on release, into a move.
 */
#include "tablet/player/swipe_geometry.h"

#include <algorithm>
#include <cmath>

namespace OVL {

namespace {

constexpr double kSwipeDistance = 200;

}  // namespace

SwipeLook swipeLook(double dx)
{
    SwipeLook look;
    // The root makes the video lag more the further it is dragged: 25 points give 30, 100 give 60,
    // and from 200 on it stays near 84.9.
    double magnitude = 6 * std::sqrt(std::min(std::fabs(dx), kSwipeDistance));
    look.offset = dx > 0 ? magnitude : -magnitude;
    look.showsNextArrow = look.offset < 0;
    look.arrowAlpha = std::fabs(look.offset) / 60;
    look.videoAlpha = 1 - 0.3 * look.arrowAlpha;
    look.highlightShift = int(std::floor(look.offset / -5));
    return look;
}

SwipeMove swipeMove(double translationX, bool hasPrevious, bool hasNext)
{
    // Exactly 200 points is not yet a move.
    if (hasPrevious && translationX > kSwipeDistance) return SwipeMove::Previous;
    if (hasNext && translationX < -kSwipeDistance) return SwipeMove::Next;
    return SwipeMove::None;
}

}  // namespace OVL
