/*
 * Builds a list of pictures: five painted scenes, two white glows, two gesture hints, a loading
 * tile and a tooltip. Building the list draws nothing; an entry holds a name, a width and height,
 * and a function that draws once it is handed a Cairo context. The scenes paint from back to
 * front, beginning with a backdrop over the whole square, so the order of the fills decides what
 * hides what. The helpers share the context's current colour and path instead of passing them as
 * arguments.
 */
#include <cmath>
#include <numbers>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

// Side of the five scenes. The backdrop and the water follow it, but the figures use plain
// coordinates that suit 316, so a new value would not scale them.
constexpr double kSide = 316;

void backdrop(cairo_t* cr, const Rgb& top, const Rgb& bottom)
{
    // The half-and-half mix sits at the halfway stop, so the three-colour gradient runs as an even
    // blend from top to bottom.
    paintVerticalGradient(cr, kSide, top, 0.5, mix(top, bottom, 0.5), bottom);
}

void circle(cairo_t* cr, double x, double y, double r)
{
    // Without a new sub-path, Cairo would join the previous circle to this one with a straight
    // line. This lets callers add several circles and fill them together, as the stars and the
    // hippo's eyes do.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
}

// Fills from a rippling line at height y down to the bottom edge, covering whatever was painted
// there before; the scenes call it last for that reason.
void waves(cairo_t* cr, double y, const Rgb& color)
{
    setColor(cr, color);
    cairo_move_to(cr, 0, y);
    // One curve is a crest and then a trough, 40 wide. The last pass starts at x = 280 and ends at
    // 320, just past the 316 edge, so no gap is left on the right. The control points lie 10 away
    // from y, but the curve itself swings only about 3.
    for (double x = 0; x <= kSide; x += 40) cairo_curve_to(cr, x + 10, y - 10, x + 30, y + 10, x + 40, y);
    cairo_line_to(cr, kSide, kSide);
    cairo_line_to(cr, 0, kSide);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A tall ship under a low sun.
void ship(cairo_t* cr)
{
    backdrop(cr, hex(0x2f6fa8), hex(0xf0b774));
    setColor(cr, hex(0xfff1c9));
    circle(cr, 222, 176, 34);
    cairo_fill(cr);
    setColor(cr, hex(0x1d2733));
    cairo_move_to(cr, 78, 214);
    cairo_line_to(cr, 240, 214);
    cairo_line_to(cr, 214, 244);
    cairo_line_to(cr, 100, 244);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, 154, 74, 6, 142);
    cairo_rectangle(cr, 112, 104, 5, 112);
    cairo_fill(cr);
    setColor(cr, hex(0xf6efe2));
    // The first number is the right edge of a mast drawn above: 154 + 6 = 160 and 112 + 5 = 117. A
    // sail hangs 4 to the right of it and bulges three quarters of the way to its control points,
    // so the big one reaches x = 204.5.
    for (auto [mast, top, width] : {std::tuple{160.0, 80.0, 58.0}, std::tuple{117.0, 110.0, 40.0}}) {
        cairo_move_to(cr, mast + 4, top);
        cairo_curve_to(cr, mast + width, top + 40, mast + width, top + 80, mast + 4, top + 100);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // The hull ends at y = 244, so water from about 240 hides its flat bottom.
    waves(cr, 240, hex(0x1f4f7a));
}

// A hippo's head just above the river.
void hippo(cairo_t* cr)
{
    backdrop(cr, hex(0xf3c463), hex(0xc9762f));
    setColor(cr, hex(0x5a4a5e));
    // Cairo transforms points as they are added to the path, so the ellipse keeps its shape after
    // the restore. It is 77.5 wide and 49.6 high from its centre, reaching y = 225.6, a little
    // below the waterline at 222.
    cairo_save(cr);
    cairo_translate(cr, 158, 176);
    cairo_scale(cr, 1.25, 0.8);
    circle(cr, 0, 0, 62);
    cairo_restore(cr);
    cairo_fill(cr);
    circle(cr, 104, 118, 16);
    circle(cr, 212, 118, 16);
    cairo_fill(cr);
    setColor(cr, hex(0xffffff));
    circle(cr, 128, 146, 9);
    circle(cr, 188, 146, 9);
    cairo_fill(cr);
    setColor(cr, hex(0x1b1620));
    circle(cr, 130, 148, 4);
    circle(cr, 190, 148, 4);
    circle(cr, 140, 196, 6);
    circle(cr, 176, 196, 6);
    cairo_fill(cr);
    waves(cr, 222, hex(0x3b7c8c));
}

// A skull on a scholar's parchment.
void skull(cairo_t* cr)
{
    backdrop(cr, hex(0xe8dcc0), hex(0xb39a6b));
    setColor(cr, hex(0xfaf6ec));
    circle(cr, 158, 140, 70);
    cairo_fill(cr);
    // The jaw starts at y = 180, well inside the cranium, which reaches down to 210; the two fills
    // of one colour merge into a single shape.
    roundedRectangle(cr, 118, 180, 80, 62, 14);
    cairo_fill(cr);
    setColor(cr, hex(0x3a2f25));
    circle(cr, 130, 150, 18);
    circle(cr, 186, 150, 18);
    cairo_fill(cr);
    cairo_move_to(cr, 158, 170);
    cairo_line_to(cr, 148, 192);
    cairo_line_to(cr, 168, 192);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 4);
    // Five gaps between teeth, at x = 132, 145, 158, 171 and 184. Steps of whole numbers are exact
    // in a double, so the last one is not lost to rounding.
    for (double x = 132; x <= 184; x += 13) {
        cairo_move_to(cr, x, 216);
        cairo_line_to(cr, x, 240);
    }
    cairo_stroke(cr);
}

// A legionary's crested helmet.
void soldier(cairo_t* cr)
{
    backdrop(cr, hex(0x8c2b25), hex(0x3a1512));
    setColor(cr, hex(0xd24a3a));
    cairo_move_to(cr, 90, 110);
    cairo_curve_to(cr, 110, 40, 206, 40, 226, 110);
    cairo_line_to(cr, 212, 116);
    cairo_curve_to(cr, 196, 66, 120, 66, 104, 116);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, hex(0xd9b25c));
    cairo_move_to(cr, 98, 240);
    cairo_line_to(cr, 98, 150);
    cairo_curve_to(cr, 98, 82, 218, 82, 218, 150);
    cairo_line_to(cr, 218, 240);
    // The outline turns inwards here and leaves a notch from x = 128 to 188 below y = 176, where
    // the backdrop shows through as the face opening.
    cairo_line_to(cr, 188, 240);
    cairo_line_to(cr, 188, 176);
    cairo_line_to(cr, 128, 176);
    cairo_line_to(cr, 128, 240);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, hex(0x8a6a2c));
    cairo_rectangle(cr, 98, 150, 120, 10);
    cairo_fill(cr);
}

// A ringed planet among stars.
void space(cairo_t* cr)
{
    backdrop(cr, hex(0x0c1030), hex(0x2a1d5c));
    setColor(cr, hex(0xffffff), 0.9);
    const double stars[][3] = {{40, 50, 2}, {80, 230, 1.5}, {250, 60, 2.5}, {270, 250, 1.5}, {60, 140, 1},
                               {210, 30, 1}, {290, 150, 2}, {120, 280, 1.5}, {30, 270, 2}, {160, 40, 1.5}};
    for (const auto& s : stars) circle(cr, s[0], s[1], s[2]);
    cairo_fill(cr);
    setColor(cr, hex(0xe58b4b));
    circle(cr, 158, 162, 58);
    cairo_fill(cr);
    setColor(cr, hex(0xf4d29c));
    cairo_save(cr);
    cairo_translate(cr, 158, 162);
    cairo_rotate(cr, -0.35);
    // The latest transform applies to the points first: the circle of radius 100 is flattened to a
    // height of 28, then tilted by about 20 degrees with its right end up, then moved to the
    // planet's centre.
    cairo_scale(cr, 1, 0.28);
    cairo_set_line_width(cr, 14);
    cairo_arc(cr, 0, 0, 100, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_stroke(cr);
}

void glow(cairo_t* cr, double side, double core)
{
    // The gradient ends at radius side / 2. Cairo extends the last stop beyond that, so the
    // corners of the square stay transparent. With side 24 and core 0.18, the white falls to 55 %
    // at a radius of 2.16.
    auto* pattern = cairo_pattern_create_radial(side / 2, side / 2, 0, side / 2, side / 2, side / 2);
    cairo_pattern_add_color_stop_rgba(pattern, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(pattern, core, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(pattern, 1, 1, 1, 1, 0);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this gives up just the one from its
    // creation.
    cairo_pattern_destroy(pattern);
}

}  // namespace

std::vector<Picture> quickPicksPictures()
{
    return {
        {"discover_intro_1", kSide, kSide, ship},
        {"discover_intro_2", kSide, kSide, hippo},
        {"discover_intro_3", kSide, kSide, skull},
        {"discover_intro_4", kSide, kSide, soldier},
        {"discover_intro_5", kSide, kSide, space},
        {"QuickPicks_Spark", 24, 24, [](cairo_t* cr) { glow(cr, 24, 0.18); }},
        {"QuickPicks_BlurrierSpark", 48, 48, [](cairo_t* cr) { glow(cr, 48, 0.45); }},
        {"QuickPicks_PullForFiveMore", 220, 44,
         [](cairo_t* cr) {
             setColor(cr, hex(0xffffff));
             drawText(cr, "PULL FOR FIVE MORE", 110, 0, {"Gotham-Medium", 14, 1.5, Align::Center});
             cairo_set_line_width(cr, 2);
             cairo_move_to(cr, 102, 26);
             cairo_line_to(cr, 110, 34);
             cairo_line_to(cr, 118, 26);
             cairo_stroke(cr);
         }},
        {"QuickPicks_PushToDismiss", 220, 44,
         [](cairo_t* cr) {
             setColor(cr, hex(0xffffff));
             cairo_set_line_width(cr, 2);
             cairo_move_to(cr, 102, 8);
             cairo_line_to(cr, 110, 0);
             cairo_line_to(cr, 118, 8);
             cairo_stroke(cr);
             drawText(cr, "PUSH TO SWAP THIS CLIP", 110, 16, {"Gotham-Medium", 14, 1.5, Align::Center});
         }},
        {"loading_280x280", 280, 280,
         [](cairo_t* cr) {
             setColor(cr, hex(0x3a3d44));
             cairo_paint(cr);
             setColor(cr, hex(0x8a8f99));
             roundedRectangle(cr, 100, 110, 80, 60, 8);
             cairo_fill(cr);
             // The triangle takes the background's grey, so it looks like a hole cut in the
             // lighter plate.
             setColor(cr, hex(0x3a3d44));
             cairo_move_to(cr, 130, 124);
             cairo_line_to(cr, 156, 140);
             cairo_line_to(cr, 130, 156);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"QuickPicks_Tooltip", 280, 200,
         [](cairo_t* cr) {
             setColor(cr, hex(0xffffff));
             const TextStyle title{"Gotham-Medium", 16, 1, Align::Center};
             const TextStyle body{"Gotham-Book", 13, 0, Align::Center, 240};
             drawText(cr, "PUSH UP", 140, 8, title);
             drawText(cr, "to swap a clip you don't fancy for a fresh pick", 140, 32, body);
             drawText(cr, "PULL DOWN", 140, 112, title);
             drawText(cr, "to deal five new clips on the same topic", 140, 136, body);
             cairo_set_line_width(cr, 2);
             // Both chevrons go into one path, as a move starts a new sub-path: the upper points
             // up with its tip at y = 76, the lower points down with its tip at 188.
             cairo_move_to(cr, 132, 84);
             cairo_line_to(cr, 140, 76);
             cairo_line_to(cr, 148, 84);
             cairo_move_to(cr, 132, 180);
             cairo_line_to(cr, 140, 188);
             cairo_line_to(cr, 148, 180);
             cairo_stroke(cr);
         }},
    };
}

}  // namespace artwork
