#pragma once

#include <vector>

#include "lmcode/source/color.h"
#include "lmcode/source/rect.h"

namespace lm {
class Shader;
class Texture;
}  // namespace lm

namespace OVL::LiveLayer {

// One interleaved vertex of the background's strip, 40 bytes: position
// (x, y, 0), texture coordinate (u, v, 0) and tint.
struct BlurVertex {
    float x, y, z;
    float u, v, w;
    float red, green, blue, alpha;
};
static_assert(sizeof(BlurVertex) == 40);

// The quads of one frame, drawn with one texture as one triangle strip.
struct BlurBatch {
    lm::Texture* texture = nullptr;
    std::vector<BlurVertex> vertices;
};

// Appends a quad (top-left, bottom-left, top-right, bottom-right, the last
// twice); after the first quad the strip is joined by repeating the first
// corner twice before it, so the first quad adds 5 vertices and every later one 7.
void addQuad(BlurBatch& batch, const lm::Rect& rectangle, const lm::Rect& textureRectangle, const lm::Color& tint);

// The background's program: texture x drawing colour x each vertex's tint.
// Made and linked at the first call (GL thread), kept for the process.
lm::Shader& blurShader();

// Binds the texture and the program, uploads the standard uniforms and draws
// the strip in one call (an empty strip too).
void drawBatch(const BlurBatch& batch);

}  // namespace OVL::LiveLayer
