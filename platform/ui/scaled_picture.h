#pragma once

#include <cairo.h>

#include <memory>
#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

namespace ui {

// An image drawn at the size and place it takes on the device, then copied
// pixel for pixel: the copy holds what `image->drawInRect(target, tint)`
// draws on the device pixels that the part of the target inside `visible`
// covers whole (the few it covers in part, along its edges, are drawn
// directly, so that the clips around them weigh them as before). It
// depends on the image, the tint, the target, the visible part, the device
// scale and the device origin's fraction of a pixel. The first draw makes
// it. When one of those changes later (the picture moves by a fraction of a
// pixel, grows, zooms), the image is drawn directly until it is drawn the
// same twice running, and the copy is made again then: a picture that
// changes at every draw costs no more than before. A transform that
// rotates, skews or flips the picture draws it directly, and so does a copy
// larger than 4096 × 4096 pixels.
class ScaledPicture {
public:
    static constexpr double kMaxPixels = 4096.0 * 4096.0;

    void draw(cairo_t* cr, const ImageRef& image, const Rect& target, const Rect& visible,
              const std::optional<Color>& tint);
    // Lets the copy go (a new image: the next draw makes one at once).
    void drop();
    // How many copies were made (tests).
    int builds() const { return builds_; }

private:
    // What the copy depends on; the phase is the device origin's fraction
    // of a pixel.
    struct Key {
        const Image* image = nullptr;
        std::optional<Color> tint;
        Rect target;
        Rect visible;
        double scaleX = 0;
        double scaleY = 0;
        Point phase;
        bool operator==(const Key&) const = default;
    };
    // A box of device pixels, from the device origin's whole pixel.
    struct Box {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    // The pixels the visible part covers whole, and all those it touches.
    struct Pixels {
        Box inner;
        Box outer;
    };
    static Pixels pixelsOf(const Key& key);
    bool build(const ImageRef& image, const Key& key, const cairo_matrix_t& ctm);

    ImageRef image_;
    Key key_;
    std::shared_ptr<cairo_surface_t> surface_;
    Pixels pixels_;
    // The last direct draw's.
    std::optional<Key> lastDrawn_;
    int builds_ = 0;
};

}  // namespace ui
