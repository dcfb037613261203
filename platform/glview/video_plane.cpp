/*
 * Draws a video picture and the black around it, from RGB pixels or from Y, U and V planes that
 * the shader converts. showRgb or showPlanes uploads the pixels, place sets position and opacity,
 * and draw lays them down. `sampling_` decides the path: showPlanes fills it, showRgb clears it,
 * and the program, textures and uniforms follow from it. Rectangles are fractions of the viewport
 * with y downwards, turned into clip space in drawQuad. Uploads and drawing need a current GL
 * context, and draw leaves the program, blending, array buffer and vertex arrays changed.
 */
#include "platform/glview/video_plane.h"

#include "platform/glview/gl_objects.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>

namespace glview {

namespace {

// Shared by both programs. drawQuad feeds `position` through slot 0 and `texel` through slot 1,
// the order in which the names are given to linkProgram.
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
const char* const kRgbFragmentSource = R"(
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

// The same for a planar picture: Y, U and V from three luminance textures,
// each scaled to the part of its rows that holds the picture and kept off
// the padding past it, through the colour matrix.
const char* const kPlanarFragmentSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
uniform sampler2D chromaU;
uniform sampler2D chromaV;
uniform float solid;
uniform float opacity;
uniform mat3 yuvToRgb;
uniform vec3 yuvOffset;
uniform vec2 lumaScale;
uniform vec2 lumaLimit;
uniform vec2 chromaScale;
uniform vec2 chromaLimit;
uniform vec2 chromaOffset;
varying vec2 coordinate;
void main() {
    vec2 chroma = min(coordinate * chromaScale + chromaOffset, chromaLimit);
    vec3 yuv = vec3(texture2D(picture, min(coordinate * lumaScale, lumaLimit)).r,
                    texture2D(chromaU, chroma).r, texture2D(chromaV, chroma).r);
    vec3 rgb = clamp(yuvToRgb * (yuv - yuvOffset), 0.0, 1.0);
    gl_FragColor = mix(vec4(rgb, 1.0), vec4(0.0, 0.0, 0.0, 1.0), solid) * opacity;
}
)";

// The binding of GL_TEXTURE_2D on the active unit, put back when it goes.
class BoundTexture {
public:
    // The active unit must stay the same until the destructor, or the old texture is put back on
    // the wrong unit.
    explicit BoundTexture(GLuint texture)
    {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    ~BoundTexture() { glBindTexture(GL_TEXTURE_2D, GLuint(previous_)); }
    BoundTexture(const BoundTexture&) = delete;
    BoundTexture& operator=(const BoundTexture&) = delete;

private:
    GLint previous_ = 0;
};

// The largest unpack alignment that rows `bytes` apart keep.
GLint alignmentOf(int bytes)
{
    // GL rounds each row up to the alignment, so one that does not divide `bytes` would make it
    // read past the row's end. Rows of 180 bytes fail 8 and get 4.
    for (GLint alignment : {8, 4, 2})
        if (bytes % alignment == 0) return alignment;
    return 1;
}

PlaneRect intersection(const PlaneRect& a, const PlaneRect& b)
{
    // Without overlap an edge passes its opposite, so callers test the result with isEmpty.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

std::vector<PlaneRect> outside(const PlaneRect& whole, const PlaneRect& hole)
{
    const PlaneRect cut = intersection(whole, hole);
    if (cut.isEmpty()) return {whole};
    // Full-width bands above and below, then the sides between them, so that no two parts overlap.
    // In a unit square, a full-width hole from 0.125 to 0.875 down leaves two bands 0.125 high;
    // the side parts have no width and are erased.
    std::vector<PlaneRect> parts{{whole.left, whole.top, whole.right, cut.top},
                                 {whole.left, cut.bottom, whole.right, whole.bottom},
                                 {whole.left, cut.top, cut.left, cut.bottom},
                                 {cut.right, cut.top, whole.right, cut.bottom}};
    std::erase_if(parts, [](const PlaneRect& part) { return part.isEmpty(); });
    return parts;
}

VideoPlane::VideoPlane()
{
    rgb_.program = linkProgram(kVertexSource, kRgbFragmentSource, {"position", "texel"});
    planar_.program = linkProgram(kVertexSource, kPlanarFragmentSource, {"position", "texel"});
    for (Program* program : {&rgb_, &planar_}) {
        const GLuint name = program->program;
        program->solid = glGetUniformLocation(name, "solid");
        program->opacity = glGetUniformLocation(name, "opacity");
    }
    const GLuint planar = planar_.program;
    planar_.yuvToRgb = glGetUniformLocation(planar, "yuvToRgb");
    planar_.yuvOffset = glGetUniformLocation(planar, "yuvOffset");
    planar_.lumaScale = glGetUniformLocation(planar, "lumaScale");
    planar_.lumaLimit = glGetUniformLocation(planar, "lumaLimit");
    planar_.chromaScale = glGetUniformLocation(planar, "chromaScale");
    planar_.chromaLimit = glGetUniformLocation(planar, "chromaLimit");
    planar_.chromaOffset = glGetUniformLocation(planar, "chromaOffset");
    // glUniform1i acts on the program in use, so the planar one is selected for a moment.
    // `picture` is left at its initial unit 0.
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(planar);
    glUniform1i(glGetUniformLocation(planar, "chromaU"), 1);
    glUniform1i(glGetUniformLocation(planar, "chromaV"), 2);
    glUseProgram(GLuint(previousProgram));
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    texture_ = makeTexture();
    for (unsigned& plane : planeTextures_) plane = makeTexture();
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
}

VideoPlane::~VideoPlane()
{
    glDeleteTextures(1, &texture_);
    glDeleteTextures(GLsizei(planeTextures_.size()), planeTextures_.data());
    glDeleteProgram(rgb_.program);
    glDeleteProgram(planar_.program);
}

void VideoPlane::upload(unsigned texture, TextureSize& size, TextureSize wanted, unsigned format, const void* pixels)
{
    BoundTexture bound(texture);
    // The same size reuses the texture's storage. Otherwise glTexImage2D makes it anew, and `size`
    // remembers it for the next picture.
    if (size == wanted) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, wanted.width, wanted.height, format, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), wanted.width, wanted.height, 0, format, GL_UNSIGNED_BYTE, pixels);
    size = wanted;
}

void VideoPlane::showRgb(const void* pixels, int width, int height, bool bgra)
{
    // Pixels are 4 bytes, so this alignment adds no padding at any width. Set each time because
    // showPlanes may have left another value.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    upload(texture_, textureSize_, {width, height}, bgra ? GL_BGRA_EXT : GL_RGBA, pixels);
    sampling_.reset();
}

void VideoPlane::showPlanes(const YuvPicture& picture)
{
    PlanarSampling sampling;
    sampling.colour = yuvToRgb(picture.matrix, picture.fullRange);
    for (std::size_t i = 0; i < planeTextures_.size(); ++i) {
        const int plane = int(i);
        // GLES2 cannot skip the padding at the end of a row: the rows go up whole.
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignmentOf(picture.linesizes[i]));
        upload(planeTextures_[i], planeSizes_[i], {picture.linesizes[i], picture.planeHeight(plane)}, GL_LUMINANCE,
               picture.planes[i]);
    }
    const float luma = float(picture.linesizes[0]);
    // With 700 pixels in rows of 704 bytes, the scale 700 / 704 ends the picture where the padding
    // starts. The limit 699.5 / 704 is the centre of the last real texel, so linear filtering does
    // not mix padding in.
    sampling.lumaScale = {float(picture.width) / luma, 1};
    sampling.lumaLimit = {(float(picture.width) - 0.5f) / luma, 1};
    // Half the picture's width and height in chroma samples (of an odd size,
    // the last sample covers one picture pixel).
    const float chroma = float(picture.linesizes[1]);
    const float chromaRows = float(picture.planeHeight(1));
    // A picture 5 pixels wide covers 2.5 chroma samples, not the 3 that are stored; scaling by 3
    // would shift the colour against the luma.
    sampling.chromaScale = {float(picture.width) / 2 / chroma, float(picture.height) / 2 / chromaRows};
    // The centre of pixel 2i lies at i + 0.25 chroma samples, and the offset set next adds 0.25 to
    // reach i + 0.5, the centre of sample i.
    sampling.chromaLimit = {(float(picture.planeWidth(1)) - 0.5f) / chroma, 1};
    // Sited left, chroma sample i lies on picture pixel 2i: a quarter of a chroma sample further on.
    sampling.chromaOffset = {picture.chromaSitedLeft ? 0.25f / chroma : 0.0f, 0};
    sampling_ = sampling;
}

bool VideoPlane::place(std::optional<VideoPlacement> placement)
{
    // An empty area or no opacity counts as no placement, so a change between two invisible
    // placements reports false.
    if (placement && (placement->area.isEmpty() || placement->opacity <= 0)) placement.reset();
    if (placement == placement_) return false;
    placement_ = placement;
    return true;
}

PlaneRect VideoPlane::opaqueArea() const
{
    // A translucent plane gives the default rectangle, since the scene beneath it still shows.
    return placement_ && placement_->opacity >= 1 ? placement_->area : PlaneRect{};
}

void VideoPlane::drawQuad(const PlaneRect& at, const PlaneRect& texels, bool picture) const
{
    const float x0 = 2 * at.left - 1, x1 = 2 * at.right - 1;
    const float upper = 1 - 2 * at.top, lower = 1 - 2 * at.bottom;
    const float quad[] = {x0, lower, x1, lower, x0, upper, x1, upper};
    // The first row uploaded sits at texture coordinate 0, so the upper corners take `texels.top`
    // without a flip.
    const float coordinates[] = {texels.left, texels.bottom, texels.right, texels.bottom,
                                 texels.left, texels.top,    texels.right, texels.top};
    glUniform1f(sampling_ ? planar_.solid : rgb_.solid, picture ? 0.0f : 1.0f);
    // These point into client memory, so no array buffer may be bound; draw sees to that. GL reads
    // the arrays during glDrawArrays, while they are still in scope.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void VideoPlane::draw() const
{
    if (!placement_) return;
    const VideoPlacement& shown = *placement_;
    const Program& program = sampling_ ? planar_ : rgb_;
    glUseProgram(program.program);
    // The chroma planes' units are put back as they were; unit 0 is the caller's to restore.
    GLint chromaBindings[2] = {};
    if (sampling_) {
        // Units 1 and 2 are the ones the constructor gave to `chromaU` and `chromaV`, and they
        // also index `planeTextures_`, where plane 0 is luma.
        for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE2}) {
            glActiveTexture(unit);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &chromaBindings[unit - GL_TEXTURE1]);
            glBindTexture(GL_TEXTURE_2D, planeTextures_[unit - GL_TEXTURE0]);
        }
        glUniformMatrix3fv(planar_.yuvToRgb, 1, GL_FALSE, sampling_->colour.matrix.data());
        glUniform3fv(planar_.yuvOffset, 1, sampling_->colour.offset.data());
        glUniform2fv(planar_.lumaScale, 1, sampling_->lumaScale.data());
        glUniform2fv(planar_.lumaLimit, 1, sampling_->lumaLimit.data());
        glUniform2fv(planar_.chromaScale, 1, sampling_->chromaScale.data());
        glUniform2fv(planar_.chromaLimit, 1, sampling_->chromaLimit.data());
        glUniform2fv(planar_.chromaOffset, 1, sampling_->chromaOffset.data());
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sampling_ ? planeTextures_[0] : texture_);
    // With a buffer bound, drawQuad's pointers would be taken as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glUniform1f(program.opacity, shown.opacity);
    // The shader has already multiplied by the opacity, hence the source factor of one: at 0.25
    // the result is a quarter of the picture plus three quarters of the scene.
    if (shown.opacity < 1) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    drawAreaAndPicture(shown);
    if (sampling_) {
        for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE2}) {
            glActiveTexture(unit);
            glBindTexture(GL_TEXTURE_2D, GLuint(chromaBindings[unit - GL_TEXTURE1]));
        }
        glActiveTexture(GL_TEXTURE0);
    }
}

void VideoPlane::drawAreaAndPicture(const VideoPlacement& shown) const
{
    const PlaneRect whole{0, 0, 1, 1};
    std::optional<PlaneRect> cut;
    // Clipped, so that nothing is drawn outside the area. With no picture, `cut` stays unset and
    // the area is meant to be black throughout.
    if (shown.picture) cut = intersection(*shown.picture, shown.area);
    // The black goes only where the picture leaves the area uncovered.
    for (const PlaneRect& band : outside(shown.area, cut.value_or(PlaneRect{}))) drawQuad(band, whole, false);
    // The bands and the cut do not overlap, so at an opacity below 1 no place is blended twice,
    // which would darken it.
    if (!cut || cut->isEmpty()) return;
    const PlaneRect& p = *shown.picture;
    const float w = p.right - p.left, h = p.bottom - p.top;
    // Texels are measured within the whole picture: one from -0.1 to 1.1 over an area from 0 to 1
    // shows 0.1 / 1.2 = 0.083 to 1.1 / 1.2 = 0.917, cropped and not squeezed.
    drawQuad(*cut, {(cut->left - p.left) / w, (cut->top - p.top) / h, (cut->right - p.left) / w, (cut->bottom - p.top) / h},
             true);
}

}  // namespace glview
