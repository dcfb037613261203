#pragma once

#include <memory>

#include "platform/glview/gl_view_controller.h"

namespace glviewtest {

// The 64 × 48 point headless view the GL view tests draw in.
inline std::unique_ptr<glview::GLViewController> makeSmallHeadlessView()
{
    glview::GLViewOptions options;
    options.width = 64;
    options.height = 48;
    options.headless = true;
    return std::make_unique<glview::GLViewController>(options);
}

}  // namespace glviewtest
