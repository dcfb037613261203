#include <cmath>

#include "tools/artwork/drawing.h"
#include "tools/artwork/loading_layout.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

const Rgb kNoticeTop = hex(0x17273f);
const Rgb kNoticeBottom = hex(0x080d16);
const Rgb kAccent = hex(0xf0b41c);

// A full-screen notice: a dark night-blue ground, the sun mark and word mark
// at the top, a pictogram, a title and a paragraph.
void drawNotice(cairo_t* cr, const char* title, const char* body, void (*pictogram)(cairo_t*, double, double))
{
    const double w = kScreenWidth, h = kScreenHeight;
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(ground, 0, kNoticeTop.r, kNoticeTop.g, kNoticeTop.b);
    cairo_pattern_add_color_stop_rgb(ground, 1, kNoticeBottom.r, kNoticeBottom.g, kNoticeBottom.b);
    cairo_set_source(cr, ground);
    cairo_paint(cr);
    cairo_pattern_destroy(ground);

    setColor(cr, kAccent);
    sunShape(cr, w / 2, 74, 9, 12, 22, 12, 0.17);
    cairo_fill(cr);
    setColor(cr, hex(0xffffff), 0.75);
    drawText(cr, "ORVANDELYTE CHANNEL", w / 2, 106, TextStyle{"Gotham-Medium", 11, 3, Align::Center});

    pictogram(cr, w / 2, 226);

    setColor(cr, hex(0xffffff));
    const double titleHeight = drawText(cr, title, w / 2, 300, TextStyle{"Gotham-Medium", 21, 2, Align::Center});
    setColor(cr, kAccent);
    cairo_rectangle(cr, w / 2 - 24, 300 + titleHeight + 10, 48, 2);
    cairo_fill(cr);
    setColor(cr, hex(0xd9dee8));
    drawText(cr, body, w / 2, 300 + titleHeight + 26, TextStyle{"Gotham-Book", 14, 0, Align::Center, 250});
}

// Wi-Fi arcs crossed out.
void noConnectionPictogram(cairo_t* cr, double cx, double cy)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 7);
    for (double r : {22.0, 40.0, 58.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy + 24, r, -M_PI * 0.78, -M_PI * 0.22);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy + 24, 6, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, kNoticeTop);
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, cx - 46, cy - 40);
    cairo_line_to(cr, cx + 46, cy + 44);
    cairo_stroke(cr);
    setColor(cr, hex(0xe2483d));
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, cx - 46, cy - 40);
    cairo_line_to(cr, cx + 46, cy + 44);
    cairo_stroke(cr);
}

// A download arrow into a tray, in a ring.
void updatePictogram(cairo_t* cr, double cx, double cy)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 5);
    cairo_arc(cr, cx, cy, 58, 0, 2 * M_PI);
    cairo_stroke(cr);
    setColor(cr, kAccent);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, cx, cy - 30);
    cairo_line_to(cr, cx, cy + 14);
    cairo_move_to(cr, cx - 18, cy - 4);
    cairo_line_to(cr, cx, cy + 14);
    cairo_line_to(cr, cx + 18, cy - 4);
    cairo_stroke(cr);
    setColor(cr, hex(0xffffff));
    cairo_move_to(cr, cx - 28, cy + 18);
    cairo_line_to(cr, cx - 28, cy + 30);
    cairo_line_to(cr, cx + 28, cy + 30);
    cairo_line_to(cr, cx + 28, cy + 18);
    cairo_stroke(cr);
}

}  // namespace

std::vector<Picture> noticePictures()
{
    return {
        {"splash_internet", kScreenWidth, kScreenHeight,
         [](cairo_t* cr) {
             drawNotice(cr, "NO CONNECTION",
                        "We can't reach the Orvandelyte Channel right now. Check your Wi-Fi or mobile data: "
                        "the line-up loads as soon as you are back online.",
                        noConnectionPictogram);
         }},
        {"splash_update", kScreenWidth, kScreenHeight,
         [](cairo_t* cr) {
             drawNotice(cr, "TIME TO UPDATE",
                        "This version of the Orvandelyte Channel app is no longer supported. Get the latest "
                        "version to keep watching your favourite shows.",
                        updatePictogram);
         }},
    };
}

}  // namespace artwork
