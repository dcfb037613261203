/*
 * Builds the list of pictures for the channel maker: bubbles, rings, round buttons, a two-part
 * toggle, notices and the slices of popup frames. The helpers take sizes and states as arguments,
 * so the on and off versions of a control, or popups of different widths, share one shape. An
 * entry's function draws when it is called with a context, and the size it passes to its helper
 * repeats the entry's own width and height, so the two must be changed together. Popup slices
 * share one inset and one shading, which lets them meet without a visible step.
 */
#include <cmath>
#include <string>

#include "tools/artwork/drawing.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

namespace {

const Rgb kWhite = hex(0xffffff);
const Rgb kYellow = hex(0xfdb715);
const Rgb kCharcoal = hex(0x1e1e1e);
const Rgb kPanel = hex(0x262626);
const Rgb kEdge = hex(0x4a4a4a);
const Rgb kGrey = hex(0x999999);

// Side of both the blurred bubble and the dotted ones, so they have the same size.
constexpr double kBubble = 140;

// A white disc whose edge fades out: the background's out-of-focus bubble and the tinted glow.
void softDisc(cairo_t* cr, double width, double height, double innerStop, double centreAlpha)
{
    cairo_save(cr);
    cairo_translate(cr, width / 2, height / 2);
    // Turns the unit circle into an ellipse that fills the picture. The pattern is set while this
    // scale is active, so the fade is stretched too: for 900 by 700, an inner stop of 0.2 lies 90
    // from the centre across and 70 down.
    cairo_scale(cr, width / 2, height / 2);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, 1, 1, 1, centreAlpha);
    // Falls gently to 80 % of the centre's alpha at the inner stop, then to nothing at the rim, so
    // no edge shows.
    cairo_pattern_add_color_stop_rgba(pattern, innerStop, 1, 1, 1, centreAlpha * 0.8);
    cairo_pattern_add_color_stop_rgba(pattern, 1, 1, 1, 1, 0);
    cairo_set_source(cr, pattern);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// A floating bubble: a light disc with a row of dark dots, one per clip up to five.
void dotsBubble(cairo_t* cr, int dots)
{
    const double c = kBubble / 2;
    setColor(cr, hex(0xe8e8e8));
    cairo_arc(cr, c, c, c - 2, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, kCharcoal);
    constexpr double radius = 9, gap = 24;
    // Centres the row for odd and even counts: one dot sits at 70, two at 58 and 82, five run from
    // 22 to 118. With a radius of 9, five span 13 to 127, inside the disc's 2 to 138; a sixth
    // would stick out.
    const double first = c - gap * (dots - 1) / 2;
    for (int i = 0; i < dots; ++i) {
        cairo_arc(cr, first + gap * i, c, radius, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void ring(cairo_t* cr, double size, double lineWidth)
{
    setColor(cr, kWhite);
    cairo_set_line_width(cr, lineWidth);
    // Half the line lies outside the path, so the radius gives that up and half a unit more. A 150
    // ring with a 3 line gets radius 73 and an outer edge at 74.5, clear of the border.
    cairo_arc(cr, size / 2, size / 2, size / 2 - lineWidth / 2 - 0.5, 0, 2 * M_PI);
    cairo_stroke(cr);
}

void playMark(cairo_t* cr, double size)
{
    const double c = size / 2;
    setColor(cr, kCharcoal, 0.55);
    cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, c, c, c - 2.5, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The triangle extends further right than left so that its centre of gravity, not its outline,
    // falls near the middle of the ring; at size 44 it is about 0.6 off.
    cairo_move_to(cr, c - size * 0.14, c - size * 0.22);
    cairo_line_to(cr, c + size * 0.24, c);
    cairo_line_to(cr, c - size * 0.14, c + size * 0.22);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void closeMark(cairo_t* cr, double size)
{
    const double c = size / 2;
    setColor(cr, kEdge);
    cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The arms scale with the button: at size 22, the cross reaches 4.4 from the centre each way.
    const double d = size * 0.2;
    cairo_move_to(cr, c - d, c - d);
    cairo_line_to(cr, c + d, c + d);
    cairo_move_to(cr, c + d, c - d);
    cairo_line_to(cr, c - d, c + d);
    cairo_stroke(cr);
}

void listMark(cairo_t* cr, double size, bool active)
{
    roundedRectangle(cr, 1, 1, size - 2, size - 2, 6);
    setColor(cr, active ? kYellow : kPanel);
    // Keeps the outline in the path for the border; a plain fill would clear it and leave the
    // stroke nothing to draw.
    cairo_fill_preserve(cr);
    setColor(cr, active ? kYellow : kEdge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    setColor(cr, active ? kCharcoal : kWhite);
    for (int i = 0; i < 3; ++i) {
        // Position and length scale with the size, but the thickness stays 3. At size 44, the bars
        // start at y = 13.2, 21.12 and 29.04.
        roundedRectangle(cr, size * 0.27, size * (0.3 + 0.18 * i), size * 0.46, 3, 1.5);
        cairo_fill(cr);
    }
}

// Draws one half of a pill: round on its outer end, straight where it meets the other half. The
// straight side runs right to the picture's edge without an inset, so two halves placed side by
// side touch.
void toggleHalf(cairo_t* cr, double width, double height, const std::string& caption, bool on, bool left)
{
    cairo_save(cr);
    const double r = height / 2;
    // Saving the state does not save or clear the path, so anything left over would otherwise
    // become part of this shape.
    cairo_new_path(cr);
    if (left) {
        // Angles grow clockwise on screen, so this goes from the bottom through the left to the
        // top. The branch for the right half goes from top to bottom through the right side.
        cairo_arc(cr, r + 0.75, r, r - 0.75, M_PI / 2, 3 * M_PI / 2);
        cairo_line_to(cr, width, 0.75);
        cairo_line_to(cr, width, height - 0.75);
    } else {
        cairo_move_to(cr, 0, 0.75);
        cairo_arc(cr, width - r - 0.75, r, r - 0.75, -M_PI / 2, M_PI / 2);
        cairo_line_to(cr, 0, height - 0.75);
    }
    cairo_close_path(cr);
    setColor(cr, on ? kYellow : kPanel);
    cairo_fill_preserve(cr);
    setColor(cr, on ? kYellow : kEdge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    setColor(cr, on ? kCharcoal : hex(0xcccccc));
    drawText(cr, caption, width / 2, height / 2 - 7, TextStyle{"Gotham-Medium", 11, 0.6, Align::Center});
    cairo_restore(cr);
}

// A dark rounded note with a pointer on one side and two lines of text.
void notice(cairo_t* cr, double width, double height, bool pointRight, const std::string& first,
            const std::string& second)
{
    constexpr double pointer = 12;
    // The pointer takes 12 units from one side and the body gets the rest, so a notice pointing
    // left starts its body at x = 12.
    const double left = pointRight ? 0 : pointer;
    const double bodyWidth = width - pointer;
    roundedRectangle(cr, left + 0.75, 0.75, bodyWidth - 1.5, height - 1.5, 8);
    const double tipX = pointRight ? width : 0;
    const double baseX = pointRight ? width - pointer - 1 : pointer + 1;
    cairo_move_to(cr, baseX, height / 2 - 9);
    cairo_line_to(cr, tipX, height / 2);
    cairo_line_to(cr, baseX, height / 2 + 9);
    cairo_close_path(cr);
    setColor(cr, kYellow);
    cairo_fill(cr);
    setColor(cr, kCharcoal);
    // Centres the text on the body, not on the whole picture: in a 236 wide notice, that is 112
    // when it points right and 124 when it points left.
    const double centre = left + bodyWidth / 2;
    drawText(cr, first, centre, 11, TextStyle{"Gotham-Medium", 13, 0.2, Align::Center});
    drawText(cr, second, centre, 30, TextStyle{"Gotham-Book", 12, 0, Align::Center});
}

void infoMark(cairo_t* cr, double size)
{
    const double c = size / 2;
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, c, size * 0.29, 1.6, 0, 2 * M_PI);
    cairo_fill(cr);
    roundedRectangle(cr, c - 1.4, size * 0.42, 2.8, size * 0.34, 1);
    cairo_fill(cr);
}

// The info popups' frames: a dark panel in slices that the popup stacks and stretches.
void panelSlice(cairo_t* cr, double width, double height, bool roundTop, bool roundBottom)
{
    // The inset leaves a transparent margin on both sides, which gives the lineup popup's pointer
    // room to stick out. That slice repeats the 20 as its own number, so the two must stay equal.
    constexpr double r = 10, inset = 20;
    const double x0 = inset, x1 = width - inset;
    cairo_new_path(cr);
    if (roundTop) {
        cairo_move_to(cr, x0, height);
        // An arc is joined to the current point by a line, so the left side and the top edge come
        // from the arcs themselves.
        cairo_arc(cr, x0 + r, r, r, M_PI, 3 * M_PI / 2);
        cairo_arc(cr, x1 - r, r, r, 3 * M_PI / 2, 2 * M_PI);
        cairo_line_to(cr, x1, height);
    } else if (roundBottom) {
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x1, 0);
        // The rounded end is 2 * r = 20 deep whatever height is passed in, so a bottom slice
        // should be given a height of 20. If both flags were set, the top branch would win.
        cairo_arc(cr, x1 - r, r, r, 0, M_PI / 2);
        cairo_line_to(cr, x0 + r, 2 * r);
        cairo_arc(cr, x0 + r, r, r, M_PI / 2, M_PI);
    } else {
        cairo_rectangle(cr, x0, 0, x1 - x0, height);
    }
    cairo_close_path(cr);
    // A faint light from the left, the same in every slice so that they join.
    cairo_pattern_t* shade = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0x2e / 255.0, 0x2e / 255.0, 0x2e / 255.0, 0.96);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0x22 / 255.0, 0x22 / 255.0, 0x22 / 255.0, 0.96);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

// The Explore popup's bottom: the panel's rounded end and a pointer down at 81 % of the width.
void exploreBottom(cairo_t* cr, double width)
{
    panelSlice(cr, width, 20, false, true);
    const double tip = width * 0.8125;
    // The pointer starts one unit above the panel's lower edge, so no gap shows between them, and
    // its tip at 36 stays within the 40-unit picture.
    cairo_move_to(cr, tip - 14, 19);
    cairo_line_to(cr, tip, 36);
    cairo_line_to(cr, tip + 14, 19);
    cairo_close_path(cr);
    // A flat colour between the two ends of the panel's shading, with the same alpha, so the
    // pointer blends with the slice.
    setColor(cr, kPanel, 0.96);
    cairo_fill(cr);
}

// The lineup popup's arrow slice: the panel with a pointer out of its right side.
void lineupArrow(cairo_t* cr, double width, double height)
{
    panelSlice(cr, width, height, false, false);
    const double edge = width - 20;
    // Starts one unit inside the panel's edge to avoid a seam. At width 405, the edge is 385 and
    // the tip 401, inside the margin.
    cairo_move_to(cr, edge - 1, height / 2 - 14);
    cairo_line_to(cr, edge + 16, height / 2);
    cairo_line_to(cr, edge - 1, height / 2 + 14);
    cairo_close_path(cr);
    setColor(cr, kPanel, 0.96);
    cairo_fill(cr);
}

}  // namespace

std::vector<Picture> tabletChannelPictures()
{
    std::vector<Picture> pictures = {
        {"7_Create/background_blurredcircle", kBubble, kBubble, [](cairo_t* cr) { softDisc(cr, kBubble, kBubble, 0.45, 0.55); }},
        {"7_Create/glow", 900, 700, [](cairo_t* cr) { softDisc(cr, 900, 700, 0.2, 0.22); }},
        {"7_Create/circle", 150, 150, [](cairo_t* cr) { ring(cr, 150, 3); }},
        {"7_Create/circle_small", 100, 100, [](cairo_t* cr) { ring(cr, 100, 4); }},
        {"7_Create/play-small", 44, 44, [](cairo_t* cr) { playMark(cr, 44); }},
        {"7_Create/close", 22, 22, [](cairo_t* cr) { closeMark(cr, 22); }},
        {"7_Create/list", 44, 44, [](cairo_t* cr) { listMark(cr, 44, false); }},
        {"7_Create/list_active", 44, 44, [](cairo_t* cr) { listMark(cr, 44, true); }},
        {"7_Create/toggle_explore_off", 110, 34, [](cairo_t* cr) { toggleHalf(cr, 110, 34, "TOPICS", false, true); }},
        {"7_Create/toggle_explore_on", 110, 34, [](cairo_t* cr) { toggleHalf(cr, 110, 34, "TOPICS", true, true); }},
        {"7_Create/toggle_lineup_off", 110, 34, [](cairo_t* cr) { toggleHalf(cr, 110, 34, "LINEUP", false, false); }},
        {"7_Create/toggle_lineup_on", 110, 34, [](cairo_t* cr) { toggleHalf(cr, 110, 34, "LINEUP", true, false); }},
        {"7_Create/pop1", 236, 52,
         [](cairo_t* cr) { notice(cr, 236, 52, true, "THREE TOPICS AT MOST", "Let one go to add another"); }},
        {"7_Create/pop2", 236, 52,
         [](cairo_t* cr) { notice(cr, 236, 52, false, "YOUR CHANNEL IS FULL", "Tap a topic here to let it go"); }},
        {"7_Create/popup_lineup_top", 405, 20, [](cairo_t* cr) { panelSlice(cr, 405, 20, true, false); }},
        {"7_Create/popup_lineup_middle", 405, 10, [](cairo_t* cr) { panelSlice(cr, 405, 10, false, false); }},
        {"7_Create/popup_lineup_arrow", 405, 40, [](cairo_t* cr) { lineupArrow(cr, 405, 40); }},
        {"7_Create/popup_lineup_bottom", 405, 20, [](cairo_t* cr) { panelSlice(cr, 405, 20, false, true); }},
        {"1_Global/popup_top", 425, 20, [](cairo_t* cr) { panelSlice(cr, 425, 20, true, false); }},
        {"1_Global/popup_mid", 425, 10, [](cairo_t* cr) { panelSlice(cr, 425, 10, false, false); }},
        {"1_Global/popup_btm_right", 425, 40, [](cairo_t* cr) { exploreBottom(cr, 425); }},
        {"1_Global/info", 24, 24, [](cairo_t* cr) { infoMark(cr, 24); }},
    };
    // The count goes into both the name and the function. It is captured by value, since the
    // function outlives the loop.
    for (int dots = 1; dots <= 5; ++dots) {
        pictures.push_back({"7_Create/dot_center" + std::to_string(dots), kBubble, kBubble,
                            [dots](cairo_t* cr) { dotsBubble(cr, dots); }});
    }
    return pictures;
}

}  // namespace artwork
