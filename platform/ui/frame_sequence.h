#pragma once

#include <cairo.h>

#include <optional>
#include <unordered_map>

#include "platform/ui/image.h"
#include "platform/ui/layer.h"
#include "platform/ui/scaled_picture.h"

namespace ui {

// What the successive frames of one layer tree (a movie's) keep from one
// frame to the next: each layer's contents scaled to the device pixels they
// cover (`ScaledPicture`), placed at a whole device pixel, so that a picture
// that only moves, or stands still at a scale that stays, is copied pixel for
// pixel instead of sampled again. A picture moves by at most half a pixel
// for it, which is not seen in a moving picture at full size. A picture
// whose scale or place within a pixel changed since the last frame (a zoom)
// is drawn directly, however often the frame draws it. Copies of layers
// that a frame no longer draws are let go after that frame.
class FrameSequence {
public:
    // Draws the layer's contents filling `bounds` (the layer's space, which is
    // the context's user space).
    void drawContents(cairo_t* cr, const Layer& layer, const ImageRef& contents, const Rect& bounds);
    // Called after each frame.
    void endFrame();
    // How many scaled copies were made so far (tests).
    int copiesMade() const;

private:
    // How a picture lands on the device pixels in a frame.
    struct Placement {
        ImageRef image;
        Rect bounds;
        double scaleX = 0, scaleY = 0;
        Point phase;
        bool operator==(const Placement&) const = default;
    };
    struct Entry {
        ScaledPicture picture;
        std::optional<Placement> lastFrame;
        std::optional<Placement> thisFrame;
    };
    std::unordered_map<const Layer*, Entry> contents_;
    int copiesOfDropped_ = 0;
};

}  // namespace ui
