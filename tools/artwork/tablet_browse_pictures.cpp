/*
 * Builds the list of pictures for browsing and searching: backgrounds, row icons, prompts for
 * empty rows, numbered placeholder stills and small badges. An entry joins a name and a size to a
 * function that draws on request, so the functions run after the list is built and must own
 * whatever they use. Some helpers paint a whole picture, while the star leaves just a path and the
 * clock relies on a colour set beforehand. Coordinates are measured from the top left corner of
 * the picture, and the sizes in an entry have to agree with those its function draws to.
 */
#include <cmath>
#include <string>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

const Rgb kWhite = hex(0xffffff);
const Rgb kYellow = hex(0xfdb715);
const Rgb kPaleGrey = hex(0xcccccc);
const Rgb kCharcoal = hex(0x1b1b1b);
const Rgb kInk = hex(0x111111);

// Adds a five-pointed star to the path without filling it, so the caller picks the colour and
// calls the fill.
void star(cairo_t* cr, double cx, double cy, double outer, double inner)
{
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        // Ten corners, 36 degrees apart, start straight up, since y grows downwards. Even ones lie
        // on the outer radius and odd ones on the inner. For the prompt's star at (190, 64) with
        // radius 22, the first corner is (190, 42).
        const double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0) {
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

// Strokes in the current colour, so the caller sets it first. The path must be empty on entry, or
// the arc would be joined to the old point by a line. Line width and round caps stay changed
// afterwards.
void clockFace(cairo_t* cr, double cx, double cy, double r)
{
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // One stroke makes both hands: from twelve to the centre, then out to about four o'clock. With
    // radius 20 at (190, 64), it runs from (190, 52) through the centre to (199, 70).
    cairo_move_to(cr, cx, cy - r * 0.6);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.3);
    cairo_stroke(cr);
}

// An empty row's invitation, covering the first tile's cell: a dark panel
// with an icon over two lines of text.
void prompt(cairo_t* cr, bool favorites, const std::string& line1, const std::string& line2)
{
    setColor(cr, hex(0x202226));
    cairo_paint(cr);
    setColor(cr, kWhite, 0.08);
    cairo_set_line_width(cr, 1);
    // A line of width 1 straddles its path, so the half-unit inset keeps it whole: it covers
    // exactly the outermost unit of the 380 by 214 picture instead of being cut in half at the
    // edges.
    cairo_rectangle(cr, 0.5, 0.5, 379, 213);
    cairo_stroke(cr);
    // The yellow serves both branches: the star is filled with it and the clock stroked with it.
    setColor(cr, kYellow);
    if (favorites) {
        star(cr, 190, 64, 22, 9.5);
        cairo_fill(cr);
    } else {
        clockFace(cr, 190, 64, 20);
    }
    setColor(cr, kWhite);
    drawText(cr, line1, 190, 104, TextStyle{"Gotham-Book", 17, 0, Align::Center});
    setColor(cr, kPaleGrey, 0.9);
    drawText(cr, line2, 190, 132, TextStyle{"Gotham-Book", 13, 0, Align::Center});
}

// A dark still with a faint play ring and its number, for tiles without a video.
void placeholder(cairo_t* cr, int number)
{
    // Three shades take turns so that neighbouring numbers differ: 1 gives 0.125, 2 gives 0.14, 3
    // gives 0.11, and 4 to 6 repeat them.
    const double shade = 0.11 + 0.015 * (number % 3);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 380, 214);
    // The start of the diagonal is 0.05 lighter than its end, and blue is 0.01 higher at both ends
    // for a slightly cool grey.
    cairo_pattern_add_color_stop_rgb(fill, 0, shade + 0.05, shade + 0.05, shade + 0.06);
    cairo_pattern_add_color_stop_rgb(fill, 1, shade, shade, shade + 0.01);
    cairo_set_source(cr, fill);
    cairo_paint(cr);
    cairo_pattern_destroy(fill);
    setColor(cr, kWhite, 0.12);
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, 190, 100, 30, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The triangle reaches 9 to the left of the ring's centre and 14 to the right. Its weight is
    // in the broad left side, so centring its outline would make it look shifted to the left.
    cairo_move_to(cr, 181, 86);
    cairo_line_to(cr, 204, 100);
    cairo_line_to(cr, 181, 114);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, kWhite, 0.18);
    drawText(cr, std::to_string(number), 364, 180, TextStyle{"Gotham-Medium", 18, 0, Align::Right});
}

// Has the signature of a drawing function, so the list takes it directly without a lambda around
// it.
void magnifier(cairo_t* cr)
{
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, 8, 8, 6, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3);
    // The lens reaches about 12.2 on the diagonal, so the handle starts at its rim. Its round cap
    // adds 1.5 to the end at 18, which still fits in the 20-unit square.
    cairo_move_to(cr, 12.5, 12.5);
    cairo_line_to(cr, 18, 18);
    cairo_stroke(cr);
}

}  // namespace

std::vector<Picture> tabletBrowsePictures()
{
    std::vector<Picture> pictures;
    // Dark behind the title, clear by the top of the first row (y 96).
    pictures.push_back({"4_Watch/watchchannels_bggradient", 1024, 96, [](cairo_t* cr) {
                            cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, 96);
                            cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0.97);
                            // Holds the dark nearly level down to y = 57.6, then lets it drop to
                            // nothing over the last 38 units.
                            cairo_pattern_add_color_stop_rgba(fade, 0.6, 0, 0, 0, 0.85);
                            cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
                            cairo_set_source(cr, fade);
                            cairo_paint(cr);
                            cairo_pattern_destroy(fade);
                        }});
    pictures.push_back({"4_Watch/thumbnail_gradient", 396, 230, [](cairo_t* cr) {
                            // A soft shadow: nested layers that darken towards the still.
                            for (int i = 0; i < 12; ++i) {
                                // The alphas add up where layers overlap. The outermost rim has
                                // one layer at 3.5 %, while the middle has twelve: 1 - 0.965^12,
                                // or about 35 %.
                                setColor(cr, kInk, 0.035);
                                // A layer is inset by 0.75 more on every side than the one before.
                                // The last, at i = 11, is inset by 8.25 and measures 379.5 by
                                // 213.5, close to the size of a 380 by 214 still, with its corner
                                // radius down to 4.5.
                                roundedRectangle(cr, i * 0.75, i * 0.75, 396 - 1.5 * i, 230 - 1.5 * i, 10 - 0.5 * i);
                                cairo_fill(cr);
                            }
                        }});
    pictures.push_back({"4_Watch/recently-watched_circle", 22, 22, [](cairo_t* cr) {
                            setColor(cr, kYellow);
                            clockFace(cr, 11, 11, 9);
                        }});
    pictures.push_back({"4_Watch/favorites_star", 22, 22, [](cairo_t* cr) {
                            setColor(cr, kYellow);
                            // A star reaches its full radius of 10 upwards but only about 8.1
                            // downwards, so its centre sits half a unit low to balance it in the
                            // square.
                            star(cr, 11, 11.5, 10, 4.2);
                            cairo_fill(cr);
                        }});
    pictures.push_back({"4_Watch/recently-watched_prompt", 380, 214, [](cairo_t* cr) {
                            prompt(cr, false, "Nothing watched yet", "The videos you watch will line up here.");
                        }});
    pictures.push_back({"4_Watch/favorites_prompt", 380, 214, [](cairo_t* cr) {
                            prompt(cr, true, "No favorites yet", "Tap here to find a show you love.");
                        }});
    for (int k = 1; k <= 6; ++k)
        pictures.push_back({"4_Watch/watch-placeholder" + std::to_string(k), 380, 214,
                            [k](cairo_t* cr) { placeholder(cr, k); }});
    pictures.push_back({"4_Watch/delete", 30, 30, [](cairo_t* cr) {
                            setColor(cr, kWhite);
                            cairo_arc(cr, 15, 15, 13, 0, 2 * M_PI);
                            cairo_fill(cr);
                            setColor(cr, kInk);
                            cairo_set_line_width(cr, 3);
                            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                            cairo_move_to(cr, 10, 10);
                            cairo_line_to(cr, 20, 20);
                            // The second move begins a separate sub-path, so one stroke draws both
                            // bars of the cross.
                            cairo_move_to(cr, 20, 10);
                            cairo_line_to(cr, 10, 20);
                            cairo_stroke(cr);
                        }});
    pictures.push_back({"5_Find/search", 20, 20, magnifier});
    pictures.push_back({"5_Find/search_cancel", 16, 16, [](cairo_t* cr) {
                            setColor(cr, hex(0x666666));
                            cairo_arc(cr, 8, 8, 7.5, 0, 2 * M_PI);
                            cairo_fill(cr);
                            // Charcoal on a grey disc, with Cairo's default flat line ends.
                            setColor(cr, kCharcoal);
                            cairo_set_line_width(cr, 1.8);
                            cairo_move_to(cr, 5, 5);
                            cairo_line_to(cr, 11, 11);
                            cairo_move_to(cr, 11, 5);
                            cairo_line_to(cr, 5, 11);
                            cairo_stroke(cr);
                        }});
    pictures.push_back({"5_Find/full-episode-badge", 104, 20, [](cairo_t* cr) {
                            setColor(cr, kYellow);
                            roundedRectangle(cr, 0, 0, 104, 20, 3);
                            cairo_fill(cr);
                            setColor(cr, kInk);
                            drawText(cr, "FULL EPISODES", 52, 4, TextStyle{"Gotham-Medium", 10, 0.4, Align::Center});
                        }});
    pictures.push_back({"5_Find/video", 16, 12, [](cairo_t* cr) {
                            setColor(cr, kPaleGrey);
                            roundedRectangle(cr, 0.5, 0.5, 15, 11, 2);
                            cairo_set_line_width(cr, 1.2);
                            cairo_stroke(cr);
                            // The stroke above has emptied the path, so this fill covers the
                            // triangle and leaves the frame open.
                            cairo_move_to(cr, 6, 3.5);
                            cairo_line_to(cr, 11, 6);
                            cairo_line_to(cr, 6, 8.5);
                            cairo_close_path(cr);
                            cairo_fill(cr);
                        }});
    pictures.push_back({"5_Find/gallery", 16, 12, [](cairo_t* cr) {
                            setColor(cr, kPaleGrey);
                            cairo_set_line_width(cr, 1.2);
                            cairo_rectangle(cr, 3.5, 0.5, 12, 8);
                            cairo_stroke(cr);
                            // The front picture is solid and drawn second, so it hides the lower
                            // left part of the frame behind it and the two read as a stack.
                            cairo_rectangle(cr, 0, 3, 12, 9);
                            cairo_fill(cr);
                            // A hill and a sun on the front picture.
                            setColor(cr, kCharcoal, 0.8);
                            cairo_move_to(cr, 1, 11);
                            // The curve rises three quarters of the way to its control points, so
                            // the hill peaks near y = 7.6, below the sun at 5.6.
                            cairo_curve_to(cr, 3.5, 6.5, 6.5, 6.5, 11, 11);
                            cairo_close_path(cr);
                            cairo_fill(cr);
                            cairo_arc(cr, 8.8, 5.6, 1.3, 0, 2 * M_PI);
                            cairo_fill(cr);
                        }});
    return pictures;
}

}  // namespace artwork
