#include <cmath>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

// The casting pictures are templates: only their alpha counts, the screens
// tint them.
constexpr double kSide = 24;
constexpr double kLine = 2;
constexpr double kDim = 0.3;  // alpha of the waves a connecting frame has not reached yet

// The screen with its lower-left corner open for the waves, and the waves:
// a dot and two arcs around the corner. `lit` waves are drawn fully, the
// rest dimmed; `filled` paints the screen's face.
void drawCastIcon(cairo_t* cr, int lit, bool filled)
{
    cairo_set_line_width(cr, kLine);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    // The frame: from the left edge above the waves, over the top, down the
    // right and back along the bottom to where the waves begin.
    cairo_move_to(cr, 2, 9);
    cairo_line_to(cr, 2, 6);
    cairo_arc(cr, 4, 6, 2, M_PI, 3 * M_PI / 2);
    cairo_line_to(cr, 20, 4);
    cairo_arc(cr, 20, 6, 2, 3 * M_PI / 2, 0);
    cairo_line_to(cr, 22, 18);
    cairo_arc(cr, 20, 18, 2, 0, M_PI / 2);
    cairo_line_to(cr, 13, 20);
    cairo_stroke(cr);
    if (filled) {
        roundedRectangle(cr, 6, 7, 13, 10, 1);
        cairo_fill(cr);
    }
    const double cx = 2, cy = 20;
    auto wave = [&](int index) { cairo_set_source_rgba(cr, 0, 0, 0, index < lit ? 1.0 : kDim); };
    wave(0);
    cairo_arc(cr, cx, cy, 2.4, 0, 2 * M_PI);
    cairo_fill(cr);
    for (int i = 1; i <= 2; ++i) {
        wave(i);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 2 + 4.5 * i, -M_PI / 2, 0);
        cairo_stroke(cr);
    }
}

void drawPhone(cairo_t* cr)
{
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_line_width(cr, kLine);
    roundedRectangle(cr, 7, 2, 10, 20, 2.5);
    cairo_stroke(cr);
    cairo_arc(cr, 12, 19, 1.1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, 10.5, 4.6);
    cairo_line_to(cr, 13.5, 4.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void drawTablet(cairo_t* cr)
{
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_line_width(cr, kLine);
    roundedRectangle(cr, 3, 3, 18, 18, 2.5);
    cairo_stroke(cr);
    cairo_arc(cr, 12, 18.3, 1.1, 0, 2 * M_PI);
    cairo_fill(cr);
}

}  // namespace

std::vector<Picture> castPictures()
{
    return {
        {"cast_off", kSide, kSide, [](cairo_t* cr) { drawCastIcon(cr, 3, false); }},
        {"cast_on", kSide, kSide, [](cairo_t* cr) { drawCastIcon(cr, 3, true); }},
        {"cast_on0", kSide, kSide, [](cairo_t* cr) { drawCastIcon(cr, 1, false); }},
        {"cast_on1", kSide, kSide, [](cairo_t* cr) { drawCastIcon(cr, 2, false); }},
        {"cast_on2", kSide, kSide, [](cairo_t* cr) { drawCastIcon(cr, 3, false); }},
        {"mobile_phone", kSide, kSide, drawPhone},
        {"tablet", kSide, kSide, drawTablet},
    };
}

}  // namespace artwork
