/*
 * Lists the pictures of the tablet's show page, each entry pairing a name and a size with a
 * function that draws it through cairo. The helpers above the list draw shapes that serve more
 * than one size or need more than a few calls, and the small one-off drawings sit in the list
 * itself. A drawing function receives nothing but the cairo context, so an entry's lambda repeats
 * the width or size given beside it, and the two must be changed together. Nothing is drawn while
 * the list is built.
 */
#include <cmath>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

const Rgb kWhite = hex(0xffffff);
const Rgb kPage = hex(0x141414);
const Rgb kColumn = hex(0x181818);

// The page's backdrop: the banner's foot fades into the dark page.
void pageGradient(cairo_t* cr, double width)
{
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, 768);
    cairo_pattern_add_color_stop_rgb(fade, 0.0, 0.16, 0.17, 0.19);
    // The page colour is reached at 0.45 of 768, about y 346, and from there the ground only
    // darkens slightly.
    cairo_pattern_add_color_stop_rgb(fade, 0.45, kPage.r, kPage.g, kPage.b);
    cairo_pattern_add_color_stop_rgb(fade, 1.0, 0.05, 0.05, 0.05);
    cairo_set_source(cr, fade);
    cairo_rectangle(cr, 0, 0, width, 768);
    cairo_fill(cr);
    // The context holds its own reference to the pattern once it is the source, so this releases
    // the creator's reference, which would otherwise leak.
    cairo_pattern_destroy(fade);
}

// The strip under the pinned tab menu: a shadow fading to clear, so the
// bodies scrolling under the menu dissolve.
void menuMask(cairo_t* cr, double width)
{
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, 30);
    // Tinted, not grey: the strip stays a colour picture with alpha.
    const Rgb shade = hex(0x0b0c10);
    cairo_pattern_add_color_stop_rgba(fade, 0.0, shade.r, shade.g, shade.b, 0.85);
    cairo_pattern_add_color_stop_rgba(fade, 1.0, shade.r, shade.g, shade.b, 0.0);
    cairo_set_source(cr, fade);
    cairo_rectangle(cr, 0, 0, width, 30);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

// Every measure derives from size, so one drawing serves both buttons. At 72 the disc has radius
// 36 - 1.5 = 34.5, the ring is 3.27 wide and its centre line lies at 32.86, which puts the ring's
// outer edge at 34.5, flush with the disc.
void playIcon(cairo_t* cr, double size)
{
    const double c = size / 2;
    setColor(cr, hex(0x000000), 0.45);
    cairo_arc(cr, c, c, c - 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, size / 22);
    cairo_arc(cr, c, c, c - 1.5 - size / 44, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The triangle reaches further right (0.2) than left (0.12) because its visual weight lies
    // near its upright side; centring its box would make it look shifted to the left.
    cairo_move_to(cr, c - size * 0.12, c - size * 0.19);
    cairo_line_to(cr, c + size * 0.2, c);
    cairo_line_to(cr, c - size * 0.12, c + size * 0.19);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Two stacked photographs with a hill and a sun on the front one.
void galleryIcon(cairo_t* cr)
{
    setColor(cr, hex(0x000000), 0.45);
    roundedRectangle(cr, 0, 0, 64, 52, 8);
    cairo_fill(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 2);
    // The back photograph is outlined first, so that the front one, filled next, covers the corner
    // where they overlap.
    cairo_rectangle(cr, 18, 9, 34, 24);
    cairo_stroke(cr);
    cairo_rectangle(cr, 11, 17, 34, 26);
    cairo_fill(cr);
    setColor(cr, hex(0x222222));
    cairo_move_to(cr, 13, 41);
    cairo_curve_to(cr, 21, 28, 29, 28, 43, 41);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, 36, 24, 3.5, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A speech bubble whose pointer hangs from its foot at 71.5 % of its width.
void popupBubble(cairo_t* cr)
{
    // The body's foot is at 114 and the pointer's tip at 118 + 16 = 134, within the picture's 136.
    // The pointer starts at 113, one unit inside the body, so no seam shows between them.
    const double w = 260, body = 118, tip = 0.715 * w;
    setColor(cr, hex(0x000000), 0.35);
    roundedRectangle(cr, 2, 4, w - 4, body - 4, 10);
    cairo_fill(cr);
    setColor(cr, hex(0x2a2c30));
    roundedRectangle(cr, 0, 0, w - 4, body - 4, 10);
    cairo_fill(cr);
    cairo_move_to(cr, tip - 13, body - 5);
    cairo_line_to(cr, tip, body + 16);
    cairo_line_to(cr, tip + 13, body - 5);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, hex(0xfdb715));
    cairo_rectangle(cr, 0, 0, w - 4, 4);
    cairo_fill(cr);
}

}  // namespace

std::vector<Picture> tabletShowPagePictures()
{
    return {
        {"6_Show/gradient_series", 692, 768, [](cairo_t* cr) { pageGradient(cr, 692); }},
        {"6_Show/gradient_standalone", 1024, 768, [](cairo_t* cr) { pageGradient(cr, 1024); }},
        {"6_Show/gradientMask_series", 664, 30, [](cairo_t* cr) { menuMask(cr, 664); }},
        {"6_Show/gradientMask_standalone", 1024, 30, [](cairo_t* cr) { menuMask(cr, 1024); }},
        {"6_Show/button_back.jpg", 240, 40,
         [](cairo_t* cr) {
             cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 240, 0);
             cairo_pattern_add_color_stop_rgb(fade, 0.0, 0.0, 0.0, 0.0);
             cairo_pattern_add_color_stop_rgb(fade, 1.0, kColumn.r + 0.04, kColumn.g + 0.04, kColumn.b + 0.04);
             cairo_set_source(cr, fade);
             cairo_paint(cr);
             cairo_pattern_destroy(fade);
         }},
        {"6_Show/play-large", 72, 72, [](cairo_t* cr) { playIcon(cr, 72); }},
        {"6_Show/play-small", 44, 44, [](cairo_t* cr) { playIcon(cr, 44); }},
        {"6_Show/gallery_bg", 382, 216,
         [](cairo_t* cr) {
             paintVerticalGradient(cr, 216, hex(0x34373c), 0.5, hex(0x2a2c30), hex(0x202226));
             setColor(cr, kWhite, 0.12);
             cairo_set_line_width(cr, 1);
             // Half-unit offsets centre the one-unit line inside the outermost row of pixels,
             // which keeps it sharp and uncut.
             cairo_rectangle(cr, 0.5, 0.5, 381, 215);
             cairo_stroke(cr);
         }},
        {"6_Show/gallery-large", 64, 52, galleryIcon},
        {"1_Global/favorite_popup_right", 260, 136, popupBubble},
        {"6_Show/itunes", 136, 40,
         [](cairo_t* cr) {
             setColor(cr, hex(0x000000));
             roundedRectangle(cr, 0.5, 0.5, 135, 39, 6);
             // The path must survive the fill, since the stroke below outlines the same shape.
             cairo_fill_preserve(cr);
             setColor(cr, hex(0xa6a6a6));
             cairo_set_line_width(cr, 1);
             cairo_stroke(cr);
             setColor(cr, kWhite);
             drawText(cr, "Available on the", 14, 6, TextStyle{"Gotham-Book", 8, 0.2, Align::Left});
             drawText(cr, "Channel Store", 14, 17, TextStyle{"Gotham-Medium", 14, 0.0, Align::Left});
         }},
    };
}

}  // namespace artwork
