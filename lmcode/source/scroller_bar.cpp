/*
 * Lets a mouse drag move a scroll bar's thumb and announces the move to the scroller. The thumb's
 * offset lives in thumbX and thumbY, written by the drag here or by the scroller, and update
 * copies it to the thumb's position.
 */
#include "lmcode/source/scroller_bar.h"

#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"

namespace lm::UI {

Scroller::ScrollThumb::ScrollThumb() : shape(addChild(new RectShape(5, 5, 2.5f)))
{
    shape->fillColor = Color::darkGrey;
}

Scroller::ScrollTrack::ScrollTrack() : shape(addChild(new RectShape(5, 5, 0)))
{
    shape->fillColor = Color::black;
    shape->alpha = 0.3f;
}

Scroller::ScrollBar::ScrollBar(int barOrientation)
    : orientation(barOrientation), track(addChild(new ScrollTrack())), thumb(addChild(new ScrollThumb()))
{
    // The bar, not the thumb, handles the thumb's mouse events.
    thumb->addEvent(LM_MOUSE_DOWN_INSIDE_EVENT, this);
    thumb->addEvent(LM_MOUSE_DRAG_INSIDE_EVENT, this);
    thumb->addEvent(LM_MOUSE_UP_EVERYWHERE_EVENT, this);
}

void Scroller::ScrollBar::update()
{
    thumb->position = Point(thumbX, thumbY, 0);
}

void Scroller::ScrollBar::eventHandler(Event& event)
{
    if (event.type == LM_MOUSE_DOWN_INSIDE_EVENT) {
        dragStart = dragPrevious = dragCurrent = event.globalPosition;
    } else if (event.type == LM_MOUSE_DRAG_INSIDE_EVENT) {
        dragPrevious = dragCurrent;
        dragCurrent = event.globalPosition;
        if (orientation == 0) {
            const float moved = thumbY + (dragCurrent.y - dragPrevious.y);
            // A step that would leave the bar is dropped, not shortened: with a bar of 200 and a
            // thumb of 50, a thumb at 145 dragged by 10 stays at 145.
            if (moved >= 0 && moved <= height - thumb->getHeight()) {
                thumbY = moved;
            }
        } else {
            const float moved = thumbX + (dragCurrent.x - dragPrevious.x);
            if (moved >= 0 && moved <= width - thumb->getWidth()) {
                thumbX = moved;
            }
        }
        // Sent after the thumb's offset has changed, because the scroller computes its own offset
        // from it.
        MessageCenter::broadcastMessage(IS_SCROLLING_MESSAGE, this, Dictionary());
    }
}

void Scroller::ScrollBar::setWidth(float newWidth)
{
    width = newWidth;
    track->shape->reshape(newWidth, track->shape->getHeight(), 0);
    thumb->shape->reshape(newWidth, thumb->shape->getHeight(), thumb->cornerRadius);
}

void Scroller::ScrollBar::setHeight(float newHeight)
{
    height = newHeight;
    track->shape->reshape(track->shape->getWidth(), newHeight, 0);
    // On a vertical bar the thumb spans the whole length until the scroller fits it to the
    // content.
    thumb->shape->reshape(thumb->shape->getWidth(), newHeight, thumb->cornerRadius);
}

}  // namespace lm::UI
