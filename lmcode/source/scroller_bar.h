#pragma once

#include "lmcode/source/scroller.h"

namespace lm::UI {

// The rounded handle of a scroll bar.
class Scroller::ScrollThumb : public Object {
public:
    ScrollThumb();

    float cornerRadius = 2.5f;
    RectShape* shape;
};

// The groove under a scroll bar's thumb, black at alpha 0.3.
class Scroller::ScrollTrack : public Object {
public:
    ScrollTrack();

    RectShape* shape;
};

// A track and a thumb, vertical (orientation 0) or horizontal (1). The
// scroller places the thumb through thumbX and thumbY. Dragging the thumb
// with a mouse moves it within the bar and broadcasts "IS_SCROLLING";
// touches never reach it.
class Scroller::ScrollBar : public Object {
public:
    explicit ScrollBar(int barOrientation);

    void update() override;
    void eventHandler(Event& event) override;
    // Nothing passes from a bar to its scroller.
    void messageHandler(const std::string&, const Dictionary&, Object*) override {}

    // The bar's length or thickness, given to the track's and the thumb's shapes.
    void setWidth(float newWidth);
    void setHeight(float newHeight);

    int orientation;
    float width = 5;
    float height = 5;
    float thumbX = 0;
    float thumbY = 0;
    Point dragStart;
    Point dragPrevious;
    Point dragCurrent;
    ScrollTrack* track;
    ScrollThumb* thumb;
};

}  // namespace lm::UI
