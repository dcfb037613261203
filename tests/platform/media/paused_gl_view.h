#pragma once

#include <GLES2/gl2.h>

#include <memory>

#include "platform/glview/gl_view_controller.h"

namespace mediatest {

// A headless GL view of the size whose kept scene is blue, paused: a video
// shown on it is composed at the next frame tick.
inline std::shared_ptr<glview::GLViewController> makePausedGLView(int width, int height)
{
    glview::GLViewOptions options;
    options.width = width;
    options.height = height;
    options.headless = true;
    auto view = std::make_shared<glview::GLViewController>(options);
    if (!view->isValid()) return view;
    view->setDelegate({nullptr, [] {
                           glClearColor(0, 0, 1, 1);
                           glClear(GL_COLOR_BUFFER_BIT);
                       },
                       nullptr, nullptr});
    view->startAnimation();
    view->frame();
    view->stopAnimation();
    return view;
}

}  // namespace mediatest
