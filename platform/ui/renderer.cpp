/*
 * Paints a layer tree with cairo as it appears at a given time. Each layer is resolved to its
 * presentation values, moved into place and drawn by one of three routes: directly, through
 * offscreen groups when it has opacity or a mask, or, in a frame sequence, through a shortcut for
 * plain rectangular masks. All three end in the same body drawing, which recurses into the
 * sublayers. The sequence pointer is handed down the tree and is null for one-off drawing, where
 * contents are drawn as plain images.
 */
#include "platform/ui/renderer.h"

#include <cmath>
#include <optional>

#include "platform/foundation/clock.h"
#include "platform/ui/pixel_clip.h"

namespace ui {
namespace {

void roundedRect(cairo_t* cr, const Rect& r, double radius)
{
    if (radius <= 0) {
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        return;
    }
    // The radius is held to half the shorter side so the corners cannot overlap: a 100 by 20 box
    // asked for 30 gets 10.
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    // A new sub-path keeps cairo from joining the first arc to an earlier point with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void applyTransform(cairo_t* cr, const AffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr, &m);
}

// The box, in the layer's bounds space, that holds everything the layer and
// its sublayers show at that moment, within its mask; nothing when that is
// not known (a custom drawer may draw anywhere unless the layer masks to its
// bounds).
std::optional<Rect> drawnExtent(const Layer& layer, const LayerProperties& shown, double time)
{
    // The result may be too large but must not be too small, because callers clip to it. It starts
    // from the bounds, where the background and border lie, and grows by the sublayers when the
    // layer does not mask them.
    std::optional<Rect> extent = shown.bounds;
    if (!shown.masksToBounds) {
        if (layer.drawer()) extent.reset();
        for (const auto& sublayer : layer.sublayers()) {
            // Once one part is unknown the whole is unknown, and further sublayers cannot change
            // that.
            if (!extent) break;
            const LayerProperties sub = sublayer->presentationAt(time);
            if (sub.hidden || sub.opacity <= 0) continue;
            if (const auto inner = drawnExtent(*sublayer, sub, time))
                extent = extent->unionWith(sub.toSuperlayer(&shown).apply(*inner));
            else
                extent.reset();
        }
    }
    // A mask can only take away, so its own extent limits the result, even where the layer's
    // extent is unknown. If the mask's extent is unknown, the result stays as it was.
    if (const auto& mask = layer.mask()) {
        const LayerProperties masking = mask->presentationAt(time);
        if (const auto shape = drawnExtent(*mask, masking, time)) {
            const Rect covered = masking.toSuperlayer().apply(*shape);
            extent = extent ? extent->intersection(covered) : covered;
        }
    }
    return extent;
}

// A mask that shows its layer inside one opaque rectangle, fully, and
// nothing outside.
bool isPlainRectangle(const Layer& mask, const LayerProperties& shown)
{
    // Anything that could make the mask's coverage uneven or less than full rules it out:
    // contents, a drawer, sublayers, a mask of its own, rounded corners or a border.
    return !shown.hidden && shown.opacity >= 1 && shown.backgroundColor && shown.backgroundColor->alpha >= 1 &&
           !shown.contents && !mask.drawer() && mask.sublayers().empty() && !mask.mask() && shown.cornerRadius <= 0 &&
           shown.borderWidth <= 0;
}

}  // namespace

// Gives the mask's edges in device pixels, fractions kept, or nothing when the mask needs the
// general route. The context must already be in the layer's space.
std::optional<Renderer::DeviceBox> Renderer::rectangleMaskBox(const Layer& layer, cairo_t* cr, double time)
{
    const auto& mask = layer.mask();
    if (!mask) return std::nullopt;
    const LayerProperties masking = mask->presentationAt(time);
    if (!isPlainRectangle(*mask, masking)) return std::nullopt;
    cairo_save(cr);
    applyTransform(cr, masking.toSuperlayer());
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    double left = masking.bounds.minX(), top = masking.bounds.minY();
    double right = masking.bounds.maxX(), bottom = masking.bounds.maxY();
    cairo_user_to_device(cr, &left, &top);
    cairo_user_to_device(cr, &right, &bottom);
    cairo_restore(cr);
    // Two corners describe the box only while its sides stay parallel to the pixel grid, so a
    // matrix with xy or yx terms is refused. The comparisons also refuse empty and mirrored boxes,
    // and are written so that NaN fails them.
    if (toDevice.xy != 0 || toDevice.yx != 0 || !(right > left) || !(bottom > top)) return std::nullopt;
    return DeviceBox{left, top, right, bottom};
}

void Renderer::drawFrame(const Layer& root, cairo_t* cr, double time, FrameSequence& sequence)
{
    // The frame is ended only after the whole tree has drawn its contents through the sequence.
    drawLayer(root, cr, time, nullptr, &sequence);
    sequence.endFrame();
}

void Renderer::draw(const Layer& root, cairo_t* cr, double time) { drawLayer(root, cr, time, nullptr, nullptr); }

void Renderer::drawAreas(const Layer& root, cairo_t* cr, double time, const std::vector<Rect>& areas)
{
    // With no areas the path would be empty, and clipping to it would hide everything, so the work
    // is skipped.
    if (areas.empty()) return;
    cairo_save(cr);
    cairo_new_path(cr);
    for (const auto& area : areas) addPixelsCovering(cr, area);
    cairo_clip(cr);
    // The old pixels are erased first, since translucent layers would otherwise add up over the
    // last drawing. OVER must be back before the tree is drawn.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    drawLayer(root, cr, time, nullptr, nullptr);
    cairo_restore(cr);
}

ImageRef Renderer::renderImage(const Layer& root, double scale)
{
    return renderImageAt(root, scale, foundation::sharedClock().now());
}

ImageRef Renderer::renderImageAt(const Layer& root, double scale, double time)
{
    const LayerProperties shown = root.presentationAt(time);
    return Image::draw(shown.bounds.size, scale, [&](cairo_t* cr) {
        // The image shows the root's bounds, whatever its position.
        applyTransform(cr, AffineTransform::translation(-shown.bounds.origin.x, -shown.bounds.origin.y));
        // drawLayer applies the root's own transform, so its inverse is put in front to cancel it,
        // leaving only the shift of the bounds' origin to zero. A transform without an inverse,
        // such as a scale of 0, falls back to the identity.
        applyTransform(cr, shown.toSuperlayer().inverted().value_or(AffineTransform{}));
        drawLayer(root, cr, time, nullptr, nullptr);
    });
}

void Renderer::drawLayer(const Layer& layer, cairo_t* cr, double time, const LayerProperties* superlayer,
                         FrameSequence* sequence)
{
    const LayerProperties shown = layer.presentationAt(time);
    if (shown.hidden || shown.opacity <= 0) return;
    cairo_save(cr);
    applyTransform(cr, shown.toSuperlayer(superlayer));
    const std::optional<DeviceBox> maskBox = sequence ? rectangleMaskBox(layer, cr, time) : std::nullopt;
    // Overlapping parts must be joined before they are faded, or the lower ones would show through
    // the upper, so opacity needs a group. Cairo sizes a group by the current clip, which is why
    // the clip is set first.
    if (!maskBox && (shown.opacity < 1 || layer.mask())) {
        // The groups need only cover what the layer draws.
        if (const auto extent = drawnExtent(layer, shown, time)) clipToPixelsCovering(cr, *extent);
        drawComposited(layer, shown, cr, time, sequence, shown.opacity);
    } else if (maskBox) {
        // The mask shortcut paints in several pieces at full opacity. One group around them all
        // applies the opacity once to the finished result.
        if (shown.opacity < 1) {
            if (const auto extent = drawnExtent(layer, shown, time)) clipToPixelsCovering(cr, *extent);
            cairo_push_group(cr);
        }
        drawThroughRectangleMask(layer, shown, cr, time, *sequence, *maskBox);
        if (shown.opacity < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, shown.opacity);
        }
    } else {
        drawBody(layer, shown, cr, time, sequence);
    }
    cairo_restore(cr);
}

void Renderer::drawComposited(const Layer& layer, const LayerProperties& shown, cairo_t* cr, double time,
                              FrameSequence* sequence, double opacity)
{
    // The layer is drawn into one group and the mask into another, and a third holds the product
    // of the two, so that the opacity can be applied in a single paint.
    cairo_push_group(cr);
    drawBody(layer, shown, cr, time, sequence);
    cairo_pattern_t* content = cairo_pop_group(cr);
    if (const auto& mask = layer.mask()) {
        cairo_push_group(cr);
        // The mask's position is relative to this layer's bounds, which is the space the context
        // is in. Going through drawLayer lets the mask's own opacity, sublayers and mask count
        // too.
        drawLayer(*mask, cr, time, nullptr, sequence);
        cairo_pattern_t* alpha = cairo_pop_group(cr);
        cairo_push_group(cr);
        cairo_set_source(cr, content);
        cairo_mask(cr, alpha);
        // The context holds its own reference to the source and the mask has been painted, so both
        // patterns can be released here.
        cairo_pattern_destroy(content);
        cairo_pattern_destroy(alpha);
        content = cairo_pop_group(cr);
    }
    cairo_set_source(cr, content);
    cairo_paint_with_alpha(cr, opacity);
    cairo_pattern_destroy(content);
}

void Renderer::drawThroughRectangleMask(const Layer& layer, const LayerProperties& shown, cairo_t* cr, double time,
                                        FrameSequence& sequence, const DeviceBox& box)
{
    // The pixels the mask covers whole show the layer as it is; those it
    // covers in part (its edges) are masked as before, in groups only the
    // size of those pixels.
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    // Rounding inward finds the pixels covered whole. A box from 10.3 to 50.6 gives 11 to 50 here
    // and 10 to 51 when rounded outward below, leaving columns 10 and 50 for the strips.
    const double left = std::ceil(box.left), top = std::ceil(box.top);
    const double right = std::floor(box.right), bottom = std::floor(box.bottom);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
    cairo_set_matrix(cr, &ctm);
    cairo_clip(cr);
    // The body is drawn once here and again for each strip that is not empty, so a layer's drawer
    // can run up to five times and must paint the same each time.
    drawBody(layer, shown, cr, time, &sequence);
    cairo_restore(cr);
    const double outerLeft = std::floor(box.left), outerTop = std::floor(box.top);
    const double outerRight = std::ceil(box.right), outerBottom = std::ceil(box.bottom);
    // The edges as four strips of whole pixels, each masked on its own: a
    // clip of one rectangle of whole pixels keeps the shares the mask gives
    // (a clip of several, or of an outline less a hole, goes through the
    // rasteriser's coarser shares).
    const double innerTop = std::min(top, outerBottom), innerBottom = std::max(bottom, innerTop);
    // The limits keep the strips from overlapping when the box lies within one pixel. From 10.2 to
    // 10.7, left is 11 and right is 10; both inner edges become 11, so the left strip takes the
    // pixel and the right one is empty.
    const double innerLeft = std::min(left, outerRight), innerRight = std::max(right, innerLeft);
    const Rect strips[] = {
        Rect::make(outerLeft, outerTop, outerRight - outerLeft, innerTop - outerTop),
        Rect::make(outerLeft, innerBottom, outerRight - outerLeft, outerBottom - innerBottom),
        Rect::make(outerLeft, innerTop, innerLeft - outerLeft, innerBottom - innerTop),
        Rect::make(innerRight, innerTop, outerRight - innerRight, innerBottom - innerTop),
    };
    for (const Rect& strip : strips) {
        // A box whose edges fall on whole pixels leaves all four strips empty, and no group is
        // needed.
        if (strip.isEmpty()) continue;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, strip.minX(), strip.minY(), strip.width(), strip.height());
        // The strip was added in device pixels; the layer's matrix must be back before its content
        // is drawn.
        cairo_set_matrix(cr, &ctm);
        cairo_clip(cr);
        // Opacity is 1 because the caller applies the layer's own.
        drawComposited(layer, shown, cr, time, &sequence, 1);
        cairo_restore(cr);
    }
}

void Renderer::drawBody(const Layer& layer, const LayerProperties& shown, cairo_t* cr, double time,
                        FrameSequence* sequence)
{
    const Rect& bounds = shown.bounds;
    // Paints from back to front: background, contents, drawer, sublayers, then the border. The
    // clip set here lasts through the sublayers.
    cairo_save(cr);
    if (shown.masksToBounds) {
        roundedRect(cr, bounds, shown.cornerRadius);
        cairo_clip(cr);
    }
    if (shown.backgroundColor && !shown.backgroundColor->isClear()) {
        const Color& c = *shown.backgroundColor;
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        roundedRect(cr, bounds, shown.cornerRadius);
        cairo_fill(cr);
    }
    if (shown.contents) {
        if (sequence)
            sequence->drawContents(cr, layer, shown.contents, bounds);
        else
            shown.contents->drawInRect(cr, bounds);
    }
    if (const auto& drawer = layer.drawer()) {
        // Saved around the callback so that a matrix, clip or colour it sets does not reach the
        // sublayers.
        cairo_save(cr);
        if (layer.drawerClippedToBounds()) {
            cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
            cairo_clip(cr);
        }
        drawer(cr, bounds);
        cairo_restore(cr);
    }
    // These values are passed down because a sublayer's placement is worked out from its
    // superlayer's as shown at this time.
    for (const auto& sublayer : layer.sublayers()) drawLayer(*sublayer, cr, time, &shown, sequence);
    // The clip ends before the border, so the border lies over the sublayers and its outer edge is
    // not cut by it.
    cairo_restore(cr);
    if (shown.borderWidth > 0) {
        const Color& c = shown.borderColor;
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_set_line_width(cr, shown.borderWidth);
        // A stroke runs half to each side of its path, so the path is moved in by half the width:
        // a border of 2 is inset by 1 and ends at the bounds.
        roundedRect(cr, bounds.insetBy(shown.borderWidth / 2, shown.borderWidth / 2), shown.cornerRadius);
        cairo_stroke(cr);
    }
}

}  // namespace ui
