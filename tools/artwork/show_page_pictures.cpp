/*
 * Lists the back button in two colours and a calendar icon under two names, as functions that draw
 * when they are given a context; a shared drawing routine takes the colour, so the variants keep
 * the same shape.
 */
#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

// A chevron pointing left, in the middle of a 44-point square.
void drawBackButton(cairo_t* cr, const Rgb& color)
{
    // The translucent black disc lies under the chevron and keeps it legible over a bright
    // picture.
    setColor(cr, hex(0x000000), 0.35);
    cairo_arc(cr, 22, 22, 17, 0, 2 * 3.14159265358979);
    cairo_fill(cr);
    setColor(cr, color);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 25, 13);
    cairo_line_to(cr, 16, 22);
    cairo_line_to(cr, 25, 31);
    cairo_stroke(cr);
}

// A calendar page: a frame with two rings, a header bar and a grid of days.
void drawCalendarIcon(cairo_t* cr, const Rgb& color)
{
    setColor(cr, color);
    cairo_set_line_width(cr, 1.5);
    // The 1.5 line straddles its path, so the quarter offsets put the frame's outer edges on whole
    // units: 2 to 20 across and 4 to 21 down.
    roundedRectangle(cr, 2.75, 4.75, 16.5, 15.5, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, 2.75, 4.75, 16.5, 4);
    cairo_fill(cr);
    for (double x : {7.0, 15.0}) {
        roundedRectangle(cr, x - 1, 2, 2, 5, 1);
        cairo_fill(cr);
    }
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            // Squares of 2.5 at steps of 4 leave gaps of 1.5.
            cairo_rectangle(cr, 5.5 + column * 4, 11.5 + row * 4, 2.5, 2.5);
            cairo_fill(cr);
        }
}

}  // namespace

std::vector<Picture> showPagePictures()
{
    return {
        {"button_back", 44, 44, [](cairo_t* cr) { drawBackButton(cr, hex(0xffffff)); }},
        {"button_back_active", 44, 44, [](cairo_t* cr) { drawBackButton(cr, hex(0xf0b41c)); }},
        {"icon_calendar", 22, 22, [](cairo_t* cr) { drawCalendarIcon(cr, hex(0xcccccc)); }},
        {"1_Global/calendar", 22, 22, [](cairo_t* cr) { drawCalendarIcon(cr, hex(0xcccccc)); }},
    };
}

}  // namespace artwork
