/*
 * Paints a coral reef, either filling the whole canvas or below a waterline with an island, a sun
 * and palms above it. chooseReef settles the view and the kind of fish, and paintReef calls
 * reefBelow with the top of the water, which is 0 for the full view. Corals, fish and bubbles are
 * placed by the depth from that top to the bottom edge, so the same code serves both views. The
 * painters share one Dice and one cairo context, and the order of the calls sets both the random
 * numbers and what covers what.
 */
#include <cmath>

#include "tools/demo-videos/key-art/scenes.h"

namespace key_art {

namespace {

// The fish is drawn round its own centre with the head to the right, and a facing of -1 mirrors
// it. The move has to come before the scale, or the position would be mirrored as well.
void fish(const Canvas& c, double x, double y, double length, double facing, Colour colour, Colour stripe)
{
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, facing, 1);
    setColour(cr, colour);
    // The inner save squashes only the circle that makes the body. The path outlives the restore,
    // and the tail and eye are then drawn without the squash.
    cairo_save(cr);
    cairo_scale(cr, 1, 0.42);
    cairo_arc(cr, 0, 0, length * 0.5, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    // The tail starts at -0.42 of the length, inside the body's end at -0.5, so the two join
    // without a gap.
    cairo_move_to(cr, -length * 0.42, 0);
    cairo_line_to(cr, -length * 0.75, -length * 0.22);
    cairo_line_to(cr, -length * 0.7, 0);
    cairo_line_to(cr, -length * 0.75, length * 0.22);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, stripe, 0.85);
    // The stripe reaches 0.2 of the length up and down, just inside the body's half height of
    // 0.21, so it needs no clip.
    cairo_rectangle(cr, length * 0.05, -length * 0.2, length * 0.08, length * 0.4);
    cairo_fill(cr);
    setColour(cr, {0.05, 0.05, 0.08});
    cairo_arc(cr, length * 0.3, -length * 0.04, length * 0.04, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Branching coral: a few forks from the foot, tips rounded.
void branchCoral(const Canvas& c, Dice& dice, double x, double y, double height, Colour colour)
{
    cairo_t* cr = c.cr;
    setColour(cr, colour);
    // Round caps also close the notches where strokes meet at an angle in a fork.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    struct Branch {
        double x, y, angle, length, width;
    };
    // A list of branches still to be drawn takes the place of recursion. The last one added is
    // drawn first, so one side of a fork is finished before the other.
    std::vector<Branch> open{{x, y, -M_PI / 2, height * 0.4, height * 0.09}};
    while (!open.empty()) {
        const Branch b = open.back();
        open.pop_back();
        const double ex = b.x + std::cos(b.angle) * b.length, ey = b.y + std::sin(b.angle) * b.length;
        cairo_set_line_width(cr, b.width);
        cairo_move_to(cr, b.x, b.y);
        cairo_line_to(cr, ex, ey);
        cairo_stroke(cr);
        // The test comes after the stroke, so the short tips are still painted. Lengths start at
        // 0.4 of the height and shrink to 0.6 to 0.75 at each fork, which falls below 0.12 after
        // four to six levels and ends the loop.
        if (b.length < height * 0.12) continue;
        for (double turn : {-0.45, 0.4})
            open.push_back({ex, ey, b.angle + turn + dice.uniform(-0.15, 0.15), b.length * dice.uniform(0.6, 0.75), b.width * 0.75});
    }
}

void fanCoral(const Canvas& c, Dice& dice, double x, double y, double radius, Colour colour)
{
    cairo_t* cr = c.cr;
    cairo_set_line_width(cr, radius * 0.03);
    setColour(cr, colour, 0.9);
    for (int i = 0; i < 14; ++i) {
        // The ribs spread evenly from 1.1 pi to 1.9 pi, an upward fan, with a little jitter. The
        // pale web filled below spans the same angles, so the two limits have to change together.
        const double a = M_PI * (1.1 + 0.8 * i / 13.0) + dice.uniform(-0.04, 0.04);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + std::cos(a) * radius * 0.4, y + std::sin(a) * radius * 0.6, x + std::cos(a) * radius,
                       y + std::sin(a) * radius * 0.9, x + std::cos(a) * radius, y + std::sin(a) * radius);
        cairo_stroke(cr);
    }
    setColour(cr, colour, 0.35);
    cairo_move_to(cr, x, y);
    cairo_arc(cr, x, y, radius, M_PI * 1.1, M_PI * 1.9);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void lightShafts(const Canvas& c, Dice& dice, double top)
{
    for (int i = 0; i < 6; ++i) {
        const double x = c.w * dice.uniform(-0.1, 1.1), spread = c.w * dice.uniform(0.04, 0.1);
        cairo_pattern_t* shaft = cairo_pattern_create_linear(0, top, 0, c.h * 0.8);
        cairo_pattern_add_color_stop_rgba(shaft, 0, 0.85, 1.0, 0.95, 0.22);
        cairo_pattern_add_color_stop_rgba(shaft, 1, 0.85, 1.0, 0.95, 0);
        // A shaft is 0.6 spreads wide at the top and 3.5 at the bottom, and is shifted right by a
        // tenth of the width. The gradient is clear at the lower edge, so the cut-off doesn't
        // show.
        cairo_move_to(c.cr, x - spread * 0.3, top);
        cairo_line_to(c.cr, x + spread * 0.3, top);
        cairo_line_to(c.cr, x + spread * 2.5 + c.w * 0.1, c.h * 0.8);
        cairo_line_to(c.cr, x - spread + c.w * 0.1, c.h * 0.8);
        cairo_close_path(c.cr);
        cairo_set_source(c.cr, shaft);
        cairo_fill(c.cr);
        cairo_pattern_destroy(shaft);
    }
}

// The reef floor from `top` of the water down: sand, corals and a school of fish.
void reefBelow(const Canvas& c, Dice& dice, double top, double hue, ReefLayout::Fish kind)
{
    const Colour shallow = hsv(hue, 0.75, 0.85), deep = hsv(hue + 25, 0.9, 0.3);
    verticalGradient(c, top, c.h, {{0, shallow}, {1, deep}});
    lightShafts(c, dice, top);
    // The sand line is kept because each coral looks up its foot on it.
    const auto sand = ridgeLine(dice, 60, c.h * dice.uniform(0.86, 0.93), c.h * 0.03, 0.4);
    fillBelow(c, sand, mix(hsv(40, 0.35, 0.85), deep, 0.35));
    // The first hue may run past 360, which hsv wraps round to red.
    const std::vector<Colour> corals{hsv(dice.uniform(340, 370), 0.65, 0.95), hsv(dice.uniform(20, 40), 0.75, 0.95),
                                     hsv(dice.uniform(280, 310), 0.5, 0.85), hsv(dice.uniform(45, 55), 0.7, 0.95)};
    const int count = 5 + dice.below(4);
    for (int i = 0; i < count; ++i) {
        // Each coral has its own column of the width, and its foot is sunk a little into the sand
        // so that none seems to float on a slope.
        const double x = c.w * (i + dice.uniform(0.1, 0.9)) / count, y = heightAt(c, sand, x) + c.h * 0.02;
        // Sizes follow the depth of the water, so corals are smaller when the waterline cuts the
        // picture in half.
        const double size = (c.h - top) * dice.uniform(0.22, 0.42);
        if (dice.chance(0.5))
            branchCoral(c, dice, x, y, size, dice.pick(corals));
        else
            fanCoral(c, dice, x, y, size * 0.8, dice.pick(corals));
    }
    // The school's centre and the spread of up to 0.22 of the width keep each fish's centre
    // between 0.03 and 0.97 of the canvas. They all share one direction and one colour.
    const double schoolX = c.w * dice.uniform(0.25, 0.75), schoolY = top + (c.h - top) * dice.uniform(0.25, 0.5);
    const double facing = dice.chance(0.5) ? 1 : -1;
    static const Colour bodies[] = {{1.0, 0.55, 0.1}, {1.0, 0.85, 0.2}, {0.25, 0.45, 0.95}};
    const Colour body = bodies[static_cast<int>(kind)];
    const int school = 5 + dice.below(8);
    for (int i = 0; i < school; ++i)
        fish(c, schoolX + c.w * dice.uniform(-0.22, 0.22), schoolY + (c.h - top) * dice.uniform(-0.15, 0.15),
             c.unit() * dice.uniform(0.05, 0.08), facing, body, {1, 1, 1});
    for (int i = 0; i < 14; ++i) {
        setColour(c.cr, {0.9, 1.0, 1.0}, 0.5);
        cairo_set_line_width(c.cr, c.unit() / 300.0 + 0.5);
        cairo_arc(c.cr, c.w * dice.uniform(0, 1), top + (c.h - top) * dice.uniform(0.05, 0.7), c.unit() * dice.uniform(0.004, 0.012), 0,
                  2 * M_PI);
        cairo_stroke(c.cr);
    }
}

// Above the water line: sky, a sun low or high, and an island with palms.
void islandAbove(const Canvas& c, Dice& dice, double waterline, bool sunset)
{
    const Colour high = sunset ? hsv(dice.uniform(260, 300), 0.5, 0.5) : hsv(dice.uniform(195, 210), 0.6, 0.95);
    const Colour low = sunset ? hsv(dice.uniform(15, 35), 0.8, 1.0) : hsv(190, 0.25, 1.0);
    verticalGradient(c, 0, waterline, {{0, high}, {1, low}});
    // The sun stands at 0.8 of the way down to the water at sunset and at 0.3 by day.
    const double sunX = c.w * dice.uniform(0.2, 0.8), sunY = waterline * (sunset ? 0.8 : 0.3);
    glow(c, sunX, sunY, c.unit() * 0.3, sunset ? Colour{1, 0.7, 0.3} : Colour{1, 1, 0.9}, 0.7);
    setColour(c.cr, sunset ? Colour{1, 0.8, 0.45} : Colour{1, 1, 0.92});
    cairo_arc(c.cr, sunX, sunY, c.unit() * 0.06, 0, 2 * M_PI);
    cairo_fill(c.cr);
    const double islandX = c.w * dice.uniform(0.2, 0.8), islandWidth = c.w * dice.uniform(0.3, 0.5);
    const Colour land = sunset ? Colour{0.12, 0.08, 0.12} : hsv(dice.uniform(100, 140), 0.6, 0.45);
    setColour(c.cr, land);
    cairo_save(c.cr);
    cairo_translate(c.cr, islandX, waterline);
    cairo_scale(c.cr, islandWidth / 2, c.h * 0.08);
    // A unit half circle, stretched to the island's width and 0.08 of the canvas height, gives a
    // low hill. The fill closes it along the waterline.
    cairo_arc(c.cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(c.cr);
    cairo_fill(c.cr);
    // The palms stand up to a quarter of the island's width from its middle, where the hill is
    // still about 0.069 of the height tall, so feet at 0.04 are rooted inside it.
    for (int i = 0; i < 3; ++i)
        palm(c, dice, islandX + islandWidth * dice.uniform(-0.25, 0.25), waterline - c.h * 0.04, c.h * dice.uniform(0.16, 0.26),
             dice.uniform(-0.3, 0.3), sunset ? land : Colour{0.1, 0.3, 0.15});
}

}  // namespace

// In 55 percent of cases the surface keeps the layout's default. The rest divides into 18 percent
// sunset and 27 percent day, and only then is the second chance drawn.
ReefLayout chooseReef(Dice& dice)
{
    ReefLayout layout;
    if (!dice.chance(0.55)) layout.surface = dice.chance(0.4) ? ReefLayout::Surface::IslandAtSunset : ReefLayout::Surface::IslandByDay;
    layout.fish = static_cast<ReefLayout::Fish>(dice.below(3));
    return layout;
}

void paintReef(const Canvas& c, Dice& dice)
{
    const ReefLayout layout = chooseReef(dice);
    const double hue = dice.uniform(170, 200);
    if (layout.surface == ReefLayout::Surface::None) {
        // Under the surface, the ripples of the light above.
        reefBelow(c, dice, 0, hue, layout.fish);
        return;
    }
    // Half above the water, half below, split at the surface.
    const double waterline = c.h * dice.uniform(0.38, 0.5);
    // The sky and island come first, then the water from the line down, and last a pale strip that
    // covers the seam. At a height of 900 the strip is 4.5 thick, and it is never thinner than
    // 1.5.
    islandAbove(c, dice, waterline, layout.surface == ReefLayout::Surface::IslandAtSunset);
    reefBelow(c, dice, waterline, hue, layout.fish);
    setColour(c.cr, {1, 1, 1}, 0.6);
    cairo_rectangle(c.cr, 0, waterline - 1, c.w, std::max(1.5, c.h / 200.0));
    cairo_fill(c.cr);
}

}  // namespace key_art
