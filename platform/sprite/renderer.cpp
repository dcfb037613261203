/*
 * Flattens a scene into textured quads and draws them with OpenGL. quads walks the tree, combining
 * transforms and opacities on the way down, and sorts the result by z; draw maps the corners to
 * clip space and issues one call for each stretch of neighbours that share a texture and blend
 * kind. Colours are premultiplied by alpha, so one blend function serves both kinds. Uploaded
 * textures are cached by address until their source is gone. draw and releaseGL need a current GL
 * context, and releaseGL must run before that context goes, since the destructor deletes no GL
 * names.
 */
#include "platform/sprite/renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

#include "platform/glview/gl_objects.h"
#include "platform/sprite/emitter.h"

namespace sprite {

namespace {

const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 coordinate;
attribute vec4 color;
varying vec2 vCoordinate;
varying vec4 vColor;
void main() {
    vCoordinate = coordinate;
    vColor = color;
    gl_Position = vec4(position, 0.0, 1.0);
})";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 vCoordinate;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(picture, vCoordinate) * vColor;
})";

ui::Point apply(const ui::AffineTransform& t, ui::Point p)
{
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// Gives the transform that applies `inner` first, then `outer`. With inner a move by (1, 0) and
// outer a scale of 2, tx becomes 2, so (1, 0) lands on 2 * 1 + 2 = 4, the same as 2 * (1 + 1).
ui::AffineTransform concat(const ui::AffineTransform& inner, const ui::AffineTransform& outer)
{
    return {inner.a * outer.a + inner.b * outer.c,   inner.a * outer.b + inner.b * outer.d,
            inner.c * outer.a + inner.d * outer.c,   inner.c * outer.b + inner.d * outer.d,
            inner.tx * outer.a + inner.ty * outer.c + outer.tx, inner.tx * outer.b + inner.ty * outer.d + outer.ty};
}

void addQuad(std::vector<Renderer::Quad>& out, const ui::AffineTransform& toScene, ui::Point centre, ui::Size size,
             const std::shared_ptr<Texture>& texture, ui::Color color, double alpha, double z, bool additive)
{
    if (alpha <= 0 || size.width <= 0 || size.height <= 0) return;
    const double w = size.width / 2, h = size.height / 2;
    Renderer::Quad q;
    q.z = z;
    q.texture = texture;
    q.additive = additive;
    // Top left, top right, bottom left, bottom right with y up; kCoordinates and kOrder in draw
    // count on this order.
    const ui::Point local[4] = {{centre.x - w, centre.y + h}, {centre.x + w, centre.y + h}, {centre.x - w, centre.y - h}, {centre.x + w, centre.y - h}};
    for (int i = 0; i < 4; ++i) q.corners[i] = apply(toScene, local[i]);
    // Clamped only here, so a node alpha above 1 can still make up for a lower one elsewhere in
    // the chain.
    const float a = static_cast<float>(std::clamp(alpha * color.alpha, 0.0, 1.0));
    q.color[0] = static_cast<float>(color.red) * a;
    q.color[1] = static_cast<float>(color.green) * a;
    q.color[2] = static_cast<float>(color.blue) * a;
    // Zero alpha makes the blend function keep the whole destination, so the quad just adds its
    // light. White at half opacity gives (0.5, 0.5, 0.5, 0) when additive and (0.5, 0.5, 0.5, 0.5)
    // otherwise.
    q.color[3] = additive ? 0.0f : a;
    out.push_back(std::move(q));
}

void collect(const Node& node, const ui::AffineTransform& parentToScene, double parentAlpha, std::vector<Renderer::Quad>& out)
{
    if (node.isHidden()) return;
    const auto toScene = concat(node.transformToParent(), parentToScene);
    const double alpha = parentAlpha * node.alpha();
    // Nothing below can show either, as children multiply this alpha; hiding a node drops its
    // subtree in the same way.
    if (alpha <= 0) return;
    // The node's own picture goes in before its particles, and those before its children. That is
    // the drawing order wherever z is equal.
    if (node.texture()) addQuad(out, toScene, {0, 0}, node.size(), node.texture(), node.color(), alpha, node.zPosition(), false);
    if (const auto* emitter = dynamic_cast<const Emitter*>(&node); emitter && emitter->particleTexture()) {
        const auto size = emitter->particleTexture()->size();
        const auto& d = emitter->description();
        for (const auto& p : emitter->particles())
            addQuad(out, toScene, p.position, {size.width * p.scale, size.height * p.scale}, emitter->particleTexture(), d.color,
                    alpha * emitter->particleAlpha(p), node.zPosition(), d.additive);
    }
    for (const auto& child : node.children()) collect(*child, toScene, alpha, out);
}

}  // namespace

Renderer::~Renderer() = default;

std::vector<Renderer::Quad> Renderer::quads(const Scene& scene)
{
    std::vector<Quad> out;
    // Of the scene node itself only the alpha is passed down; its children start from the identity
    // transform.
    for (const auto& child : scene.children()) collect(*child, ui::AffineTransform::identity(), scene.alpha(), out);
    // The sort must be stable to keep tree order among equal z. A node's z is compared across the
    // whole scene and is not added to its parent's.
    std::stable_sort(out.begin(), out.end(), [](const Quad& a, const Quad& b) { return a.z < b.z; });
    return out;
}

void Renderer::ensureProgram()
{
    if (program_) return;
    // draw feeds attributes 0, 1 and 2 as position, coordinate and colour, so the order of these
    // names has to match.
    program_ = glview::linkProgram(kVertexShader, kFragmentShader, {"position", "coordinate", "color"});
    glGenBuffers(1, &buffer_);
}

GLuint Renderer::textureFor(const std::shared_ptr<Texture>& texture)
{
    auto it = textures_.find(texture.get());
    // The key is a bare address, which a new texture may get after an old one dies. An expired
    // entry is therefore deleted and uploaded afresh, even though the address matches.
    if (it != textures_.end() && !it->second.texture.expired()) return it->second.name;
    if (it != textures_.end()) {
        glDeleteTextures(1, &it->second.name);
        textures_.erase(it);
    }
    const auto& image = texture->image();
    cairo_surface_t* surface = image->surface();
    // Cairo may still have drawing pending; it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, which may be longer than width * 4 bytes.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Pixels are native 32-bit words with alpha in the top byte, so shifts work in either
            // byte order: 0x80402010 is written as 0x40, 0x20, 0x10, 0x80.
            const std::uint32_t argb = row[x];
            auto* out = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
            out[0] = static_cast<std::uint8_t>(argb >> 16);
            out[1] = static_cast<std::uint8_t>(argb >> 8);
            out[2] = static_cast<std::uint8_t>(argb);
            out[3] = static_cast<std::uint8_t>(argb >> 24);
        }
    }
    GLuint name = glview::makeTexture();
    // Writes to the currently bound texture, so this counts on makeTexture leaving the new name
    // bound.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    textures_[texture.get()] = {texture, name};
    return name;
}

void Renderer::draw(const Scene& scene, int pixelWidth, int pixelHeight)
{
    ensureProgram();
    // Frees the GL copies of textures that have died since the last frame, including those no quad
    // asks for again.
    std::erase_if(textures_, [](auto& entry) {
        if (!entry.second.texture.expired()) return false;
        glDeleteTextures(1, &entry.second.name);
        return true;
    });
    glViewport(0, 0, pixelWidth, pixelHeight);
    const auto bg = scene.backgroundColor();
    glClearColor(static_cast<float>(bg.red), static_cast<float>(bg.green), static_cast<float>(bg.blue), static_cast<float>(bg.alpha));
    glClear(GL_COLOR_BUFFER_BIT);
    const auto list = quads(scene);
    quadsDrawn_ = list.size();
    // The clear has already happened, so an empty scene still shows its background.
    if (list.empty()) return;

    const auto size = scene.sceneSize();
    const auto anchor = scene.anchorPoint();
    // Maps scene points to -1..1. For a width of 640 and an anchor of 0.5, x = 0 gives 0 and x =
    // 320 gives (0.5 + 0.5) * 2 - 1 = 1.
    auto ndc = [&](ui::Point p) {
        return std::pair<float, float>{static_cast<float>((p.x / size.width + anchor.x) * 2 - 1),
                                       static_cast<float>((p.y / size.height + anchor.y) * 2 - 1)};
    };
    std::vector<float> vertices;
    // Six vertices of eight floats for each quad; room for the whole list means no batch has to
    // grow the vector.
    vertices.reserve(list.size() * 6 * 8);
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "picture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    static const float kCoordinates[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Two triangles that share the edge between corners 1 and 2.
    static const int kOrder[6] = {0, 1, 2, 2, 1, 3};
    std::size_t begin = 0;
    while (begin < list.size()) {
        std::size_t end = begin;
        vertices.clear();
        // Only neighbours are joined: gathering equal textures from further along would break the
        // z order.
        while (end < list.size() && list[end].texture == list[begin].texture && list[end].additive == list[begin].additive) {
            for (int k : kOrder) {
                auto [x, y] = ndc(list[end].corners[k]);
                vertices.insert(vertices.end(), {x, y, kCoordinates[k][0], kCoordinates[k][1], list[end].color[0],
                                                 list[end].color[1], list[end].color[2], list[end].color[3]});
            }
            ++end;
        }
        glBindTexture(GL_TEXTURE_2D, textureFor(list[begin].texture));
        // The source is already multiplied by its alpha, hence GL_ONE. Additive quads carry alpha
        // 0, which turns the destination factor into 1.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
        const auto stride = static_cast<GLsizei>(8 * sizeof(float));
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        // With a buffer bound, the pointer is a byte offset into it: position at float 0,
        // coordinate at 2, colour at 4.
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>((end - begin) * 6));
        begin = end;
    }
    for (GLuint i = 0; i < 3; ++i) glDisableVertexAttribArray(i);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

void Renderer::releaseGL()
{
    for (auto& [key, uploaded] : textures_) glDeleteTextures(1, &uploaded.name);
    textures_.clear();
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
    // Zeroed names make ensureProgram build everything again if draw is called later.
    buffer_ = program_ = 0;
}

}  // namespace sprite
