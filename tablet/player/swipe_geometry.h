#pragma once

namespace OVL {

// How the video follows a sideways drag of dx points: it moves by
// 6 x sqrt(min(|dx|, 200)) toward the drag, the arrow on the side it
// uncovers fades in with the distance and the video dims with it.
struct SwipeLook {
    double offset = 0;        // added to the video's centre x
    bool showsNextArrow = false;  // dragged left: the next arrow, else the previous one
    double arrowAlpha = 0;
    double videoAlpha = 1;
    int highlightShift = 0;   // the drawer's highlight marker, floor(offset / -5)
};
SwipeLook swipeLook(double dx);

// The move a released drag makes: beyond 200 points to the right the
// previous entry, beyond 200 to the left the next one, when it exists.
enum class SwipeMove { None, Previous, Next };
SwipeMove swipeMove(double translationX, bool hasPrevious, bool hasNext);

}  // namespace OVL
