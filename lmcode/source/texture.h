#pragma once

#include <cstdint>
#include <vector>

#include <GLES2/gl2.h>

#include "lmcode/source/color.h"
#include "lmcode/source/point.h"
#include "lmcode/source/rect.h"

namespace lm {

// Upload settings of a texture.
struct TextureConfig {
    explicit TextureConfig(GLint pixelFormat = GL_RGB) : format(pixelFormat), internalFormat(pixelFormat) {}

    GLint format;
    GLint internalFormat;
    GLint type = GL_UNSIGNED_BYTE;
    GLint minFilter = GL_LINEAR;
    GLint magFilter = GL_LINEAR;
    GLint wrapS = GL_CLAMP_TO_EDGE;
    GLint wrapT = GL_CLAMP_TO_EDGE;
    // Kept with the settings, never passed to GL.
    Color borderColor = Color::transparent;
};

// 3 for GL_RGB, 4 for GL_RGBA and GL_BGRA_EXT, 2 for GL_LUMINANCE_ALPHA, 1 otherwise.
int getFormatBytesPerPixel(GLint format);

// A two-dimensional GL texture owned by one framework object (a shape's
// picture, a frame buffer's attachment, a copy of what a frame buffer drew).
// Uploaded once, in the constructor, on the current context; deleted on the
// main thread.
class Texture {
public:
    // Raw pixels, rows bottom-up as GL takes them; null pixels only allocate
    // storage. rowBytes 0 leaves the unpack alignment alone.
    Texture(unsigned width, unsigned height, const void* pixels, const TextureConfig& config, int rowBytes = 0);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    bool isValid() const { return uid != 0; }
    GLuint getUid() const { return uid; }
    // Size in points (pixels; divided by the screen scale for pictures of a
    // scale variant).
    unsigned getWidth() const;
    unsigned getHeight() const;
    unsigned getPixelWidth() const { return width; }
    unsigned getPixelHeight() const { return height; }
    unsigned getBytesPerPixel() const { return bytesPerPixel; }
    TextureConfig getConfig() const { return config; }
    // For the shader's alpha-mask flag: neither 0 nor 3 bytes per pixel.
    bool isAlphaMask() const { return bytesPerPixel != 0 && bytesPerPixel != 3; }

    // Bytes of all live uploaded textures.
    static std::uint32_t totalMemory;

protected:
    void upload(unsigned pixelWidth, unsigned pixelHeight, const void* pixels, const TextureConfig& uploadConfig,
                int rowBytes);

    TextureConfig config;
    GLuint uid = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned bytesPerPixel = 0;
    bool scaled = false;
};

// Texture-fit codes of textureFit.
enum TextureFit : int {
    LM_TEX_FIT_NONE = 0,
    LM_TEX_FIT_EXACT = 1,
    LM_TEX_FIT_HORIZONTAL = 2,
    LM_TEX_FIT_VERTICAL = 3,
    LM_TEX_FIT_INSIDE = 4,
};

// One texture coordinate per point (coords already as long as points) that
// maps the texture onto an outline with the given bounds, fit and alignment.
void textureFit(const Rect& bounds, const Texture& texture, int fit, int alignment, std::vector<Point>& coords,
                const std::vector<Point>& points);

}  // namespace lm
