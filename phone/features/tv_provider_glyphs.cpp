/*
 * Draws each glyph by handing drawGlyph a colour and a small path function in points, which runs
 * once the surface, scale and round 2-point pen are set up.
 */
#include "phone/features/tv_provider_glyphs.h"

#include <cairo.h>

#include <functional>

namespace ovl {

namespace {

constexpr int kSide = 22;
constexpr double kScale = 2;

ui::ImageRef drawGlyph(const ui::Color& color, const std::function<void(cairo_t*)>& path)
{
    // 22 points at scale 2 give a 44 by 44 pixel surface; the cairo_scale below lets the paths
    // keep using coordinates from 0 to 22.
    const int pixels = static_cast<int>(kSide * kScale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path(cr);
    cairo_destroy(cr);
    auto image = std::make_shared<const ui::Image>(surface, kScale);
    // Drops this function's own reference, after the image has been built from the surface.
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace

ui::ImageRef ovlTVProviderClearGlyph(const ui::Color& color)
{
    return drawGlyph(color, [](cairo_t* cr) {
        // Both strokes span 6 to 16, so they cross at 11, the middle of the 22-point square.
        cairo_move_to(cr, 6, 6);
        cairo_line_to(cr, 16, 16);
        cairo_move_to(cr, 16, 6);
        cairo_line_to(cr, 6, 16);
        cairo_stroke(cr);
    });
}

ui::ImageRef ovlTVProviderLocationGlyph(const ui::Color& color)
{
    return drawGlyph(color, [](cairo_t* cr) {
        cairo_move_to(cr, 19, 3);
        cairo_line_to(cr, 3, 10);
        cairo_line_to(cr, 11, 11);
        cairo_line_to(cr, 12, 19);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

ui::ImageRef ovlTVProviderDropDownGlyph(const ui::Color& color)
{
    return drawGlyph(color, [](cairo_t* cr) {
        cairo_move_to(cr, 5, 8);
        cairo_line_to(cr, 11, 14);
        cairo_line_to(cr, 17, 8);
        cairo_stroke(cr);
    });
}

}  // namespace ovl
