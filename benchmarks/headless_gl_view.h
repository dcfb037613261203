#pragma once

#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"

namespace benchmarks {

// The benchmark's one headless GL view of the given size, made on first use
// (later sizes are ignored) and made current on every call.
inline glview::GLViewController& headlessGLView(int width, int height)
{
    static glview::GLViewController* controller = [width, height] {
        glview::keepDriverLoaded();
        glview::GLViewOptions options;
        options.width = width;
        options.height = height;
        options.headless = true;
        return new glview::GLViewController(options);
    }();
    controller->makeCurrent();
    return *controller;
}

}  // namespace benchmarks
