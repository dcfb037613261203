/*
 * Paints one of two aged scenes: a sea chart with islands and a dashed voyage, or a stone wall
 * with an arch that opens on hills. chooseOldWorld settles the layout and paintOldWorld passes the
 * parts that matter to oldMap or stoneArch. Both cover the canvas first, add detail layer by layer
 * and end with a vignette, so later steps lie on top of earlier ones. They share one cairo
 * context, and dashes and clips set for one step have to be cleared before the next.
 */
#include <cmath>

#include "tools/demo-videos/key-art/scenes.h"

namespace key_art {

namespace {

// Stains and foxing: soft blotches of the ink's or the stone's colour.
void blotches(const Canvas& c, Dice& dice, Colour colour, int count, double alpha)
{
    for (int i = 0; i < count; ++i)
        glow(c, c.w * dice.uniform(0, 1), c.h * dice.uniform(0, 1), c.unit() * dice.uniform(0.05, 0.25), colour, alpha);
}

// A coast: an irregular closed outline round the centre.
void island(const Canvas& c, Dice& dice, double x, double y, double radius, Colour land, Colour ink)
{
    cairo_t* cr = c.cr;
    const int points = 48;
    // The ridge is used here as factors round 1.0 for the coast's radius, not as heights. The
    // outline reads the first 48 of them.
    std::vector<double> wobble = ridgeLine(dice, points, 1.0, 0.35, 0.6);
    // The path starts empty, and cairo treats the first line_to on an empty path as a move, so the
    // loop needs no special first point. The shape is stretched to 1.3 across and 0.8 down.
    auto outline = [&](double grow) {
        cairo_new_path(cr);
        for (int i = 0; i < points; ++i) {
            const double a = 2 * M_PI * i / points, r = radius * wobble[std::size_t(i)] * grow;
            cairo_line_to(cr, x + std::cos(a) * r * 1.3, y + std::sin(a) * r * 0.8);
        }
        cairo_close_path(cr);
    };
    // Hatching rings of the shallows, then the land.
    cairo_set_line_width(cr, std::max(0.8, c.unit() / 400.0));
    // The rings use the same wobble as the coast, so they follow its shape at 1.25 and 1.12 times
    // its size.
    for (double grow : {1.25, 1.12}) {
        outline(grow);
        setColour(cr, ink, 0.25);
        cairo_stroke(cr);
    }
    outline(1.0);
    setColour(cr, land);
    // Keeps the outline so that the coastline can be stroked on the very same path.
    cairo_fill_preserve(cr);
    setColour(cr, ink, 0.8);
    cairo_set_line_width(cr, std::max(1.0, c.unit() / 250.0));
    cairo_stroke(cr);
}

void compassRose(const Canvas& c, double x, double y, double radius, Colour ink, Colour accent)
{
    cairo_t* cr = c.cr;
    cairo_set_line_width(cr, std::max(0.8, radius / 60));
    setColour(cr, ink, 0.8);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, radius * 0.86, 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        // The points start at -pi / 2, straight up, and go clockwise. Even ones are long and reach
        // just past the outer circle at 1.05 radii, odd ones stop at 0.6, and only the first,
        // pointing up, takes the accent colour.
        const double a = i * M_PI / 4 - M_PI / 2, length = i % 2 ? radius * 0.6 : radius * 1.05, half = radius * 0.12;
        setColour(cr, i == 0 ? accent : ink, i % 2 ? 0.6 : 0.9);
        cairo_move_to(cr, x + std::cos(a) * length, y + std::sin(a) * length);
        // The foot of each point is a line through the centre, 0.12 radii to either side, so the
        // eight triangles meet in the middle.
        cairo_line_to(cr, x + std::cos(a + M_PI / 2) * half, y + std::sin(a + M_PI / 2) * half);
        cairo_line_to(cr, x + std::cos(a - M_PI / 2) * half, y + std::sin(a - M_PI / 2) * half);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// Needs at least one island: the count is a divisor, and the first port is read without a check.
// chooseOldWorld gives 1 to 4.
void oldMap(const Canvas& c, Dice& dice, int islands)
{
    cairo_t* cr = c.cr;
    const Colour paper = hsv(dice.uniform(28, 48), dice.uniform(0.25, 0.55), dice.uniform(0.7, 0.95));
    const Colour ink = hsv(dice.uniform(15, 30), 0.7, 0.3);
    // Seas washed in blue, green or left the paper's own colour.
    const Colour sea = mix(paper, hsv(dice.uniform(150, 220), 0.5, 0.65), dice.uniform(0.1, 0.65));
    setColour(cr, sea);
    cairo_paint(cr);
    blotches(c, dice, scaled(paper, 0.75), 18, 0.25);
    // Lines of latitude and longitude.
    cairo_set_line_width(cr, std::max(0.6, c.unit() / 500.0));
    setColour(cr, ink, 0.3);
    const double spacing = c.unit() * dice.uniform(0.14, 0.2), offset = dice.uniform(0, spacing);
    for (double x = offset; x < c.w; x += spacing) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, c.h);
    }
    for (double y = offset; y < c.h; y += spacing) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, c.w, y);
    }
    cairo_stroke(cr);
    const Colour land = mix(paper, hsv(dice.uniform(20, 110), 0.45, 0.75), dice.uniform(0.2, 0.6));
    std::vector<std::pair<double, double>> ports;
    for (int i = 0; i < islands; ++i) {
        // Each island has its own column, which spreads them out and keeps the ports in order from
        // left to right. With four islands, the second one at a draw of 0.5 lies at 1.5 / 4 =
        // 0.375 of the width.
        const double x = c.w * (i + dice.uniform(0.2, 0.8)) / islands, y = c.h * dice.uniform(0.25, 0.75);
        // A lone island is drawn 1.8 times as large, so the sea doesn't look empty.
        island(c, dice, x, y, c.unit() * dice.uniform(0.12, 0.22) * (islands == 1 ? 1.8 : 1.0), land, ink);
        ports.push_back({x, y});
    }
    // A voyage, dashed from port to port.
    const double dash[] = {c.unit() / 60, c.unit() / 80};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, std::max(1.0, c.unit() / 220.0));
    setColour(cr, {0.65, 0.12, 0.1}, 0.85);
    cairo_move_to(cr, ports[0].first, ports[0].second);
    // Each control point stands straight above or below its port and takes its height from the
    // other port, so the route leaves and arrives vertically and bends on the way. With one port
    // the loop doesn't run and no voyage is drawn.
    for (std::size_t i = 1; i < ports.size(); ++i)
        cairo_curve_to(cr, ports[i - 1].first, ports[i].second - c.h * 0.2, ports[i].first, ports[i - 1].second + c.h * 0.2,
                       ports[i].first, ports[i].second);
    cairo_stroke(cr);
    // The dash pattern belongs to the context and would otherwise break up the circles of the
    // compass rose.
    cairo_set_dash(cr, nullptr, 0, 0);
    const bool right = dice.chance(0.5);
    compassRose(c, right ? c.w * 0.84 : c.w * 0.16, c.h * dice.uniform(0.7, 0.8), c.unit() * 0.13, ink, {0.65, 0.12, 0.1});
    // This second round of stains comes after the ink, so they lie over the islands, the route and
    // the rose.
    blotches(c, dice, scaled(paper, 0.55), 8, 0.18);
    vignette(c, 0.55);
}

// Ashlar round a round-headed arch, a view of sky and hills through it.
void stoneArch(const Canvas& c, Dice& dice, OldWorldLayout::Stone stoneKind, bool evening)
{
    cairo_t* cr = c.cr;
    // Sandstone, granite or brick.
    const Colour stones[] = {hsv(dice.uniform(30, 45), dice.uniform(0.25, 0.4), dice.uniform(0.6, 0.75)),
                             hsv(dice.uniform(200, 230), 0.08, dice.uniform(0.5, 0.65)),
                             hsv(dice.uniform(5, 18), dice.uniform(0.45, 0.6), dice.uniform(0.45, 0.6))};
    // All three colours are worked out before one is picked, so the kind of stone doesn't change
    // how many numbers are drawn. The enum's values have to match the order of the array.
    const Colour stone = stones[static_cast<int>(stoneKind)];
    const double courseHeight = c.h / (6 + dice.below(4));
    for (double y = 0, row = 0; y < c.h; y += courseHeight, ++row) {
        // Each course starts a random way left of the edge, up to 1.5 course heights, so the
        // joints don't line up from row to row.
        double x = -dice.uniform(0, courseHeight * 1.5);
        while (x < c.w) {
            const double length = courseHeight * dice.uniform(1.3, 2.4);
            setColour(cr, scaled(stone, dice.uniform(0.75, 1.1)));
            // Taking 1.5 off each side leaves a joint 3 units wide between neighbouring stones.
            cairo_rectangle(cr, x + 1.5, y + 1.5, length - 3, courseHeight - 3);
            cairo_fill(cr);
            x += length;
        }
    }
    blotches(c, dice, scaled(stone, 0.5), 14, 0.2);
    // The opening.
    const double archX = c.w * dice.pick(std::vector<double>{0.3, 0.5, 0.7}), halfWidth = std::min(c.w * 0.22, c.h * 0.3) * dice.uniform(0.7, 1.0);
    const double springing = c.h * dice.uniform(0.42, 0.52);
    // Growing widens the opening and its round head but leaves the springing line in place. The
    // larger size paints the pale frame, and the size 1.0 later clips the view.
    auto opening = [&](double grow) {
        cairo_new_path(cr);
        cairo_move_to(cr, archX - halfWidth * grow, c.h);
        cairo_line_to(cr, archX - halfWidth * grow, springing);
        cairo_arc(cr, archX, springing, halfWidth * grow, M_PI, 2 * M_PI);
        cairo_line_to(cr, archX + halfWidth * grow, c.h);
        cairo_close_path(cr);
    };
    opening(1.18);
    setColour(cr, mix(stone, {1, 1, 1}, 0.15));
    cairo_fill(cr);
    // Voussoirs round the head.
    cairo_set_line_width(cr, 2);
    setColour(cr, scaled(stone, 0.5));
    // Nine joints make eight stones. The fifth, at i = 4, has the angle 1.5 pi and falls on the
    // crown.
    for (int i = 0; i <= 8; ++i) {
        const double a = M_PI + M_PI * i / 8;
        cairo_move_to(cr, archX + std::cos(a) * halfWidth, springing + std::sin(a) * halfWidth);
        cairo_line_to(cr, archX + std::cos(a) * halfWidth * 1.18, springing + std::sin(a) * halfWidth * 1.18);
    }
    cairo_stroke(cr);
    cairo_save(cr);
    opening(1.0);
    cairo_clip(cr);
    // The view has the full size of the canvas, so sky and hills are laid out as for a whole
    // picture and the clip shows only the part inside the arch.
    const Canvas view{cr, c.w, c.h};
    const Colour sky = evening ? hsv(dice.uniform(250, 290), 0.45, 0.55) : hsv(dice.uniform(195, 215), 0.5, 0.95);
    const Colour haze = evening ? hsv(dice.uniform(10, 30), 0.7, 1.0) : hsv(dice.uniform(30, 45), 0.35, 1.0);
    verticalGradient(view, 0, c.h, {{0, sky}, {0.7, haze}, {1, haze}});
    fillBelow(view, ridgeLine(dice, 40, c.h * 0.78, c.h * 0.05, 0.5), hsv(dice.uniform(90, 120), 0.35, 0.6));
    fillBelow(view, ridgeLine(dice, 40, c.h * 0.88, c.h * 0.03, 0.5), hsv(dice.uniform(80, 110), 0.5, 0.4));
    // The clip has to end here, or the vignette would darken the opening alone.
    cairo_restore(cr);
    vignette(c, 0.5);
}

}  // namespace

// Every field is drawn whichever scene wins, so the painters start at the same place in the random
// sequence for a chart and for an arch.
OldWorldLayout chooseOldWorld(Dice& dice)
{
    OldWorldLayout layout;
    layout.chart = dice.chance(0.55);
    layout.islands = 1 + dice.below(4);
    layout.stone = static_cast<OldWorldLayout::Stone>(dice.below(3));
    layout.evening = dice.chance(0.5);
    return layout;
}

void paintOldWorld(const Canvas& c, Dice& dice)
{
    const OldWorldLayout layout = chooseOldWorld(dice);
    if (layout.chart)
        oldMap(c, dice, layout.islands);
    else
        stoneArch(c, dice, layout.stone, layout.evening);
}

}  // namespace key_art
