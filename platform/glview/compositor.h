#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace glview {

// Lays a picture (the toolkit's views) over the GL view's frame on the GPU.
// The scene is drawn into a frame buffer of its own (colour texture, depth
// 24 and stencil 8), so the frame can be composed again from the last scene
// when only the picture changed (the view paused). The picture is a texture,
// uploaded only when it is given anew. Needs the view's context current for
// every call, including the destructor.
class Compositor {
public:
    Compositor();
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Binds the scene frame buffer (made or resized to the drawable's
    // pixels); false, with frame buffer 0 bound, when this GL cannot make it.
    bool beginScene(int width, int height);
    // Binds frame buffer 0 again.
    void endScene();
    // Whether a scene was drawn that compose can show again.
    bool hasScene() const { return sceneDrawn_; }

    // Takes a new picture: premultiplied 32-bit ARGB in native byte order
    // (cairo's image format), rows from the top, `stride` bytes apart.
    void setOverlay(const std::uint8_t* argb, int width, int height, int stride);
    void clearOverlay() { overlayWidth_ = overlayHeight_ = 0; }
    // Pictures uploaded as textures so far.
    long overlayUploads() const { return uploads_; }

    // Draws the last scene (when there is one) and the picture over it into
    // frame buffer 0 of the given pixel size, blending by the picture's alpha
    // only over the rows where the picture is not transparent.
    // Leaves the GL state as it found it.
    void compose(int width, int height);

private:
    void releaseScene();
    void drawQuad(unsigned texture, bool flipRows, bool blend, float top, float bottom);

    unsigned program_ = 0;
    int swizzleLocation_ = -1;
    int flipLocation_ = -1;
    unsigned sceneFramebuffer_ = 0;
    unsigned sceneTexture_ = 0;
    unsigned sceneDepthStencil_ = 0;
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;
    bool sceneDrawn_ = false;
    bool sceneUnavailable_ = false;
    unsigned overlayTexture_ = 0;
    int overlayWidth_ = 0;
    int overlayHeight_ = 0;
    // Runs of rows [first, end) of the picture that are not transparent.
    std::vector<std::pair<int, int>> overlayBands_;
    long uploads_ = 0;
};

}  // namespace glview
