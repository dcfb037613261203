#include "platform/glview/video_plane.h"

#include "platform/glview/gl_objects.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace glview {

namespace {

const char* const kVertexSource = R"(
attribute vec2 position;
attribute vec2 texel;
varying vec2 coordinate;
void main() {
    coordinate = texel;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// Premultiplied output: the area is opaque black, the picture its texels,
// both at the plane's opacity.
const char* const kFragmentSource = R"(
precision mediump float;
uniform sampler2D picture;
uniform float solid;
uniform float opacity;
varying vec2 coordinate;
void main() {
    vec4 texel = mix(vec4(texture2D(picture, coordinate).rgb, 1.0), vec4(0.0, 0.0, 0.0, 1.0), solid);
    gl_FragColor = texel * opacity;
}
)";

PlaneRect intersection(const PlaneRect& a, const PlaneRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

std::vector<PlaneRect> outside(const PlaneRect& whole, const PlaneRect& hole)
{
    const PlaneRect cut = intersection(whole, hole);
    if (cut.isEmpty()) return {whole};
    std::vector<PlaneRect> parts{{whole.left, whole.top, whole.right, cut.top},
                                 {whole.left, cut.bottom, whole.right, whole.bottom},
                                 {whole.left, cut.top, cut.left, cut.bottom},
                                 {cut.right, cut.top, whole.right, cut.bottom}};
    std::erase_if(parts, [](const PlaneRect& part) { return part.isEmpty(); });
    return parts;
}

VideoPlane::VideoPlane()
{
    program_ = linkProgram(kVertexSource, kFragmentSource, {"position", "texel"});
    solidLocation_ = glGetUniformLocation(program_, "solid");
    opacityLocation_ = glGetUniformLocation(program_, "opacity");
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    texture_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
}

VideoPlane::~VideoPlane()
{
    glDeleteTextures(1, &texture_);
    glDeleteProgram(program_);
}

bool VideoPlane::place(std::optional<VideoPlacement> placement)
{
    if (placement && (placement->area.isEmpty() || placement->opacity <= 0)) placement.reset();
    if (placement == placement_) return false;
    placement_ = placement;
    return true;
}

PlaneRect VideoPlane::opaqueArea() const
{
    return placement_ && placement_->opacity >= 1 ? placement_->area : PlaneRect{};
}

void VideoPlane::drawQuad(const PlaneRect& at, const PlaneRect& texels, bool picture) const
{
    const float x0 = 2 * at.left - 1, x1 = 2 * at.right - 1;
    const float upper = 1 - 2 * at.top, lower = 1 - 2 * at.bottom;
    const float quad[] = {x0, lower, x1, lower, x0, upper, x1, upper};
    const float coordinates[] = {texels.left, texels.bottom, texels.right, texels.bottom,
                                 texels.left, texels.top,    texels.right, texels.top};
    glUniform1f(solidLocation_, picture ? 0.0f : 1.0f);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void VideoPlane::draw() const
{
    if (!placement_) return;
    const VideoPlacement& shown = *placement_;
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glUniform1f(opacityLocation_, shown.opacity);
    if (shown.opacity < 1) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    const PlaneRect whole{0, 0, 1, 1};
    std::optional<PlaneRect> cut;
    if (shown.picture) cut = intersection(*shown.picture, shown.area);
    // The black goes only where the picture leaves the area uncovered.
    for (const PlaneRect& band : outside(shown.area, cut.value_or(PlaneRect{}))) drawQuad(band, whole, false);
    if (!cut || cut->isEmpty()) return;
    const PlaneRect& p = *shown.picture;
    const float w = p.right - p.left, h = p.bottom - p.top;
    drawQuad(*cut, {(cut->left - p.left) / w, (cut->top - p.top) / h, (cut->right - p.left) / w, (cut->bottom - p.top) / h},
             true);
}

}  // namespace glview
