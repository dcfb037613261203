#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include <GLES2/gl2.h>

#include "lmcode/source/draw_state.h"
#include "lmcode/source/color.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/point.h"
#include "lmcode/source/rect.h"
#include "lmcode/source/resource.h"

namespace lm {

class Image;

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
// picture, a frame buffer's attachment, a copy of what a frame buffer drew,
// a glyph page) or shared through the resource store. Uploaded once, in the
// constructor, on the current context: the main thread's, or a worker's
// upload context (the upload then saves and restores that context's own
// binding and leaves the main thread's texture record alone). Deleted on the
// main thread.
//
// A picture that cannot be read gives the shared 20 × 20 placeholder (a red
// frame and cross on black), so isValid() stays true.
class Texture : public Resource {
public:
    // Reads the image file (its scale variant on a scaled screen). With
    // keepImage 1 the texture owns the image for getPixel and deletes it
    // with itself; otherwise the image is freed after the upload.
    Texture(const FilePath& filePath, int keepImage);
    // Uploads the image's pixels with a configuration from its depth (or the
    // given one). The texture keeps no pointer to the caller's image, which
    // the caller may delete at once.
    explicit Texture(const Image* image);
    Texture(const Image* image, const TextureConfig& config);
    // Raw pixels, rows bottom-up as GL takes them; null pixels only allocate
    // storage. rowBytes 0 leaves the unpack alignment alone.
    Texture(unsigned width, unsigned height, const void* pixels, const TextureConfig& config, int rowBytes = 0);
    ~Texture() override;

    // A picture file's texture for the resource store, sized at once from
    // the file's header. A small picture (kLargestPictureReadAtOnce pixels
    // or fewer, decoded well inside a frame) is read at once, so a scene's
    // own buttons and marks show in its first frame. A larger one is decoded
    // on the thread center's short-job thread (never behind long jobs) and
    // uploaded on the main thread, by ThreadCenter::update in a later frame;
    // shapes draw nothing of it until then. The file for the screen's scale
    // is chosen here, on the calling (main) thread. A file refused from its
    // header (missing, no picture, too large) gives the placeholder at once;
    // one whose format tells its size only by decoding is read as
    // Texture(filePath, keepImage) is.
    static Texture* loadInBackground(const FilePath& filePath, int keepImage);
    static constexpr std::uint64_t kLargestPictureReadAtOnce = 512 * 512;
    // Whether the file's pixels are still being decoded.
    bool isLoading() const { return loading; }
    // Whether the texture has a size: uploaded, or still loading.
    bool hasSize() const { return uid != 0 || loading; }
    // Main thread: uploads the decoded pixels of a loading texture (the
    // placeholder for null or invalid ones) and takes the image, keeping it
    // with keepImage 1.
    void finishLoading(Image* decoded, int keepImage);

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
    bool isScaled() const { return scaled; }
    // The kept image's pixel (y from the bottom); opaque white without one.
    Color getPixel(float x, float y) const;
    // Whether this texture shows the placeholder of an unreadable picture.
    bool isPlaceholder() const { return placeholder; }
    // What a draw of it reads: the GL texture, its size and how many times
    // pixels went into it.
    void addDrawState(DrawState& state) const;

    // Bytes of all live uploaded textures.
    static std::atomic<std::uint64_t> totalMemory;

protected:
    Texture() = default;
    void uploadImage(const Image* image, const TextureConfig* givenConfig);
    void usePlaceholder();
    void upload(unsigned pixelWidth, unsigned pixelHeight, const void* pixels, const TextureConfig& uploadConfig,
                int rowBytes);

    TextureConfig config;
    GLuint uid = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned bytesPerPixel = 0;
    bool scaled = false;
    bool placeholder = false;
    std::atomic<std::uint64_t> uploads{0};
    bool loading = false;
    // Owned; only a file texture made with keepImage 1 has one.
    Image* image = nullptr;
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
