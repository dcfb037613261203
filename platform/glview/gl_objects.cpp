/*
 * Compiles and links shader programs and sets up textures on whichever context is current.
 */
#include "platform/glview/gl_objects.h"

namespace glview {

namespace {

GLuint compile(GLenum stage, const char* source)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::initializer_list<const char*> attributes)
{
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    GLuint location = 0;
    // Attribute locations take effect only at link time, so they are bound before glLinkProgram.
    for (const char* attribute : attributes) glBindAttribLocation(program, location++, attribute);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it once the program goes too.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

GLuint makeTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // OpenGL ES 2 samples textures whose sides are not powers of two only with clamped edges and a
    // filter without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace glview
