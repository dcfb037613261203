/*
 * Turns images or raw pixels into GL textures and computes the coordinates that lay a texture over
 * an outline. Image constructors and finishLoading go through uploadImage, which either picks a
 * configuration and calls upload or falls back to usePlaceholder; the raw-pixel constructor calls
 * upload directly. The byte total in totalMemory is changed by upload and the destructor, and
 * leaves placeholders out. BindingGuard brackets the GL work so the previous binding returns
 * afterwards. Sizes are stored in pixels, while textureFit works with getWidth and getHeight,
 * which may be divided by the screen scale.
 */
#include "lmcode/source/texture.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "lmcode/source/alignment.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/image.h"
#include "lmcode/source/matrix_stacks.h"
#include "platform/foundation/run_loop.h"

namespace lm {

// Atomic because uploads on worker threads change it as well as those on the main thread.
std::atomic<std::uint64_t> Texture::totalMemory{0};

// Counts one byte per channel from the format alone; the pixel type is not considered.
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

namespace {

// Keeps the texture binding around an upload. The main thread's binding is
// the framework's record (the GL state's texture stack); a worker thread's
// upload context has a binding of its own, which is read from and given back
// to that context without touching the record the main thread draws with.
class BindingGuard {
public:
    // The thread is tested once and remembered, so the destructor undoes the same branch that was
    // taken here.
    BindingGuard() : onMainThread(foundation::RunLoop::isMainThread())
    {
        if (onMainThread) {
            OpenGLState::get().pushTextureState();
        } else {
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved);
        }
    }
    ~BindingGuard()
    {
        if (onMainThread) {
            OpenGLState::get().popTextureState();
        } else {
            glBindTexture(GL_TEXTURE_2D, GLuint(saved));
        }
    }
    // A copy would restore the binding, or pop the texture stack, a second time.
    BindingGuard(const BindingGuard&) = delete;
    BindingGuard& operator=(const BindingGuard&) = delete;

private:
    bool onMainThread;
    GLint saved = 0;
};

constexpr unsigned kPlaceholderSize = 20;

// The shared picture of an unreadable image, uploaded on first need and
// kept for the life of the process.
GLuint placeholderUid()
{
    // A static local is initialised once even when several threads arrive together, so later calls
    // only return the name.
    static const GLuint uid = [] {
        std::vector<unsigned char> pixels(kPlaceholderSize * kPlaceholderSize * 3, 0);
        for (unsigned row = 0; row < kPlaceholderSize; ++row) {
            for (unsigned column = 0; column < kPlaceholderSize; ++column) {
                const bool edge = row == 0 || row == kPlaceholderSize - 1 || column == 0 ||
                                  column == kPlaceholderSize - 1;
                const bool diagonal = row == column || row + column == kPlaceholderSize - 1;
                if (edge || diagonal) {
                    // Only the red byte is set; green and blue keep the vector's zeros. Row 1,
                    // column 1 lies on the diagonal and writes byte (20 + 1) * 3 = 63.
                    pixels[(row * kPlaceholderSize + column) * 3] = 255;
                }
            }
        }
        GLuint name = 0;
        // Must precede the bind below, or the guard would save the placeholder as the binding to
        // restore.
        BindingGuard binding;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // GL's default minifying filter needs mipmaps, which are not made here. ES 2 also requires
        // edge clamping for sides that are not powers of two, such as 20, so without these
        // settings the texture would sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A row is 20 * 3 = 60 bytes, a multiple of 4, so this alignment adds no padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLsizei(kPlaceholderSize), GLsizei(kPlaceholderSize), 0, GL_RGB,
                     GL_UNSIGNED_BYTE, pixels.data());
        return name;
    }();
    return uid;
}

std::uint64_t memoryOf(unsigned width, unsigned height, unsigned bytesPerPixel)
{
    // Widening the first factor makes the whole product 64-bit: 65536 x 65536 x 4 would wrap in 32
    // bits.
    return std::uint64_t(width) * height * bytesPerPixel;
}

// The inverse of getFormatBytesPerPixel for depths 1 to 4, so an image's depth survives the round
// trip through its configuration.
GLint formatOfDepth(unsigned bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1:
        return GL_LUMINANCE;
    case 2:
        return GL_LUMINANCE_ALPHA;
    case 3:
        return GL_RGB;
    case 4:
        return GL_RGBA;
    default:
        return 0;
    }
}

}  // namespace

Texture::Texture(const FilePath& filePath, int keepImage)
{
    auto* read = new Image(filePath);
    uploadImage(read, nullptr);
    // Only the exact value 1 keeps the image. GL has copied the pixels by the time uploadImage
    // returns, so deleting it otherwise does not affect the texture.
    if (keepImage == 1 && read->isValid()) {
        image = read;
    } else {
        delete read;
    }
}

void Texture::finishLoading(Image* decoded, int keepImage)
{
    loading = false;
    // Loading may have set this from the file's header, and the placeholder path of uploadImage
    // leaves it alone. Without the reset, a failed picture on a screen of scale 2 would report its
    // 20 pixels as 10 points.
    scaled = false;
    uploadImage(decoded, nullptr);
    if (keepImage == 1 && decoded != nullptr && decoded->isValid()) {
        image = decoded;
    } else {
        delete decoded;
    }
}

Texture::Texture(const Image* source)
{
    uploadImage(source, nullptr);
}

Texture::Texture(const Image* source, const TextureConfig& givenConfig)
{
    uploadImage(source, &givenConfig);
}

void Texture::uploadImage(const Image* source, const TextureConfig* givenConfig)
{
    if (source == nullptr || !source->isValid()) {
        usePlaceholder();
        return;
    }
    // A limit of 0 skips the size check. With a limit of 4096, a 5000 x 100 image is refused
    // although only one side is too long.
    const unsigned limit = Image::maxSide.load();
    if (limit > 0 && (source->getWidth() > limit || source->getHeight() > limit)) {
        std::printf("Texture: %u x %u pixels is larger than the largest texture (%u pixels a side)\n",
                    source->getWidth(), source->getHeight(), limit);
        usePlaceholder();
        return;
    }
    scaled = source->isScaled();
    // Without a given configuration, the depth decides: 3 bytes per pixel selects GL_RGB, 4
    // selects GL_RGBA, with the default filters and wrapping.
    const TextureConfig uploadConfig =
        givenConfig != nullptr ? *givenConfig : TextureConfig(formatOfDepth(source->getBytesPerPixel()));
    upload(source->getWidth(), source->getHeight(), source->getPixels(), uploadConfig, int(source->getPitch()));
}

void Texture::addDrawState(DrawState& state) const
{
    state.add(uid);
    state.add(width);
    state.add(height);
    // When a loading texture is finished, its size can stay as the header gave it; the upload
    // count and the loading flag still change the state.
    state.add(uploads.load());
    state.add(placeholder);
    state.add(loading);
}

void Texture::usePlaceholder()
{
    // The shared texture is not added to totalMemory, which is why the destructor returns before
    // its subtraction. The fields below describe the shared picture, so size and format queries
    // answer as for any other texture.
    ++uploads;
    uid = placeholderUid();
    placeholder = true;
    width = kPlaceholderSize;
    height = kPlaceholderSize;
    bytesPerPixel = 3;
    config = TextureConfig(GL_RGB);
    config.minFilter = GL_NEAREST;
    config.magFilter = GL_NEAREST;
}

Color Texture::getPixel(float x, float y) const
{
    return image != nullptr ? image->getPixel(x, y) : Color(1, 1, 1, 1);
}

Texture::Texture(unsigned pixelWidth, unsigned pixelHeight, const void* pixels, const TextureConfig& uploadConfig,
                 int rowBytes)
{
    upload(pixelWidth, pixelHeight, pixels, uploadConfig, rowBytes);
}

Texture::~Texture()
{
    delete image;
    // The name belongs to every placeholder texture in the process, so it must not be deleted with
    // one of them.
    if (isPlaceholder()) {
        uid = 0;
        return;
    }
    if (uid != 0) {
        glDeleteTextures(1, &uid);
        uid = 0;
    }
    totalMemory -= memoryOf(width, height, bytesPerPixel);
}

unsigned Texture::getWidth() const
{
    // The fraction is cut off: 201 pixels at scale 2 give 100 points.
    return scaled ? unsigned(float(width) / matrixStacks().getScreenScale()) : width;
}

unsigned Texture::getHeight() const
{
    return scaled ? unsigned(float(height) / matrixStacks().getScreenScale()) : height;
}

void Texture::upload(unsigned pixelWidth, unsigned pixelHeight, const void* pixels, const TextureConfig& uploadConfig,
                     int rowBytes)
{
    // Takes out what this object counted before. A fresh texture has zero sizes, and a loading one
    // has a width and height but still 0 bytes per pixel, so both subtract 0. A 100 x 50 GL_RGBA
    // upload then adds 20000.
    totalMemory -= memoryOf(width, height, bytesPerPixel);
    bytesPerPixel = unsigned(getFormatBytesPerPixel(uploadConfig.format));
    totalMemory += memoryOf(pixelWidth, pixelHeight, bytesPerPixel);
    width = pixelWidth;
    height = pixelHeight;
    config = uploadConfig;
    ++uploads;
    if (rowBytes != 0) {
        // GL derives the row stride by rounding the row up to this alignment, so it is chosen from
        // the pitch: 12 bytes give 4, 10 give 2 and 9 give 1.
        glPixelStorei(GL_UNPACK_ALIGNMENT, rowBytes % 4 == 0 ? 4 : rowBytes % 2 == 0 ? 2 : 1);
    }
    BindingGuard binding;
    // Errors left by earlier GL calls are drained first, so the messages below concern this
    // upload.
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
    // The unpack alignment is context state that BindingGuard does not restore, so it goes back to
    // GL's default here.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void textureFit(const Rect& bounds, const Texture& texture, int fit, int alignment, std::vector<Point>& coords,
                const std::vector<Point>& points)
{
    const float x = bounds.x, y = bounds.y, w = bounds.width, h = bounds.height;
    const float tw = float(texture.getWidth());
    const float th = float(texture.getHeight());
    if (fit == LM_TEX_FIT_INSIDE) {
        // Picks the direction that shows the whole texture. Bounds of 100 x 50 with a square
        // texture give 50 < 100, hence vertical: the texture is 50 high and s runs from 0 to 2
        // across the width.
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
            // The divisor is the texture's height when stretched to width w. A 200 x 100 texture
            // over w = 100 is 50 high, so a point 25 above y gets t = 0.5.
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
    // This fit already flipped t and spans the bounds exactly, leaving nothing to align.
    if (fit == LM_TEX_FIT_EXACT) {
        return;
    }
    // Needs the maxima over all points, hence the second pass. There t is flipped before the
    // offset is taken off: with tMax = 2, a point at t = 0 moves to 2.
    const Point offset = alignmentOffset(Point(sMax, tMax, 0), alignment);
    for (std::size_t i = 0; i < count; ++i) {
        coords[i].y = tMax - coords[i].y;
        coords[i].x -= offset.x;
        coords[i].y -= offset.y;
    }
}

}  // namespace lm
