#pragma once

#include <cstdint>
#include <vector>

#include "platform/glview/overlay_picture.h"

namespace glview {

// Lays a picture (the toolkit's views) over the GL view's frame on the GPU.
// Where frame buffer 0 keeps its pixels from one frame to the next (off
// screen, or a window with preserved swaps), the scene is drawn straight
// into it, and before each picture is blended the scene's pixels under the
// picture's content are copied aside, so a paused view can be composed again
// with a new picture. Elsewhere the scene is drawn into a frame buffer of its
// own (colour texture, depth 24 and stencil 8) that is drawn to frame buffer
// 0 under the picture each frame. The picture is a texture, uploaded only
// where its rows changed, and blended as quads over the rectangles where it
// shows anything. Needs the view's context current for every call,
// including the destructor.
class Compositor {
public:
    // `frameKept`: frame buffer 0 keeps its pixels after a frame is presented.
    explicit Compositor(bool frameKept);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Binds the frame buffer the scene is drawn into, with the viewport over
    // the drawable's pixels; false, with frame buffer 0 bound, when this GL
    // cannot make a frame buffer of the scene's own.
    bool beginScene(int width, int height);
    // Binds frame buffer 0 again.
    void endScene();
    // Whether a scene was drawn that compose can show again.
    bool hasScene() const { return sceneDrawn_; }

    // Takes a new picture: premultiplied 32-bit ARGB in native byte order
    // (cairo's image format), rows from the top, `stride` bytes apart.
    void setOverlay(const std::uint8_t* argb, int width, int height, int stride);
    void clearOverlay() { picture_.clear(); }
    // Pictures taken so far (each uploaded where it changed).
    long overlayUploads() const { return uploads_; }
    // Rows of pictures uploaded so far.
    long overlayRowsUploaded() const { return rowsUploaded_; }

    // Draws the last scene (when there is one) and the picture over it into
    // frame buffer 0 of the given pixel size, blending by the picture's alpha
    // only over the rectangles where the picture is not transparent.
    // Leaves the GL state as it found it.
    void compose(int width, int height);

private:
    void releaseScene();
    bool makeSceneFramebuffer(int width, int height);
    // The drawable's pixels under a rectangle of the picture, rows from the
    // bottom as GL counts them.
    PixelRect drawableRect(const PixelRect& pictureRect, int width, int height) const;
    void keepSceneUnder(const std::vector<PixelRect>& rects, int width, int height);
    void drawQuad(unsigned texture, bool pictureRows, bool blend, float left, float top, float right, float bottom);

    bool frameKept_;
    unsigned program_ = 0;
    int swizzleLocation_ = -1;
    int flipLocation_ = -1;
    // The scene's own frame buffer, where frame buffer 0 is not kept.
    unsigned sceneFramebuffer_ = 0;
    unsigned sceneTexture_ = 0;
    unsigned sceneDepthStencil_ = 0;
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;
    bool sceneDrawn_ = false;
    bool sceneUnavailable_ = false;
    // Where the scene is drawn into frame buffer 0: whether it holds a scene
    // no picture was blended over yet, and the scene's pixels kept from under
    // the rectangles (drawable pixels, from the bottom) blended last.
    bool sceneFresh_ = false;
    unsigned keptTexture_ = 0;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
    std::vector<PixelRect> keptRects_;
    OverlayPicture picture_;
    unsigned overlayTexture_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    long uploads_ = 0;
    long rowsUploaded_ = 0;
};

}  // namespace glview
