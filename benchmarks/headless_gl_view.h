#pragma once

#include <GLES2/gl2.h>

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

// The start of a bare GLES2 frame drawn to compare with the framework's: the
// whole view cleared to black, the framework window's blending, the program
// in use with its attribute 0 on.
inline void startBareFrame(int width, int height, GLuint program)
{
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glEnableVertexAttribArray(0);
}

}  // namespace benchmarks
