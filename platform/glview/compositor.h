#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/glview/overlay_drawing.h"
#include "platform/glview/overlay_picture.h"
#include "platform/glview/video_plane.h"

namespace glview {

// Lays a picture (the toolkit's views) over the GL view's frame on the GPU.
// Running frames draw the scene straight into frame buffer 0 and lay the
// picture over it as quads over the squares where it shows anything
// (OverlayDrawing: opaque ones written, flat ones not sampled). A
// scene that must be composed again later (the view paused, a screenshot)
// is drawn once more into a frame buffer of the compositor's own (colour
// texture, depth 24 and stencil 8), which compose then draws under the
// picture. The picture is a texture, uploaded only where its rows changed.
// Needs the view's context current for every call, including the
// destructor.
class Compositor {
public:
    Compositor();
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Binds frame buffer 0 with the viewport over the drawable's pixels for
    // a running frame's scene; a kept scene is let go.
    void beginScene(int width, int height);
    // Binds the compositor's own frame buffer (made or resized to the
    // drawable's pixels) for a scene to keep; false, with frame buffer 0
    // bound, when this GL cannot make it.
    bool beginKeptScene(int width, int height);
    // Binds frame buffer 0 again.
    void endScene();
    // Whether a kept scene exists that compose shows again.
    bool hasScene() const { return sceneKept_; }

    // Takes a new picture: premultiplied 32-bit ARGB in native byte order
    // (cairo's image format), rows from the top, `stride` bytes apart.
    void setOverlay(const std::uint8_t* argb, int width, int height, int stride);
    void clearOverlay()
    {
        picture_.clear();
        changedSinceCompose_ = true;
    }
    // The video drawn between the scene and the picture (made at the first
    // call), and its removal, which deletes its texture.
    VideoPlane& videoPlane();
    bool hasVideoPlane() const { return video_ != nullptr; }
    void removeVideoPlane();
    // Marks the video as changed: the next frame composes again.
    void videoChanged() { changedSinceCompose_ = true; }

    // Whether a picture or the video changed what compose shows since it last ran.
    bool changedSinceCompose() const { return changedSinceCompose_; }
    // Pictures taken so far (each uploaded where it changed).
    long overlayUploads() const { return uploads_; }
    // Rows of pictures uploaded so far.
    long overlayRowsUploaded() const { return rowsUploaded_; }

    // Draws the kept scene (when there is one), the video and the picture over it into
    // frame buffer 0 of the given pixel size, blending by the picture's alpha
    // only over the squares where the picture is not transparent (after a
    // running frame's scene, straight over it). Leaves the GL state as it
    // found it.
    void compose(int width, int height);

private:
    void releaseScene();
    bool makeSceneFramebuffer(int width, int height);
    void drawQuad(unsigned texture, float left, float top, float right, float bottom);

    unsigned program_ = 0;
    unsigned sceneFramebuffer_ = 0;
    unsigned sceneTexture_ = 0;
    unsigned sceneDepthStencil_ = 0;
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;
    bool sceneKept_ = false;
    bool sceneUnavailable_ = false;
    OverlayPicture picture_;
    OverlayDrawing overlayDrawing_;
    std::unique_ptr<VideoPlane> video_;
    unsigned overlayTexture_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    long uploads_ = 0;
    long rowsUploaded_ = 0;
    bool changedSinceCompose_ = false;
};

}  // namespace glview
