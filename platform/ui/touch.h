#pragma once

#include <memory>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen. The window keeps a touch for its whole life,
// from Began to Ended or Cancelled; `view` is the view the first contact hit.
struct Touch {
    int identifier = 0;
    TouchPhase phase = TouchPhase::Began;
    Point locationInWindow;
    Point previousLocationInWindow;
    double timestamp = 0;
    int tapCount = 1;
    std::weak_ptr<View> view;
    std::weak_ptr<Window> window;

    // The location in the view's bounds space (the window's space for null).
    Point locationIn(const View* view) const;
    Point previousLocationIn(const View* view) const;
};

// The touches of one change, delivered together.
struct TouchEvent {
    double timestamp = 0;
    std::vector<std::shared_ptr<Touch>> touches;      // those that changed
    std::vector<std::shared_ptr<Touch>> allTouches;   // every touch on the screen
};

}  // namespace ui
