#pragma once

#include <cairo.h>

#include <optional>
#include <vector>

#include "platform/ui/frame_sequence.h"
#include "platform/ui/image.h"
#include "platform/ui/layer.h"

namespace ui {

// Draws a layer tree with cairo, every layer in its presentation state at
// one moment: background, contents, custom drawing, sublayers, border;
// opacity and masks composite the whole subtree.
class Renderer {
public:
    // Draws `root` into the context; its superlayer space is the context's
    // user space.
    static void draw(const Layer& root, cairo_t* cr, double time);
    // Draws `root` again only inside the areas (its superlayer space, taken
    // out to whole device pixels) of a picture that showed it before: they
    // are cleared and drawn as a full draw draws them. Through the clip,
    // pixman rounds a scaled picture's samples differently, by a unit or two
    // of a colour channel; everything else is the same to the bit.
    static void drawAreas(const Layer& root, cairo_t* cr, double time, const std::vector<Rect>& areas);
    // Renders the tree into a new image of the root's bounds size at the
    // scale, at the time (default: now).
    static ImageRef renderImage(const Layer& root, double scale);
    static ImageRef renderImageAt(const Layer& root, double scale, double time);
    // Draws one frame of a sequence of the same tree (a movie's) as `draw`
    // does, but with each layer's contents through the sequence (kept scaled,
    // at whole device pixels) and a mask that is a plain opaque rectangle
    // (not turned) applied as a clip to the pixels it covers whole, the
    // groups that masking needs made only for the pixels along its edges.
    static void drawFrame(const Layer& root, cairo_t* cr, double time, FrameSequence& sequence);

private:
    // A rectangle in device space.
    struct DeviceBox {
        double left, top, right, bottom;
    };
    // The layer's mask's rectangle, when the mask is a plain opaque
    // rectangle that the context (the layer's space) does not turn.
    static std::optional<DeviceBox> rectangleMaskBox(const Layer& layer, cairo_t* cr, double time);
    static void drawComposited(const Layer& layer, const LayerProperties& shown, cairo_t* cr, double time,
                               FrameSequence* sequence, double opacity);
    static void drawThroughRectangleMask(const Layer& layer, const LayerProperties& shown, cairo_t* cr, double time,
                                         FrameSequence& sequence, const DeviceBox& box);
    static void drawLayer(const Layer& layer, cairo_t* cr, double time, const LayerProperties* superlayer,
                          FrameSequence* sequence);
    static void drawBody(const Layer& layer, const LayerProperties& shown, cairo_t* cr, double time,
                         FrameSequence* sequence);
};

}  // namespace ui
