#include <cmath>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

// The drawer's pull tab: a dark tab, round on the left, with a chevron that
// points the way the drawer opens.
void pullTab(cairo_t* cr)
{
    setColor(cr, hex(0x111111), 0.85);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 8, 8, 8, M_PI, 1.5 * M_PI);
    cairo_line_to(cr, 25, 0);
    cairo_line_to(cr, 25, 50);
    cairo_arc(cr, 8, 42, 8, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, hex(0xffffff), 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 16, 17);
    cairo_line_to(cr, 9, 25);
    cairo_line_to(cr, 16, 33);
    cairo_stroke(cr);
}

// A thumbnail before its still has come: a dark frame with a faint play mark.
void thumbPlaceholder(cairo_t* cr)
{
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, 50);
    cairo_pattern_add_color_stop_rgb(shade, 0.0, 0.19, 0.19, 0.20);
    cairo_pattern_add_color_stop_rgb(shade, 1.0, 0.11, 0.11, 0.12);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    setColor(cr, hex(0x5a5a5e));
    cairo_move_to(cr, 39, 16);
    cairo_line_to(cr, 53, 25);
    cairo_line_to(cr, 39, 34);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The info popup's background, stretched between its top 20 and bottom 35
// points: a dark panel whose pointer, near its left foot, points down at the
// info button; 386 wide, so that the popup over the strip's info button
// ends at the screen's right edge.
void popupLeft(cairo_t* cr)
{
    const double w = 386, h = 80, body = h - 15, tip = 69;
    setColor(cr, hex(0x000000), 0.35);
    roundedRectangle(cr, 1, 3, w - 2, body - 2, 8);
    cairo_fill(cr);
    setColor(cr, hex(0x1b1b1d), 0.97);
    roundedRectangle(cr, 0, 0, w, body, 8);
    cairo_fill(cr);
    cairo_move_to(cr, tip - 12, body - 0.5);
    cairo_line_to(cr, tip, h - 3);
    cairo_line_to(cr, tip + 12, body - 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, hex(0xfdb715));
    cairo_rectangle(cr, 8, 0, w - 16, 3);
    cairo_fill(cr);
}

}  // namespace

std::vector<Picture> tabletPlayerLineupPictures()
{
    return {
        {"8_VideoPlayer/pullTab", 25, 50, pullTab},
        {"8_VideoPlayer/thumb-placeholder", 88, 50, thumbPlaceholder},
        {"8_VideoPlayer/popup_left", 386, 80, popupLeft},
    };
}

}  // namespace artwork
