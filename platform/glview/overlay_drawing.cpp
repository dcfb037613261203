/*
 * Turns the quads of an OverlayPicture into triangles and draws them in up to four calls. fill
 * sorts the vertices into runs, textured ones before flat ones, and keeps the length of each run;
 * draw refills when the revision or the filter setting differs, then finds a run's start by adding
 * up the lengths before it. Both programs take the position from slot 0, and the flat one also
 * reads a colour from slot 1. The quads do not overlap, so drawing them by kind instead of by
 * place gives the same result.
 */
#include "platform/glview/overlay_drawing.h"

#include "platform/glview/gl_objects.h"

#include <GLES2/gl2.h>

#include <array>
#include <cstddef>
#include <vector>

namespace glview {

namespace {

// The picture has the toolkit's rows (top first) and cairo's byte order,
// which arrives in an RGBA texture as B, G, R, A.
const char* const kTexturedVertex = R"(
attribute vec2 position;
varying vec2 coordinate;
void main() {
    coordinate = vec2(position.x * 0.5 + 0.5, 0.5 - position.y * 0.5);
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// Red arrives in the texture's blue channel, so the swizzle puts it back. The colour is already
// premultiplied.
const char* const kTexturedFragment = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 coordinate;
void main() {
    gl_FragColor = texture2D(picture, coordinate).bgra;
}
)";

const char* const kFlatVertex = R"(
attribute vec2 position;
attribute vec4 colour;
varying vec4 flatColour;
void main() {
    flatColour = colour;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

const char* const kFlatFragment = R"(
precision mediump float;
varying vec4 flatColour;
void main() {
    gl_FragColor = flatColour;
}
)";

// Position and colour are interleaved: draw passes the size of this struct as the stride.
struct Vertex {
    float x = 0;
    float y = 0;
    std::array<std::uint8_t, 4> rgba{};
};

// Two triangles over `rect` of a picture `width` × `height`, in clip space.
void addQuad(std::vector<Vertex>& vertices, const PictureQuad& quad, float width, float height)
{
    // In a picture 800 wide, a quad at x 200 and 400 wide runs from 2 * 200 / 800 - 1 = -0.5 to
    // 0.5. Rows count downwards and clip space upwards, so row 0 becomes 1.
    const float x0 = 2 * float(quad.rect.x) / width - 1, x1 = 2 * float(quad.rect.x + quad.rect.width) / width - 1;
    const float top = 1 - 2 * float(quad.rect.y) / height;
    const float bottom = 1 - 2 * float(quad.rect.y + quad.rect.height) / height;
    // The word is ARGB from the high byte down and the attribute wants R, G, B, A: 0x80402010
    // becomes 0x40, 0x20, 0x10, 0x80.
    const std::uint32_t w = quad.word;
    const std::array<std::uint8_t, 4> rgba{std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w),
                                           std::uint8_t(w >> 24)};
    for (const auto& [x, y] : {std::pair{x0, bottom}, {x1, bottom}, {x0, top}, {x0, top}, {x1, bottom}, {x1, top}})
        vertices.push_back({x, y, rgba});
}

}  // namespace

OverlayDrawing::OverlayDrawing()
{
    texturedProgram_ = linkProgram(kTexturedVertex, kTexturedFragment, {"position"});
    flatProgram_ = linkProgram(kFlatVertex, kFlatFragment, {"position", "colour"});
    glGenBuffers(1, &buffer_);
}

OverlayDrawing::~OverlayDrawing()
{
    glDeleteBuffers(1, &buffer_);
    glDeleteProgram(flatProgram_);
    glDeleteProgram(texturedProgram_);
}

void OverlayDrawing::fill(const OverlayPicture& picture, bool filtered)
{
    const std::vector<PictureQuad> quads = picture.quads(filtered);
    const float width = float(picture.width()), height = float(picture.height());
    std::vector<Vertex> vertices;
    vertices.reserve(quads.size() * 6);
    const auto add = [&](QuadKind kind, bool opaque) {
        const std::size_t before = vertices.size();
        for (const PictureQuad& quad : quads) {
            // The `opaque` argument matters to flat quads alone, so each quad lands in exactly one
            // run.
            const bool opaqueFlat = (quad.word >> 24) == 0xFF;
            if (quad.kind == kind && (kind != QuadKind::Flat || opaqueFlat == opaque))
                addQuad(vertices, quad, width, height);
        }
        return int(vertices.size() - before);
    };
    blended_ = add(QuadKind::Blended, false);
    opaque_ = add(QuadKind::Opaque, true);
    flatBlended_ = add(QuadKind::Flat, false);
    flatOpaque_ = add(QuadKind::Flat, true);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    revision_ = picture.revision();
    filtered_ = filtered;
}

void OverlayDrawing::draw(const OverlayPicture& picture, unsigned texture, bool filtered)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The buffer has to be bound before this, as fill uploads into it. `revision_` starts at -1
    // and a picture's at 0, so the first draw fills.
    if (picture.revision() != revision_ || filtered != filtered_) fill(picture, filtered);
    const auto* colour = reinterpret_cast<const void*>(offsetof(Vertex, rgba));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(0);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const auto run = [](bool blend, int first, int count) {
        if (count == 0) return;
        if (blend) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, first, count);
    };
    // Binds on the active unit, while nothing here sets the `picture` sampler, which starts at
    // unit 0; unit 0 must therefore be active on entry.
    glBindTexture(GL_TEXTURE_2D, texture);
    glUseProgram(texturedProgram_);
    run(true, 0, blended_);
    run(false, blended_, opaque_);
    if (flatBlended_ + flatOpaque_ == 0) return;
    glUseProgram(flatProgram_);
    // Normalised, so bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), colour);
    glEnableVertexAttribArray(1);
    run(true, blended_ + opaque_, flatBlended_);
    run(false, blended_ + opaque_ + flatBlended_, flatOpaque_);
}

}  // namespace glview
