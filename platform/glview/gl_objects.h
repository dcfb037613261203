#pragma once

#include <GLES2/gl2.h>

#include <initializer_list>

namespace glview {

// A linked program of the two shader sources; the attributes named get the
// locations 0, 1, … in their order. The shaders are released with the
// program. Made on the thread whose GL context is current.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource,
                   std::initializer_list<const char*> attributes);

// A new texture bound to GL_TEXTURE_2D: linear filtering, edges clamped, no
// pixels yet.
GLuint makeTexture();

}  // namespace glview
