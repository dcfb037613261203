#pragma once

#include <memory>
#include <string>

#include "lmcode/source/color.h"
#include "lmcode/source/object.h"
#include "lmcode/source/point.h"
#include "lmcode/source/tween.h"

namespace lm {

class GeometryMask;
class RectShape;

namespace UI {

// Broadcast by a scroll bar whose thumb is dragged, the bar as sender.
inline constexpr const char* IS_SCROLLING_MESSAGE = "IS_SCROLLING";

// A window of fixed size onto a larger content object. One finger drags the
// content; beyond either end it follows at half speed; on release it glides
// on (eight times the last move, over one second, eased out) and settles
// within its ends. A stencil mask clips the content to the window, and thin
// scroll bars fade in while touched and fade out half a second after the
// scrolling stopped.
//
// scrollX and scrollY are the content's offset: 0 shows its top-left corner,
// negative values show parts further right or down. Horizontal scrolling
// happens only while the horizontal bar is shown.
//
// Configure in this order: placement, content, size, bar width, mask, bar
// visibility, enableScrolling, then bar looks. Setters return the scroller.
class Scroller : public Object {
public:
    class ScrollBar;
    class ScrollTrack;
    class ScrollThumb;

    // Bars inside the visible area along its right and bottom edges, or
    // outside it, beyond those edges.
    enum Placement { BarsInside = 0, BarsOutside = 1 };

    Scroller();
    ~Scroller() override;

    void update() override;
    void eventHandler(Event& event) override;
    void messageHandler(const std::string& message, const Dictionary& dictionary, Object* sender) override;

    // The content becomes a child, under the bars. A content it replaces is
    // detached without being deleted: it belongs to the caller again.
    Scroller* setContent(Object* newContent);
    Scroller* setSize(int width, int height);
    Scroller* setScrollBarWidth(int width);
    // Takes effect at the next setSize or setScrollBarWidth.
    Scroller* setScrollBarPlacement(int newPlacement);
    Scroller* setVerticalScrollBarVisible(bool shown);
    Scroller* setHorizontalScrollBarVisible(bool shown);
    // Clips the current content (call it after setContent).
    Scroller* setMaskEnabled(bool enabled);
    // Turns touch scrolling on and makes the bars transparent until touched.
    Scroller* enableScrolling(bool enabled);
    Scroller* setScrollBarColor(const Color& color);
    Scroller* setScrollThumbCornerRadius(float radius);
    Scroller* setScrollTrackVisible(bool shown);
    // Animated moves stay within the ends; a drag (not animated) beyond an
    // end moves at half speed.
    void scrollBy(float dx, float dy, bool animated);
    // Animated: a one-second eased glide from where it is. Not animated:
    // stops any glide where it is and jumps.
    void scrollTo(float x, float y, bool animated);

    Object* getContent() const { return content; }
    RectShape* getMaskShape() const { return maskShape; }
    ScrollBar* getVerticalBar() const { return verticalBar; }
    ScrollBar* getHorizontalBar() const { return horizontalBar; }

    float scrollX = 0;
    float scrollY = 0;
    Tween<float> scrollXTween{&scrollX};
    Tween<float> scrollYTween{&scrollY};
    int placement = BarsInside;
    int scrollBarWidth = 5;
    bool canScrollVertically = false;
    bool canScrollHorizontally = false;
    bool scrollingEnabled = false;
    bool touching = false;
    bool verticalBarShown = false;
    bool horizontalBarShown = false;
    Point touchStart;
    Point touchPrevious;
    Point touchCurrent;

private:
    void placeBars();
    void updateBar(ScrollBar& bar, bool vertical);
    void showBar(ScrollBar& bar, TweenBase& axisTween);
    void hideBar(ScrollBar& bar);

    // The empty content of a new scroller; never a child.
    std::unique_ptr<Object> initialContent;
    Object* content;
    RectShape* background;
    std::unique_ptr<GeometryMask> mask;
    // Owned by the mask.
    RectShape* maskShape;
    ScrollBar* verticalBar;
    ScrollBar* horizontalBar;
};

}  // namespace UI
}  // namespace lm
