#pragma once

#include <GLES2/gl2.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sprite/scene.h"

namespace sprite {

// Draws a sprite scene with OpenGL ES 2 into the current frame buffer: the
// background, then every textured node and particle in the order of their
// z positions (ties in tree order), stretched over the viewport. Textures are
// uploaded on first use and kept while they live. Use it on the thread whose
// context is current, with that context alive until `releaseGL`.
class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void draw(const Scene& scene, int pixelWidth, int pixelHeight);
    // Frees the GL objects (the context must be current).
    void releaseGL();
    // Quads of the last frame.
    std::size_t quadsDrawn() const { return quadsDrawn_; }

    struct Quad {
        double z = 0;
        std::shared_ptr<Texture> texture;
        ui::Point corners[4];  // scene points: top left, top right, bottom left, bottom right
        float color[4] = {1, 1, 1, 1};  // premultiplied
        bool additive = false;
    };
    // What a frame of the scene draws, in drawing order (no GL needed).
    static std::vector<Quad> quads(const Scene& scene);

private:
    GLuint textureFor(const std::shared_ptr<Texture>& texture);
    void ensureProgram();

    GLuint program_ = 0;
    GLuint buffer_ = 0;
    struct Uploaded {
        std::weak_ptr<Texture> texture;
        GLuint name = 0;
    };
    std::unordered_map<const Texture*, Uploaded> textures_;
    std::size_t quadsDrawn_ = 0;
};

}  // namespace sprite
