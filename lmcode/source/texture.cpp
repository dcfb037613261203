#include "lmcode/source/texture.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "lmcode/source/alignment.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/matrix_stacks.h"

namespace lm {

std::uint32_t Texture::totalMemory = 0;

int getFormatBytesPerPixel(GLint format)
{
    switch (format) {
    case GL_RGB:
        return 3;
    case GL_RGBA:
    case GL_BGRA_EXT:
        return 4;
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 1;
    }
}

Texture::Texture(unsigned pixelWidth, unsigned pixelHeight, const void* pixels, const TextureConfig& uploadConfig,
                 int rowBytes)
{
    upload(pixelWidth, pixelHeight, pixels, uploadConfig, rowBytes);
}

Texture::~Texture()
{
    if (uid != 0) {
        glDeleteTextures(1, &uid);
        uid = 0;
    }
    totalMemory -= width * height * bytesPerPixel;
}

unsigned Texture::getWidth() const
{
    return scaled ? unsigned(float(width) / matrixStacks().getScreenScale()) : width;
}

unsigned Texture::getHeight() const
{
    return scaled ? unsigned(float(height) / matrixStacks().getScreenScale()) : height;
}

void Texture::upload(unsigned pixelWidth, unsigned pixelHeight, const void* pixels, const TextureConfig& uploadConfig,
                     int rowBytes)
{
    totalMemory -= width * height * bytesPerPixel;
    bytesPerPixel = unsigned(getFormatBytesPerPixel(uploadConfig.format));
    totalMemory += pixelWidth * pixelHeight * bytesPerPixel;
    width = pixelWidth;
    height = pixelHeight;
    config = uploadConfig;
    if (rowBytes != 0) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, rowBytes % 4 == 0 ? 4 : rowBytes % 2 == 0 ? 2 : 1);
    }
    OpenGLState& state = OpenGLState::get();
    state.pushTextureState();
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &uid);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        std::printf("gen error: %x\n", error);
    }
    glBindTexture(GL_TEXTURE_2D, uid);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        std::printf("bind error: %x\n", error);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, config.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, config.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, config.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, config.wrapT);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        std::printf("param error: %x\n", error);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, config.internalFormat, GLsizei(width), GLsizei(height), 0, GLenum(config.format),
                 GLenum(config.type), pixels);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        std::printf("load error: %x\n", error);
    }
    state.popTextureState();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void textureFit(const Rect& bounds, const Texture& texture, int fit, int alignment, std::vector<Point>& coords,
                const std::vector<Point>& points)
{
    const float x = bounds.x, y = bounds.y, w = bounds.width, h = bounds.height;
    const float tw = float(texture.getWidth());
    const float th = float(texture.getHeight());
    if (fit == LM_TEX_FIT_INSIDE) {
        fit = h < w * th / tw ? LM_TEX_FIT_VERTICAL : LM_TEX_FIT_HORIZONTAL;
    }
    if (fit < LM_TEX_FIT_NONE || fit > LM_TEX_FIT_VERTICAL) {
        return;
    }
    float sMax = FLT_MIN;
    float tMax = FLT_MIN;
    const std::size_t count = std::min(coords.size(), points.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Point& p = points[i];
        float s = 0, t = 0;
        switch (fit) {
        case LM_TEX_FIT_NONE:
            s = (p.x - x) / tw;
            t = (p.y - y) / th;
            break;
        case LM_TEX_FIT_EXACT:
            s = (p.x - x) / w;
            t = 1.0f - (p.y - y) / h;
            break;
        case LM_TEX_FIT_HORIZONTAL:
            s = (p.x - x) / w;
            t = (p.y - y) / (w / (tw / th));
            break;
        default:
            s = (p.x - x) / (h / (th / tw));
            t = (p.y - y) / h;
            break;
        }
        coords[i] = Point(s, t, 0);
        sMax = std::max(sMax, s);
        tMax = std::max(tMax, t);
    }
    if (fit == LM_TEX_FIT_EXACT) {
        return;
    }
    const Point offset = alignmentOffset(Point(sMax, tMax, 0), alignment);
    for (std::size_t i = 0; i < count; ++i) {
        coords[i].y = tMax - coords[i].y;
        coords[i].x -= offset.x;
        coords[i].y -= offset.y;
    }
}

}  // namespace lm
