/*
 * Turns rectangles and point lists into single GL draw calls. Each path picks a shader, then sets
 * the uniforms, then points the vertex attributes at memory on the client side and draws. The
 * textured paths bind their texture before all that. Colour, line width and matrices are not set
 * here, so callers put them into the shared OpenGLState first.
 */
#include "lmcode/source/draw.h"

#include <array>
#include <cmath>

#include "lmcode/source/gl_state.h"
#include "lmcode/source/texture.h"

namespace lm {

namespace {

// Origin and size are floored separately, so the drawn size does not vary with the position: x
// 10.3 and width 20.7 give edges at 10.5 and 30.5.
void drawRect(float x, float y, float width, float height, GLenum primitive)
{
    const float x0 = std::floor(x) + 0.5f;
    const float y0 = std::floor(y) + 0.5f;
    const float x1 = x0 + std::floor(width);
    const float y1 = y0 + std::floor(height);
    std::array<Point, 4> vertices;
    // A strip builds triangles from vertices 0-1-2 and 1-2-3, so it needs a zigzag order; the loop
    // needs the corners in order round the edge. Swapping the two would leave part of the fill
    // uncovered or cross the outline.
    if (primitive == GL_TRIANGLE_STRIP) {
        vertices = {Point(x0, y0), Point(x0, y1), Point(x1, y0), Point(x1, y1)};
    } else {
        vertices = {Point(x0, y0), Point(x0, y1), Point(x1, y1), Point(x1, y0)};
    }
    OpenGLState& state = OpenGLState::get();
    // GL uniforms belong to the program in use, so the shader is chosen before they are set.
    state.useColorShader();
    state.setUniforms();
    state.useVertexArrays(false);
    // GL keeps just the pointer and reads the vertices during the draw call, so the array has to
    // live until then. Stride 0 relies on Point being three packed floats.
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, 0, vertices.data());
    glDrawArrays(primitive, 0, 4);
}

}  // namespace

void drawStrokedRect(float x, float y, float width, float height)
{
    drawRect(x, y, width, height, GL_LINE_LOOP);
}

void drawStrokedRect(const Rect& rect)
{
    drawRect(rect.x, rect.y, rect.width, rect.height, GL_LINE_LOOP);
}

void drawFilledRect(const Rect& rect)
{
    drawRect(rect.x, rect.y, rect.width, rect.height, GL_TRIANGLE_STRIP);
}

void drawPoints(const std::vector<Point>& points, GLenum primitive)
{
    OpenGLState& state = OpenGLState::get();
    state.useColorShader();
    state.setUniforms();
    state.useVertexArrays(false);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, 0, points.data());
    glDrawArrays(primitive, 0, GLsizei(points.size()));
}

void drawTexturedRect(const Texture& texture, float x, float y, float width, float height)
{
    drawTexturedRect(texture, x, y, width, height, Rect(0, 0, 1, 1));
}

void drawTexturedRect(const Texture& texture, float x, float y, float width, float height, const Rect& textureRect)
{
    OpenGLState& state = OpenGLState::get();
    state.setTexture(texture.getUid(), texture.isAlphaMask(), GL_TEXTURE_2D, 0);
    // The shader follows the texture's pixel format, not the isAlphaMask() flag passed on above.
    if (texture.getConfig().format == GL_ALPHA) {
        state.useAlphaMaskShader();
    } else {
        state.useTextureShader();
    }
    state.setUniforms();
    const float s = textureRect.x, t = textureRect.y, sw = textureRect.width, th = textureRect.height;
    const std::array<Point, 4> vertices = {Point(x, y), Point(x + width, y), Point(x + width, y + height),
                                           Point(x, y + height)};
    // The t values run against y: with the whole texture, the corner at (x, y) gets (0, 1) and the
    // one at (x, y + height) gets (0, 0).
    const std::array<Point, 4> coordinates = {Point(s, t + th), Point(s + sw, t + th), Point(s + sw, t), Point(s, t)};
    state.useVertexArrays(true);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, 0, vertices.data());
    // Two floats are read per vertex, and the stride of a whole Point skips its z.
    glVertexAttribPointer(kTextureCoordinatesAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Point), coordinates.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void drawTexturedPoints(const std::vector<Point>& points, const Texture& texture, const std::vector<Point>& texCoords,
                        GLenum primitive)
{
    // With fewer coordinates than points GL would read past the end of the array, so nothing is
    // drawn. Surplus coordinates are ignored.
    if (texCoords.size() < points.size()) {
        return;
    }
    OpenGLState& state = OpenGLState::get();
    state.setTexture(texture.getUid(), texture.isAlphaMask(), GL_TEXTURE_2D, 0);
    state.useTextureShader();
    state.setUniforms();
    state.useVertexArrays(true);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, 0, points.data());
    glVertexAttribPointer(kTextureCoordinatesAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Point), texCoords.data());
    glDrawArrays(primitive, 0, GLsizei(points.size()));
}

std::vector<Point> roundedRectPoints(float width, float height, float radius)
{
    const float r = radius;
    const std::array<Point, 4> centres = {Point(r, r), Point(width - r, r), Point(width - r, height - r),
                                          Point(r, height - r)};
    std::vector<Point> points;
    points.reserve(40);
    for (int corner = 0; corner < 4; ++corner) {
        // Each arc covers 90 degrees in nine steps of 10, both ends included. Corner 0 runs from
        // 180 to 90, that is from (0, r) to (r, 0); the straight sides are the gaps between one
        // arc's last point and the next arc's first.
        const int startAngle = 180 - corner * 90;
        for (int step = 0; step < 10; ++step) {
            const int angle = startAngle - step * 10;
            const float theta = float(angle) / 180.0f * 3.1415927f;
            // The sine is negated because y grows downwards.
            points.push_back(centres[std::size_t(corner)] + Point(r * std::cos(theta), -r * std::sin(theta), 0));
        }
    }
    return points;
}

}  // namespace lm
