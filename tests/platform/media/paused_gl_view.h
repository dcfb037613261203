#pragma once

#include <GLES2/gl2.h>

#include <memory>

#include "platform/glview/gl_view_controller.h"

namespace mediatest {

// Draws one frame of a scene of one colour into `view`, then pauses it: the
// scene is kept, and a video shown on the view is composed at the next frame tick.
inline void pauseOnPlainScene(glview::GLViewController& view, float red, float green, float blue)
{
    view.setDelegate({nullptr, [red, green, blue] {
                          glClearColor(red, green, blue, 1);
                          glClear(GL_COLOR_BUFFER_BIT);
                      },
                      nullptr, nullptr});
    view.startAnimation();
    view.frame();
    view.stopAnimation();
}

// A headless GL view of the size whose kept scene is blue, paused.
inline std::shared_ptr<glview::GLViewController> makePausedGLView(int width, int height)
{
    glview::GLViewOptions options;
    options.width = width;
    options.height = height;
    options.headless = true;
    auto view = std::make_shared<glview::GLViewController>(options);
    if (view->isValid()) pauseOnPlainScene(*view, 0, 0, 1);
    return view;
}

}  // namespace mediatest
