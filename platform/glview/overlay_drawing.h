#pragma once

#include "platform/glview/overlay_picture.h"

namespace glview {

// Draws a picture's quads (OverlayTiles) into the bound frame buffer from
// one vertex buffer, made again only when the picture changes: the opaque
// quads written, the others blended (premultiplied), flat ones without
// sampling the texture. Needs the view's context current for every call,
// including the destructor; the caller saves and restores the GL state.
class OverlayDrawing {
public:
    OverlayDrawing();
    ~OverlayDrawing();
    OverlayDrawing(const OverlayDrawing&) = delete;
    OverlayDrawing& operator=(const OverlayDrawing&) = delete;

    // Lays `picture`, uploaded to `texture` (cairo's bytes in an RGBA
    // texture), over the whole viewport; `filtered` when it is stretched.
    void draw(const OverlayPicture& picture, unsigned texture, bool filtered);

private:
    void fill(const OverlayPicture& picture, bool filtered);

    unsigned texturedProgram_ = 0;
    unsigned flatProgram_ = 0;
    unsigned buffer_ = 0;
    long revision_ = -1;
    bool filtered_ = false;
    // Vertices of each kind of quad, in the buffer in this order.
    int blended_ = 0;
    int opaque_ = 0;
    int flatBlended_ = 0;
    int flatOpaque_ = 0;
};

}  // namespace glview
