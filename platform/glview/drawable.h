#pragma once

#include <memory>

#include "platform/glview/touch.h"
#include "platform/glview/upload_context.h"

namespace glview {

// Where the GL view draws: an OpenGL ES 2 context with a drawable of RGBA 8,
// depth 24 and stencil 8 bits, frame buffer 0. Two kinds exist: off screen
// (HeadlessDrawable) and in a window (WindowDrawable).
class Drawable {
public:
    virtual ~Drawable() = default;

    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // Makes the view's context current on the calling (main) thread.
    virtual bool makeCurrent() = 0;
    // Shows what was drawn (a window swaps its buffers; off screen it only flushes).
    virtual void present() = 0;
    // A new context in the share group of this one, or null.
    virtual std::unique_ptr<UploadContext> createUploadContext() = 0;

    // Input of a window, delivered to the handlers; off screen there is none.
    struct Input {
        TouchHandler touches;
        std::function<void()> closeRequested;
    };
    virtual void pollInput(const Input& input) = 0;
};

}  // namespace glview
