/*
 * Draws the pictures of the about screens, a word mark and two disclosure arrows as cairo vector
 * shapes. aboutPictures pairs a name and a size with a drawing function, which runs later on a
 * context already scaled to the output, so the coordinates here are in 1x units. The drawings
 * paint from back to front: a later shape covers an earlier one, and the order of the blocks is
 * part of the picture. Colour, line width, clip and operator are state of the context and last
 * until they are changed or restored.
 */
#include <cmath>

#include "tools/artwork/drawing.h"
#include "tools/artwork/lumora_logo.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

constexpr double kAboutWidth = 280;
constexpr double kAboutHeight = 158;
const Rgb kSunGold = hex(0xf0b41c);
const Rgb kMenuBlue = hex(0x3996bd);

// The gradient runs from y 0 to `height` in the current user space, not from the top of a clip. It
// leaves the gradient as the context's source, so callers set a colour before drawing the next
// shape.
void verticalGradient(cairo_t* cr, double width, double height, const Rgb& top, const Rgb& bottom)
{
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(ground, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(ground, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source(cr, ground);
    cairo_fill(cr);
    cairo_pattern_destroy(ground);
}

// A phone showing the application: tiles of stories under the sun mark,
// beside a television the same lineup is streamed to.
void drawAboutApp(cairo_t* cr)
{
    verticalGradient(cr, kAboutWidth, kAboutHeight, hex(0x1d3350), hex(0x0b1220));
    // The television.
    setColor(cr, hex(0x05080e));
    roundedRectangle(cr, 118, 26, 142, 86, 5);
    cairo_fill(cr);
    // A clip can only shrink, so the save and restore around the screen's contents bring the full
    // picture back for the stand and the phone.
    cairo_save(cr);
    roundedRectangle(cr, 123, 31, 132, 76, 3);
    cairo_clip(cr);
    // It is sized for the whole picture and trimmed by the clip. The screen spans y 31 to 107 of
    // 158, so it shows the gradient from about 20% to 68%.
    verticalGradient(cr, kAboutWidth, kAboutHeight, hex(0xe58a3a), hex(0x6b2f4a));
    setColor(cr, hex(0x2a1b33));
    // The hills close along y 107, the lower edge of the clipped screen (31 + 76).
    cairo_move_to(cr, 123, 107);
    cairo_line_to(cr, 160, 70);
    cairo_line_to(cr, 188, 92);
    cairo_line_to(cr, 220, 58);
    cairo_line_to(cr, 255, 96);
    cairo_line_to(cr, 255, 107);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, kSunGold);
    cairo_arc(cr, 200, 52, 9, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    setColor(cr, hex(0x05080e));
    // The neck starts at y 112, where the body ends (26 + 86), and both it and the foot are
    // centred on x 189 like the body.
    cairo_rectangle(cr, 182, 112, 14, 10);
    cairo_fill(cr);
    roundedRectangle(cr, 164, 121, 50, 5, 2);
    cairo_fill(cr);

    // The phone in front.
    setColor(cr, hex(0xe9edf3));
    roundedRectangle(cr, 30, 18, 70, 126, 10);
    cairo_fill(cr);
    setColor(cr, hex(0x111722));
    roundedRectangle(cr, 35, 30, 60, 102, 3);
    cairo_fill(cr);
    setColor(cr, kSunGold);
    sunShape(cr, 65, 42, 3.2, 4.5, 7.5, 10, 0.2);
    cairo_fill(cr);
    const Rgb tiles[] = {hex(0x3996bd), hex(0xc0504d), hex(0x6aa84f), hex(0xe69138), hex(0x8e7cc3), hex(0x45818e)};
    for (int i = 0; i < 6; ++i) {
        setColor(cr, tiles[i]);
        // i % 2 picks the column and i / 2 the row: tile 3 lands at x 66, y 79. Steps of 28 and 25
        // leave gaps of 2 and 3 between tiles of 26 by 22.
        roundedRectangle(cr, 38 + (i % 2) * 28, 54 + (i / 2) * 25, 26, 22, 2);
        cairo_fill(cr);
    }
    // Waves from the phone to the television.
    setColor(cr, hex(0xffffff), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double r : {8.0, 14.0, 20.0}) {
        cairo_new_sub_path(cr);
        // Centred on the phone's right edge (30 + 70), from -45 to 45 degrees, so the arcs bulge
        // towards the television.
        cairo_arc(cr, 100, 70, r, -M_PI / 4, M_PI / 4);
        cairo_stroke(cr);
    }
}

// Mountain valleys at dawn under the channel's sun, with its name.
void drawAboutChannel(cairo_t* cr)
{
    verticalGradient(cr, kAboutWidth, kAboutHeight, hex(0x23416b), hex(0xf1a95c));
    setColor(cr, kSunGold);
    // Drawn before the mountains so that the farthest range can cover its lower rays: at x 196
    // that ridge runs at y 78, while the rays reach down to about 92.
    sunShape(cr, 196, 62, 14, 18, 30, 14, 0.16);
    cairo_fill(cr);
    const struct {
        Rgb color;
        double base;
        double peaks[6];
    } ranges[] = {
        {hex(0x5a4a6e), 118, {92, 70, 98, 64, 88, 76}},
        {hex(0x3a3150), 132, {108, 90, 116, 86, 104, 112}},
        {hex(0x1f1a2e), 150, {134, 120, 138, 112, 130, 124}},
    };
    // Listed from far to near; each range is filled down to the bottom edge and overlaps the one
    // before it.
    for (const auto& range : ranges) {
        setColor(cr, range.color);
        cairo_move_to(cr, 0, kAboutHeight);
        cairo_line_to(cr, 0, range.base);
        // The six peaks stand at x 24, 72 and so on to 264; the outline meets the picture's sides
        // at the height `base`.
        for (int i = 0; i < 6; ++i) cairo_line_to(cr, 24 + i * 48, range.peaks[i]);
        cairo_line_to(cr, kAboutWidth, range.base);
        cairo_line_to(cr, kAboutWidth, kAboutHeight);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    setColor(cr, hex(0xffffff));
    drawText(cr, "ORVANDELYTE CHANNEL", 18, 18, TextStyle{"Gotham-Medium", 13, 2.5, Align::Left});
    setColor(cr, hex(0xffffff), 0.8);
    drawText(cr, "Look further.", 18, 38, TextStyle{"Gotham-Book", 11, 0.5, Align::Left});
}

// The design studio's desk: a tablet with a layout in progress, a sketch
// book and colour swatches.
void drawAboutLumora(cairo_t* cr)
{
    verticalGradient(cr, kAboutWidth, kAboutHeight, hex(0xd9d2c5), hex(0xbfb6a5));
    // Sketch book with a pencil.
    setColor(cr, hex(0xfbf8f1));
    cairo_save(cr);
    // Moving the origin first makes the page turn about its own top-left corner. With y pointing
    // down, a negative angle turns it anticlockwise, and the lines on it are given in page
    // coordinates.
    cairo_translate(cr, 34, 40);
    cairo_rotate(cr, -0.12);
    cairo_rectangle(cr, 0, 0, 76, 96);
    cairo_fill(cr);
    setColor(cr, hex(0x9a9286));
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 10, 12, 56, 30);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 10, 54 + i * 9);
        // Odd rows stop at x 52 instead of 66, like the uneven lines of written text.
        cairo_line_to(cr, 66 - (i % 2) * 14, 54 + i * 9);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    setColor(cr, hex(0xe3a21a));
    cairo_save(cr);
    cairo_translate(cr, 112, 112);
    // About 52 degrees anticlockwise, so the pencil rises to the right from (112, 112). The
    // tablet, drawn next, hides its upper end.
    cairo_rotate(cr, -0.9);
    cairo_rectangle(cr, 0, 0, 60, 5);
    cairo_fill(cr);
    cairo_restore(cr);
    // The tablet.
    setColor(cr, hex(0x1b1b1f));
    roundedRectangle(cr, 132, 26, 124, 92, 8);
    cairo_fill(cr);
    setColor(cr, hex(0x0f1a2a));
    cairo_rectangle(cr, 140, 33, 108, 78);
    cairo_fill(cr);
    setColor(cr, kMenuBlue);
    cairo_rectangle(cr, 146, 39, 60, 34);
    cairo_fill(cr);
    setColor(cr, hex(0xfdb715));
    cairo_rectangle(cr, 210, 39, 32, 16);
    cairo_fill(cr);
    setColor(cr, hex(0xc0504d));
    cairo_rectangle(cr, 210, 57, 32, 16);
    cairo_fill(cr);
    setColor(cr, hex(0xffffff), 0.8);
    for (int i = 0; i < 3; ++i) {
        // The bars shorten by 22 a row: 96, 74, 52.
        cairo_rectangle(cr, 146, 80 + i * 9, 96 - i * 22, 4);
        cairo_fill(cr);
    }
    // Swatches.
    const Rgb swatches[] = {hex(0x3996bd), hex(0xfdb715), hex(0xc0504d), hex(0x6aa84f)};
    for (int i = 0; i < 4; ++i) {
        setColor(cr, swatches[i]);
        cairo_arc(cr, 150 + i * 22, 138, 7, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// The menu's disclosure arrow: a chevron pointing up or down.
void drawDisclosureArrow(cairo_t* cr, bool up, const Rgb& color)
{
    setColor(cr, color);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double top = 1.5, bottom = 6.5;
    // y grows downwards, so an arrow pointing up starts and ends at the larger y and has its
    // middle point at the smaller one. The margin of 1.5 leaves room for half the line width, 0.9,
    // and the round caps.
    cairo_move_to(cr, 1.5, up ? bottom : top);
    cairo_line_to(cr, 6.5, up ? top : bottom);
    cairo_line_to(cr, 11.5, up ? bottom : top);
    cairo_stroke(cr);
}

}  // namespace

// The studio's word mark: a crescent around a dot, and "lumora"; the
// crescent's hollow is transparent, so the mark sits on any ground.
void drawLumoraLogo(cairo_t* cr)
{
    setColor(cr, hex(0xf3efe6));
    cairo_arc(cr, 26, 30, 16, 0, 2 * M_PI);
    cairo_fill(cr);
    // CLEAR removes colour and alpha inside the second circle, which turns the disc into a
    // crescent. OVER must be back before the dot is filled, or the dot would be erased too; the
    // dot shares the hollow's centre.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 33, 25, 13, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    setColor(cr, kSunGold);
    cairo_arc(cr, 33, 25, 4, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, hex(0xf3efe6));
    drawText(cr, "lumora", 52, 14, TextStyle{"Gotham-Medium", 26, 1.5, Align::Left});
}

std::vector<Picture> aboutPictures()
{
    // The arrows share one function; the lambdas fix the direction and colour, giving them the
    // same signature as the other drawing functions.
    return {
        {"about_app", kAboutWidth, kAboutHeight, drawAboutApp},
        {"about_channel", kAboutWidth, kAboutHeight, drawAboutChannel},
        {"about_lumora", kAboutWidth, kAboutHeight, drawAboutLumora},
        {"about_lumoralogo", 160, 60, drawLumoraLogo},
        {"TOCDisclosureArrowUp", 13, 8, [](cairo_t* cr) { drawDisclosureArrow(cr, true, kMenuBlue); }},
        {"TOCDisclosureArrowDown", 13, 8, [](cairo_t* cr) { drawDisclosureArrow(cr, false, hex(0x858585)); }},
    };
}

}  // namespace artwork
