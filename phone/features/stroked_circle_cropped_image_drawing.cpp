/*
 * Draws a picture clipped to a circle with an optional ring around it, either straight into a
 * cairo context or as a bitmap made by the same drawing code on the first request.
 */
#include "phone/features/stroked_circle_cropped_image_drawing.h"

#include <cairo.h>

namespace ovl {

void OVLStrokedCircleCroppedImageDrawing::drawInContext(cairo_t* cr) const
{
    cairo_save(cr);
    cairo_move_to(cr, 158, 15);
    cairo_curve_to(cr, 236.977, 15, 301, 79.023, 301, 158);
    cairo_curve_to(cr, 301, 236.977, 236.977, 301, 158, 301);
    cairo_curve_to(cr, 79.023, 301, 15, 236.977, 15, 158);
    cairo_curve_to(cr, 15, 79.023, 79.023, 15, 158, 15);
    cairo_close_path(cr);
    cairo_clip(cr);
    if (image_ && image_->size().width > 0 && image_->size().height > 0) {
        const auto size = image_->size();
        cairo_scale(cr, kSide / size.width, kSide / size.height);
        // The surface is in pixels and size() in points: a 158-point picture at scale 2 is scaled
        // by 2, then by 1/2, so its 316 pixels fill the side.
        cairo_scale(cr, 1 / image_->scale(), 1 / image_->scale());
        cairo_set_source_surface(cr, image_->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    }
    // Drops the clip as well as the scaling; the ring's inner edge, at radius 148, lies outside
    // the clip circle.
    cairo_restore(cr);
    if (!ringColor_) return;
    cairo_move_to(cr, 158, 308);
    cairo_curve_to(cr, 74.605, 308, 7, 240.395, 7, 157);
    cairo_curve_to(cr, 7, 73.605, 74.605, 6, 158, 6);
    cairo_curve_to(cr, 241.395, 6, 309, 73.605, 309, 157);
    cairo_curve_to(cr, 309, 240.395, 241.395, 308, 158, 308);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 6);
    cairo_set_source_rgba(cr, ringColor_->red, ringColor_->green, ringColor_->blue, ringColor_->alpha);
    cairo_stroke(cr);
}

ui::ImageRef OVLStrokedCircleCroppedImageDrawing::drawnAsImage()
{
    if (!cachedDrawnImage_) cachedDrawnImage_ = ui::Image::draw({kSide, kSide}, 1, [this](cairo_t* cr) { drawInContext(cr); });
    return cachedDrawnImage_;
}

}  // namespace ovl
