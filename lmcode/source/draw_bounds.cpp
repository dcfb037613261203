/*
 * Draws in the object's local space, shifting each square by half its side to centre it. The line
 * width and the last colour, blue, stay set on return.
 */
#include "lmcode/source/draw_bounds.h"

#include "lmcode/source/color.h"
#include "lmcode/source/draw.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/object.h"

namespace lm {

void drawObjectBounds(const Object& object)
{
    OpenGLState& state = OpenGLState::get();
    state.setLineWidth(1);
    state.setColor(Color::red);
    drawStrokedRect(object.getBounds());
    drawFilledRect(Rect(-2.5f, -2.5f, 5, 5));
    state.setColor(Color::blue);
    drawFilledRect(Rect(-object.offset.x - 2.5f, -object.offset.y - 2.5f, 5, 5));
}

}  // namespace lm
