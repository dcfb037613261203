#pragma once

#include <optional>
#include <vector>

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

// A video drawn into the GL view's frame under the overlay: one texture kept
// across frames (its owner uploads the pictures into it), drawn scaled on the
// GPU as one textured quad over a black area. Needs the view's context
// current for every call, including the destructor, which deletes the
// texture.
class VideoPlane {
public:
    VideoPlane();
    ~VideoPlane();
    VideoPlane(const VideoPlane&) = delete;
    VideoPlane& operator=(const VideoPlane&) = delete;

    // The texture the pictures go into (RGBA as sampled, rows from the top).
    unsigned texture() const { return texture_; }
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
    void drawQuad(const PlaneRect& at, const PlaneRect& texels, bool picture) const;

    unsigned program_ = 0;
    int solidLocation_ = -1;
    int opacityLocation_ = -1;
    unsigned texture_ = 0;
    std::optional<VideoPlacement> placement_;
};

}  // namespace glview
