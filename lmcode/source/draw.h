#pragma once

#include <vector>

#include <GLES2/gl2.h>

#include "lmcode/source/point.h"
#include "lmcode/source/rect.h"

namespace lm {

class Texture;

// Immediate drawing: each function draws one primitive with the current
// colour, matrices and blend setting of the OpenGL state, from client-side
// vertex arrays, in one draw call. Main (GL) thread only.

// A one-line outline (line loop); corners on the centres of the pixel grid.
void drawStrokedRect(float x, float y, float width, float height);
void drawStrokedRect(const Rect& rect);
// A filled rectangle (triangle strip), corners as drawStrokedRect's.
void drawFilledRect(const Rect& rect);
// The points as the given primitive, in the current colour.
void drawPoints(const std::vector<Point>& points, GLenum primitive);
// The texture (or its part given in 0 to 1 texture units) stretched over the
// rectangle and tinted by the current colour; the top edge shows the
// texture's high-t edge. GL_ALPHA textures paint the colour with the
// texture's alpha.
void drawTexturedRect(const Texture& texture, float x, float y, float width, float height);
void drawTexturedRect(const Texture& texture, float x, float y, float width, float height, const Rect& textureRect);
// The points with one texture coordinate each (x and y of texCoords).
void drawTexturedPoints(const std::vector<Point>& points, const Texture& texture, const std::vector<Point>& texCoords,
                        GLenum primitive);

// The outline of a rounded rectangle of the size, clockwise on screen from
// the left edge: four arcs of ten points each, 40 points.
std::vector<Point> roundedRectPoints(float width, float height, float radius);

}  // namespace lm
