/*
 * Paints one of three kinds of picture on a cairo canvas: a curtained stage with lit performers, a
 * tiled pattern, or strings of lanterns. paintStage() first draws a layout from the dice, then
 * hands the chosen painter the one count or motif it needs, and that painter goes on drawing
 * colours, places and sizes from the same dice. The order of the draws therefore shapes the
 * picture, and adding or moving one changes what follows. Later fills cover earlier ones, so the
 * painters work from back to front.
 */
#include <cmath>

#include "tools/demo-videos/key-art/scenes.h"

namespace key_art {

namespace {

// Gathered curtain from the top down to the floor: folds of light and shade.
void curtain(const Canvas& c, Dice& dice, double left, double right, Colour colour)
{
    // The span is divided by a whole number of folds, so the last one ends at the right edge: with
    // a unit of 1000, a span of 1920 gives 38 folds of about 50.5. Narrow spans still get three.
    const int folds = std::max(3, static_cast<int>((right - left) / (c.unit() * 0.05)));
    const double width = (right - left) / folds;
    for (int i = 0; i < folds; ++i) {
        const double x = left + i * width;
        cairo_pattern_t* fold = cairo_pattern_create_linear(x, 0, x + width, 0);
        const Colour lit = scaled(colour, dice.uniform(0.95, 1.15)), shade = scaled(colour, 0.35);
        cairo_pattern_add_color_stop_rgb(fold, 0, shade.r, shade.g, shade.b);
        cairo_pattern_add_color_stop_rgb(fold, 0.5, lit.r, lit.g, lit.b);
        cairo_pattern_add_color_stop_rgb(fold, 1, shade.r, shade.g, shade.b);
        // The extra 0.5 laps over the next fold and hides the hairline that antialiased edges
        // would leave. The fold runs to the bottom of the canvas, so callers clip or paint over
        // what should not be covered.
        cairo_rectangle(c.cr, x, 0, width + 0.5, c.h);
        cairo_set_source(c.cr, fold);
        cairo_fill(c.cr);
        cairo_pattern_destroy(fold);
    }
}

// The beam is a trapezoid, a tenth as wide at the top as at the floor, fading from alpha 0.5 to
// 0.12 on its way down.
void spotlight(const Canvas& c, double fromX, double toX, double floor, double spread, Colour colour)
{
    cairo_pattern_t* beam = cairo_pattern_create_linear(0, 0, 0, floor);
    cairo_pattern_add_color_stop_rgba(beam, 0, colour.r, colour.g, colour.b, 0.5);
    cairo_pattern_add_color_stop_rgba(beam, 1, colour.r, colour.g, colour.b, 0.12);
    cairo_move_to(c.cr, fromX - spread * 0.1, 0);
    cairo_line_to(c.cr, fromX + spread * 0.1, 0);
    cairo_line_to(c.cr, toX + spread, floor);
    cairo_line_to(c.cr, toX - spread, floor);
    cairo_close_path(c.cr);
    cairo_set_source(c.cr, beam);
    cairo_fill(c.cr);
    cairo_pattern_destroy(beam);
    cairo_save(c.cr);
    cairo_translate(c.cr, toX, floor);
    // Squashing the y axis turns the round glow into a flat pool of light; the translation comes
    // first so that the squash is centred on the beam's foot.
    cairo_scale(c.cr, 1, 0.22);
    glow({c.cr, c.w, c.h}, 0, 0, spread * 1.3, colour, 0.7);
    cairo_restore(c.cr);
}

// A performer: a standing figure, with a guitar, a microphone or a bow.
void performer(const Canvas& c, Dice& dice, double x, double floor, double height)
{
    cairo_t* cr = c.cr;
    setColour(cr, {0.04, 0.03, 0.05});
    // Measures are fractions of the height, counted up from the floor: the head is centred at 0.9
    // with radius 0.07, so it spans 0.83 to 0.97, just above the shoulders at 0.8.
    cairo_arc(cr, x, floor - height * 0.9, height * 0.07, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, x - height * 0.11, floor - height * 0.8);
    cairo_line_to(cr, x + height * 0.11, floor - height * 0.8);
    cairo_line_to(cr, x + height * 0.09, floor - height * 0.45);
    cairo_line_to(cr, x + height * 0.07, floor);
    cairo_line_to(cr, x - height * 0.07, floor);
    cairo_line_to(cr, x - height * 0.09, floor - height * 0.45);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (dice.chance(0.5)) {
        cairo_save(cr);
        cairo_translate(cr, x + height * 0.02, floor - height * 0.5);
        cairo_rotate(cr, -0.6);
        cairo_scale(cr, 1, 0.75);
        cairo_arc(cr, 0, 0, height * 0.1, 0, 2 * M_PI);
        // The path keeps its tilted, squashed shape after the restore, because cairo stores points
        // already transformed; the neck below is then stroked in plain coordinates.
        cairo_restore(cr);
        cairo_fill(cr);
        cairo_set_line_width(cr, height * 0.025);
        cairo_move_to(cr, x, floor - height * 0.5);
        cairo_line_to(cr, x + height * 0.3, floor - height * 0.75);
        cairo_stroke(cr);
    } else {
        cairo_set_line_width(cr, height * 0.015);
        cairo_move_to(cr, x + height * 0.2, floor);
        cairo_line_to(cr, x + height * 0.2, floor - height * 0.75);
        cairo_line_to(cr, x + height * 0.08, floor - height * 0.82);
        cairo_stroke(cr);
    }
}

void stage(const Canvas& c, Dice& dice, int performers)
{
    const Colour drape = hsv(dice.pick(std::vector<double>{355, 5, 280, 220, 150}) + dice.uniform(-8, 8), 0.8, 0.65);
    const Colour light = hsv(dice.uniform(30, 60), dice.uniform(0.2, 0.5), 1.0);
    const double floor = c.h * dice.uniform(0.76, 0.84);
    curtain(c, dice, 0, c.w, scaled(drape, 0.45));
    verticalGradient(c, floor, c.h, {{0, {0.22, 0.14, 0.1}}, {1, {0.06, 0.04, 0.03}}});
    const int beams = performers;
    // The foot of each beam is kept so that the performers can be drawn after all the beams, and
    // no beam washes over a figure.
    std::vector<double> spots;
    for (int i = 0; i < beams; ++i) {
        // Each beam lands in the middle part of its own slice of the width, which keeps the
        // performers apart: with three on a width of 1920, the second lands between 832 and 1088.
        const double to = c.w * (i + dice.uniform(0.3, 0.7)) / beams;
        spots.push_back(to);
        spotlight(c, c.w * dice.uniform(0.1, 0.9), to, floor, c.w * dice.uniform(0.08, 0.12), i % 2 ? hsv(dice.uniform(180, 320), 0.4, 1.0) : light);
    }
    for (double x : spots) performer(c, dice, x, floor, c.h * dice.uniform(0.35, 0.45));
    // The proscenium: drapes at the sides and a pelmet along the top.
    const double side = c.w * dice.uniform(0.1, 0.18);
    curtain(c, dice, 0, side, drape);
    curtain(c, dice, c.w - side, c.w, drape);
    // curtain() paints the full height, so the clip keeps the pelmet to the top 12 percent; the
    // restore lifts it before the gold rail, which lies just below.
    cairo_save(c.cr);
    cairo_rectangle(c.cr, 0, 0, c.w, c.h * 0.12);
    cairo_clip(c.cr);
    curtain(c, dice, 0, c.w, scaled(drape, 0.9));
    cairo_restore(c.cr);
    setColour(c.cr, {0.85, 0.65, 0.25});
    cairo_rectangle(c.cr, 0, c.h * 0.12, c.w, std::max(2.0, c.h * 0.012));
    cairo_fill(c.cr);
    vignette(c, 0.45);
}

// A woven or tiled pattern: rows of motifs in three colours on a ground.
void pattern(const Canvas& c, Dice& dice, StageLayout::Motif motif)
{
    cairo_t* cr = c.cr;
    const double hue = dice.uniform(0, 360);
    const std::vector<Colour> colours{hsv(hue, 0.7, 0.85), hsv(hue + 140, 0.6, 0.8), hsv(hue + 200, 0.5, 0.95)};
    setColour(cr, hsv(hue + 30, 0.5, 0.25));
    cairo_paint(cr);
    const double cell = c.unit() * dice.uniform(0.16, 0.26);
    for (double y = 0, row = 0; y < c.h + cell; y += cell, ++row) {
        // Odd rows start at -cell / 2 rather than -cell, which staggers the motifs. Both loops run
        // past the far edges so that motifs cut by them still show.
        for (double x = std::fmod(row, 2.0) * cell / 2 - cell; x < c.w + cell; x += cell) {
            // A negative number has a negative remainder in C++, hence the added 3: row 0 starts
            // at x = -cell, where -1 % 3 is -1, plus 3 is 2, and the index is 2.
            const Colour colour = colours[std::size_t(int(row + x / cell) % 3 + 3) % 3];
            setColour(cr, colour);
            if (motif == StageLayout::Motif::Diamonds) {  // with a dot
                cairo_move_to(cr, x, y - cell * 0.45);
                cairo_line_to(cr, x + cell * 0.45, y);
                cairo_line_to(cr, x, y + cell * 0.45);
                cairo_line_to(cr, x - cell * 0.45, y);
                cairo_close_path(cr);
                cairo_fill(cr);
                setColour(cr, colours[2]);
                cairo_arc(cr, x, y, cell * 0.1, 0, 2 * M_PI);
                cairo_fill(cr);
            } else if (motif == StageLayout::Motif::Flowers) {  // six petals
                for (int p = 0; p < 6; ++p) {
                    const double a = p * M_PI / 3;
                    // Petals reach 0.2 + 0.16 = 0.36 of a cell from the centre. Each is filled by
                    // itself, since arcs gathered in one path would be joined by lines.
                    cairo_arc(cr, x + std::cos(a) * cell * 0.2, y + std::sin(a) * cell * 0.2, cell * 0.16, 0, 2 * M_PI);
                    cairo_fill(cr);
                }
                setColour(cr, {1, 0.9, 0.5});
                cairo_arc(cr, x, y, cell * 0.1, 0, 2 * M_PI);
                cairo_fill(cr);
            } else {  // rings
                cairo_set_line_width(cr, cell * 0.08);
                for (double r : {0.4, 0.25, 0.1}) {
                    cairo_arc(cr, x, y, cell * r, 0, 2 * M_PI);
                    cairo_stroke(cr);
                }
            }
        }
    }
    vignette(c, 0.4);
}

// Strings of paper lanterns across a street at dusk.
void lanterns(const Canvas& c, Dice& dice, int strings)
{
    cairo_t* cr = c.cr;
    verticalGradient(c, 0, c.h, {{0, hsv(dice.uniform(230, 260), 0.6, 0.3)}, {1, hsv(dice.uniform(300, 340), 0.5, 0.45)}});
    // Rooftops down both sides.
    const Colour roofs = {0.08, 0.06, 0.1};
    fillBelow(c, ridgeLine(dice, 30, c.h * 0.8, c.h * 0.08, 0.9), roofs);
    for (int s = 0; s < strings; ++s) {
        const double y0 = c.h * dice.uniform(0.05, 0.4), y1 = c.h * dice.uniform(0.05, 0.4), sag = c.h * dice.uniform(0.1, 0.2);
        cairo_set_line_width(cr, std::max(1.0, c.unit() / 400.0));
        setColour(cr, roofs);
        cairo_move_to(cr, 0, y0);
        cairo_curve_to(cr, c.w * 0.33, y0 + sag, c.w * 0.66, y1 + sag, c.w, y1);
        cairo_stroke(cr);
        const int count = 6 + dice.below(5);
        const double hue = dice.pick(std::vector<double>{5, 25, 45, 330});
        // Starting at 1 and stopping before count leaves both ends of the wire bare: a count of 6
        // gives five lanterns, at t = 1/6 to 5/6.
        for (int i = 1; i < count; ++i) {
            // x and y follow the same Bézier curve as cairo_curve_to above, so its control points
            // must change in both places. At t = 0.5, y is the mean of y0 and y1 plus 0.75 of sag.
            const double t = double(i) / count, u = 1 - t;
            const double x = c.w * (3 * u * u * t * 0.33 + 3 * u * t * t * 0.66 + t * t * t);
            const double y = u * u * u * y0 + 3 * u * u * t * (y0 + sag) + 3 * u * t * t * (y1 + sag) + t * t * t * y1;
            const double r = c.unit() * dice.uniform(0.03, 0.045);
            const Colour lit = hsv(hue + dice.uniform(-10, 10), 0.75, 1.0);
            // The centre lies r below the wire and the body reaches 1.2 r up from there, so the
            // two overlap. The glow goes first, or it would tint the body.
            glow(c, x, y + r, r * 3.5, lit, 0.4);
            setColour(cr, lit);
            cairo_save(cr);
            cairo_translate(cr, x, y + r);
            cairo_scale(cr, 1, 1.2);
            cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_fill(cr);
        }
    }
}

}  // namespace

// All four values are drawn whatever the kind. The bound of 3 for kind and motif must match the
// number of their enumerators, or the cast yields a value without a name.
StageLayout chooseStage(Dice& dice)
{
    StageLayout layout;
    layout.kind = static_cast<StageLayout::Kind>(dice.below(3));
    layout.performers = 1 + dice.below(3);
    layout.motif = static_cast<StageLayout::Motif>(dice.below(3));
    layout.lanternStrings = 2 + dice.below(3);
    return layout;
}

void paintStage(const Canvas& c, Dice& dice)
{
    const StageLayout layout = chooseStage(dice);
    switch (layout.kind) {
    case StageLayout::Kind::Stage:
        stage(c, dice, layout.performers);
        break;
    case StageLayout::Kind::Pattern:
        pattern(c, dice, layout.motif);
        break;
    case StageLayout::Kind::Lanterns:
        lanterns(c, dice, layout.lanternStrings);
        break;
    }
}

}  // namespace key_art
