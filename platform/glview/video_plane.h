#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/glview/yuv_picture.h"

namespace glview {

// A rectangle in fractions of the drawable, from its top-left corner.
struct PlaneRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const PlaneRect&) const = default;
};

// The parts of `whole` outside `hole`: up to four rectangles (bands above
// and below the hole, then its sides).
std::vector<PlaneRect> outside(const PlaneRect& whole, const PlaneRect& hole);

// Where a video shows: its view's area (black where the picture does not
// cover it), the picture's rectangle (cut at the area; none while there is
// no picture) and the opacity it is drawn with over the scene.
struct VideoPlacement {
    PlaneRect area;
    std::optional<PlaneRect> picture;
    float opacity = 1;
    bool operator==(const VideoPlacement&) const = default;
};

// A video drawn into the GL view's frame under the overlay: textures kept
// across frames that its owner's pictures go into (an RGB picture into one,
// a 4:2:0 picture's planes into three luminance textures, converted to RGB by
// the shader), drawn scaled on the GPU as one textured quad over a black area.
// Needs the view's context current for every call, including the destructor,
// which deletes the textures.
class VideoPlane {
public:
    VideoPlane();
    ~VideoPlane();
    VideoPlane(const VideoPlane&) = delete;
    VideoPlane& operator=(const VideoPlane&) = delete;

    // The texture RGB pictures go into (RGBA as sampled, rows from the top);
    // the plane draws from it until showPlanes is called.
    unsigned texture() const { return texture_; }
    // The luminance textures of the Y, U and V planes.
    const std::array<unsigned, 3>& planeTextures() const { return planeTextures_; }
    // Uploads a picture of 32-bit pixels, rows from the top `width` pixels
    // apart (B, G, R, A bytes where `bgra`, else R, G, B, A), and draws it.
    void showRgb(const void* pixels, int width, int height, bool bgra);
    // Uploads the picture's planes (each row as long as its linesize; only the
    // picture's own width is drawn) and draws them through its colour matrix.
    void showPlanes(const YuvPicture& picture);
    // Moves the video; none hides it. Whether that changed what is drawn.
    bool place(std::optional<VideoPlacement> placement);
    const std::optional<VideoPlacement>& placement() const { return placement_; }
    // The area the video covers opaquely (empty while it is translucent or hidden).
    PlaneRect opaqueArea() const;

    // Draws the video into the bound frame buffer over its viewport; the
    // caller saves and restores the GL state (program, texture, blending,
    // vertex attributes 0 and 1).
    void draw() const;

private:
    // The size a texture was last given storage at.
    struct TextureSize {
        int width = 0, height = 0;
        bool operator==(const TextureSize&) const = default;
    };
    // A program and its uniforms' locations (the colour ones in the planar program only).
    struct Program {
        unsigned program = 0;
        int solid = -1, opacity = -1, yuvToRgb = -1, yuvOffset = -1;
        int lumaScale = -1, lumaLimit = -1, chromaScale = -1, chromaLimit = -1, chromaOffset = -1;
    };
    void drawQuad(const PlaneRect& at, const PlaneRect& texels, bool picture) const;
    void drawAreaAndPicture(const VideoPlacement& shown) const;
    // How draw samples the planes of the picture shown last.
    struct PlanarSampling {
        YuvToRgb colour;
        std::array<float, 2> lumaScale{}, lumaLimit{}, chromaScale{}, chromaLimit{}, chromaOffset{};
    };
    static void upload(unsigned texture, TextureSize& size, TextureSize wanted, unsigned format, const void* pixels);

    Program rgb_, planar_;
    unsigned texture_ = 0;
    TextureSize textureSize_;
    std::array<unsigned, 3> planeTextures_{};
    std::array<TextureSize, 3> planeSizes_{};
    std::optional<PlanarSampling> sampling_;  // none while an RGB picture shows
    std::optional<VideoPlacement> placement_;
};

}  // namespace glview
