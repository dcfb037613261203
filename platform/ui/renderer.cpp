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
    radius = std::min({radius, r.width() / 2, r.height() / 2});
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
    std::optional<Rect> extent = shown.bounds;
    if (!shown.masksToBounds) {
        if (layer.drawer()) extent.reset();
        for (const auto& sublayer : layer.sublayers()) {
            if (!extent) break;
            const LayerProperties sub = sublayer->presentationAt(time);
            if (sub.hidden || sub.opacity <= 0) continue;
            if (const auto inner = drawnExtent(*sublayer, sub, time))
                extent = extent->unionWith(sub.toSuperlayer(&shown).apply(*inner));
            else
                extent.reset();
        }
    }
    if (const auto& mask = layer.mask()) {
        const LayerProperties masking = mask->presentationAt(time);
        if (const auto shape = drawnExtent(*mask, masking, time)) {
            const Rect covered = masking.toSuperlayer().apply(*shape);
            extent = extent ? extent->intersection(covered) : covered;
        }
    }
    return extent;
}

}  // namespace

void Renderer::draw(const Layer& root, cairo_t* cr, double time) { drawLayer(root, cr, time, nullptr); }

void Renderer::drawAreas(const Layer& root, cairo_t* cr, double time, const std::vector<Rect>& areas)
{
    if (areas.empty()) return;
    cairo_save(cr);
    cairo_new_path(cr);
    for (const auto& area : areas) addPixelsCovering(cr, area);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    drawLayer(root, cr, time, nullptr);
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
        applyTransform(cr, shown.toSuperlayer().inverted().value_or(AffineTransform{}));
        drawLayer(root, cr, time, nullptr);
    });
}

void Renderer::drawLayer(const Layer& layer, cairo_t* cr, double time, const LayerProperties* superlayer)
{
    const LayerProperties shown = layer.presentationAt(time);
    if (shown.hidden || shown.opacity <= 0) return;
    cairo_save(cr);
    applyTransform(cr, shown.toSuperlayer(superlayer));
    const bool composite = shown.opacity < 1 || layer.mask();
    if (composite) {
        // The groups need only cover what the layer draws.
        if (const auto extent = drawnExtent(layer, shown, time)) clipToPixelsCovering(cr, *extent);
        cairo_push_group(cr);
    }
    drawBody(layer, shown, cr, time);
    if (composite) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        if (const auto& mask = layer.mask()) {
            cairo_push_group(cr);
            drawLayer(*mask, cr, time, nullptr);
            cairo_pattern_t* alpha = cairo_pop_group(cr);
            cairo_push_group(cr);
            cairo_set_source(cr, content);
            cairo_mask(cr, alpha);
            cairo_pattern_destroy(content);
            cairo_pattern_destroy(alpha);
            content = cairo_pop_group(cr);
        }
        cairo_set_source(cr, content);
        cairo_paint_with_alpha(cr, shown.opacity);
        cairo_pattern_destroy(content);
    }
    cairo_restore(cr);
}

void Renderer::drawBody(const Layer& layer, const LayerProperties& shown, cairo_t* cr, double time)
{
    const Rect& bounds = shown.bounds;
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
    if (shown.contents) shown.contents->drawInRect(cr, bounds);
    if (const auto& drawer = layer.drawer()) {
        cairo_save(cr);
        if (layer.drawerClippedToBounds()) {
            cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
            cairo_clip(cr);
        }
        drawer(cr, bounds);
        cairo_restore(cr);
    }
    for (const auto& sublayer : layer.sublayers()) drawLayer(*sublayer, cr, time, &shown);
    cairo_restore(cr);
    if (shown.borderWidth > 0) {
        const Color& c = shown.borderColor;
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_set_line_width(cr, shown.borderWidth);
        roundedRect(cr, bounds.insetBy(shown.borderWidth / 2, shown.borderWidth / 2), shown.cornerRadius);
        cairo_stroke(cr);
    }
}

}  // namespace ui
