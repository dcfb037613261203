#pragma once

#include <cairo.h>

#include <cmath>

#include "platform/ui/image.h"

namespace ui::test {

// A picture with detail in every pixel: a diagonal gradient crossed by thin
// stripes and a disc, so a sample from the wrong place or scale shows.
inline ImageRef detailedPhoto(double red)
{
    return Image::draw({97, 61}, 1, [red](cairo_t* cr) {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 97, 61);
        cairo_pattern_add_color_stop_rgb(gradient, 0, red, 0.2, 0.6);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.1, 0.7, 0.3);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        for (int x = 3; x < 97; x += 7) cairo_rectangle(cr, x, 0, 1, 61);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.8);
        cairo_arc(cr, 60, 30, 17, 0, 2 * M_PI);
        cairo_fill(cr);
    });
}

}  // namespace ui::test
