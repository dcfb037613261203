#pragma once

#include "platform/glview/gl_view_controller.h"

namespace lmtest {

// The one off-screen GL view of the test executable. The framework's drawing
// state lives as long as the process and keeps its programs in the context
// it was created with, so every GL test draws into this view. It is made
// current on each call.
glview::GLViewController& glView();

// Pixel size of glView().
constexpr int kViewWidth = 256;
constexpr int kViewHeight = 192;

}  // namespace lmtest
