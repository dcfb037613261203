#include "platform/ui/scaled_picture.h"

#include <cmath>

namespace ui {
namespace {

// Device coordinates that lie within a millionth of a pixel of a whole
// one are taken as that pixel's edge.
double snapped(double coordinate)
{
    const double whole = std::round(coordinate);
    return std::abs(coordinate - whole) < 1e-6 ? whole : coordinate;
}

}  // namespace

void ScaledPicture::drop()
{
    image_.reset();
    surface_.reset();
    key_ = {};
    lastDrawn_.reset();
}

ScaledPicture::Pixels ScaledPicture::pixelsOf(const Key& key)
{
    const Rect& part = key.visible;
    const double minX = snapped(key.scaleX * part.minX() + key.phase.x);
    const double minY = snapped(key.scaleY * part.minY() + key.phase.y);
    const double maxX = snapped(key.scaleX * part.maxX() + key.phase.x);
    const double maxY = snapped(key.scaleY * part.maxY() + key.phase.y);
    Pixels pixels;
    pixels.inner = {static_cast<int>(std::ceil(minX)), static_cast<int>(std::ceil(minY)),
                    static_cast<int>(std::floor(maxX)), static_cast<int>(std::floor(maxY))};
    pixels.outer = {static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                    static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))};
    return pixels;
}

bool ScaledPicture::build(const ImageRef& image, const Key& key, const cairo_matrix_t& ctm)
{
    drop();
    const Pixels pixels = pixelsOf(key);
    const Box& inner = pixels.inner;
    const int width = inner.right - inner.left;
    const int height = inner.bottom - inner.top;
    if (width <= 0 || height <= 0 || double(width) * double(height) > kMaxPixels) return false;
    // The copy of an opaque picture, which covers each of its pixels whole,
    // is opaque too: kept without alpha, it is copied where it is drawn
    // rather than blended (the same pixels).
    const bool opaque = !key.tint && !image->isResizable() && image->isOpaque();
    cairo_surface_t* surface = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* copy = cairo_create(surface);
    cairo_matrix_t placed = ctm;
    placed.x0 = key.phase.x - inner.left;
    placed.y0 = key.phase.y - inner.top;
    cairo_set_matrix(copy, &placed);
    image->drawInRect(copy, key.target, key.tint);
    cairo_destroy(copy);
    cairo_surface_flush(surface);
    surface_.reset(surface, cairo_surface_destroy);
    image_ = image;
    key_ = key;
    pixels_ = pixels;
    ++builds_;
    return true;
}

void ScaledPicture::draw(cairo_t* cr, const ImageRef& image, const Rect& target, const Rect& visible,
                         const std::optional<Color>& tint)
{
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    if (ctm.xy != 0 || ctm.yx != 0 || ctm.xx <= 0 || ctm.yy <= 0) {
        image->drawInRect(cr, target, tint);
        return;
    }
    const Rect part = target.intersection(visible);
    if (part.isEmpty()) return;
    const double wholeX = std::floor(ctm.x0);
    const double wholeY = std::floor(ctm.y0);
    const Key key{image.get(), tint, target, part, ctm.xx, ctm.yy, {ctm.x0 - wholeX, ctm.y0 - wholeY}};
    if (!surface_ || !(key == key_)) {
        // A picture that changes while it has a copy (it moves, grows,
        // zooms) is drawn directly until it is drawn the same twice running.
        const bool changing = surface_ && !(lastDrawn_ && *lastDrawn_ == key);
        if (changing || !build(image, key, ctm)) {
            lastDrawn_ = key;
            image->drawInRect(cr, target, tint);
            return;
        }
    }
    // The copy holds the pixels the picture covers whole. Those it covers
    // in part take their share of it from the clips around them, so they
    // are drawn directly, through the pixels' outline less the copy's.
    const Box& inner = pixels_.inner;
    const Box& outer = pixels_.outer;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, wholeX, wholeY);
    cairo_rectangle(cr, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top);
    cairo_set_source_surface(cr, surface_.get(), inner.left, inner.top);
    cairo_fill(cr);
    const bool edges = outer.left < inner.left || outer.top < inner.top || outer.right > inner.right ||
                       outer.bottom > inner.bottom;
    if (edges) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
        cairo_rectangle(cr, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top);
        cairo_clip(cr);
        cairo_set_matrix(cr, &ctm);
        image->drawInRect(cr, target, tint);
    }
    cairo_restore(cr);
}

}  // namespace ui
