/*
 * Paints a night landscape with cairo from back to front: a sky gradient, perhaps an aurora and a
 * milky band, stars, one large body, two ridges and perhaps a landmark. paintNightSky has
 * chooseNightSky draw the layout first, then hands the same Dice on to the painters, so adding,
 * dropping or moving a draw shifts the numbers of the ones after it. The painters share one cairo
 * context and cover what lies beneath them, so the order of the calls is also the depth of the
 * scene.
 */
#include <cmath>

#include "tools/demo-videos/key-art/scenes.h"

namespace key_art {

namespace {

// The ring is drawn in two halves with the disc between them, so the disc hides the middle of the
// rear half and the front half crosses over it. On cairo's canvas y grows downward, so the angles
// from pi to 2 pi are the upper, rear half.
void ringedPlanet(const Canvas& c, Dice& dice, double x, double y, double radius, double hue)
{
    cairo_t* cr = c.cr;
    const double tilt = dice.uniform(-0.5, -0.15);
    const Colour body = hsv(hue, 0.45, 0.85), ring = hsv(hue + 20, 0.25, 0.95);
    // The arc is built under the rotated, flattened transform, and cairo_restore drops that
    // transform but keeps the path. The ring is therefore an ellipse reaching 1.75 radii sideways
    // and 1.75 * 0.28 = 0.49 radii up and down before the tilt, which clears the disc at the sides
    // and crosses it in the middle.
    auto ringHalf = [&](double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, tilt);
        cairo_scale(cr, 1, 0.28);
        cairo_set_line_width(cr, radius * 0.35);
        cairo_arc(cr, 0, 0, radius * 1.75, from, to);
        cairo_restore(cr);
        setColour(cr, ring, 0.8);
        cairo_stroke(cr);
    };
    ringHalf(M_PI, 2 * M_PI);  // behind the planet
    // The small inner circle sits up and to the left, so the planet looks lit from there and falls
    // to a quarter of its brightness at the rim.
    cairo_pattern_t* shade = cairo_pattern_create_radial(x - radius * 0.4, y - radius * 0.4, radius * 0.1, x, y, radius);
    cairo_pattern_add_color_stop_rgb(shade, 0, body.r, body.g, body.b);
    const Colour dark = scaled(body, 0.25);
    cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // Cloud bands across the disc.
    cairo_save(cr);
    // The bands are plain rectangles as wide as the disc and need this clip to get round ends. The
    // restore after the loop lifts the clip again; without it the front half of the ring would be
    // cut off at the disc.
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_clip(cr);
    for (int band = 0; band < 5; ++band) {
        setColour(cr, hsv(hue + dice.uniform(-15, 15), 0.5, 0.6), 0.25);
        // Each band has a fifth of the disc's height to itself. Band 2 with a draw of 0.5 starts
        // at -1 + 2 * 2.5 / 5 = 0 radii, the centre line. Since a draw stays below 0.6, the lowest
        // band ends by 1.96 of the 2 radii, and neighbours are at least 0.24 apart for a thickness
        // of 0.12.
        cairo_rectangle(cr, x - radius, y - radius + radius * 2 * (band + dice.uniform(0.2, 0.6)) / 5, radius * 2, radius * 0.12);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    ringHalf(0, M_PI);  // in front
}

void moon(const Canvas& c, Dice& dice, double x, double y, double radius)
{
    glow(c, x, y, radius * 3.2, {0.8, 0.85, 1.0}, 0.35);
    setColour(c.cr, {0.93, 0.92, 0.86});
    cairo_arc(c.cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(c.cr);
    // Crater centres lie within 0.7 radii and crater sizes within 0.2, so a crater reaches 0.9
    // radii at most and needs no clip to the disc.
    for (int i = 0; i < 7; ++i) {
        const double a = dice.uniform(0, 2 * M_PI), d = radius * dice.uniform(0, 0.7);
        setColour(c.cr, {0.7, 0.7, 0.68}, 0.55);
        cairo_arc(c.cr, x + std::cos(a) * d, y + std::sin(a) * d, radius * dice.uniform(0.06, 0.2), 0, 2 * M_PI);
        cairo_fill(c.cr);
    }
}

void comet(const Canvas& c, Dice& dice, double x, double y, double length)
{
    // The tail points away from the sun, up and to one side.
    const double direction = dice.chance(0.5) ? -1 : 1;
    // Taking away from y lifts the tail. With 0.85 of the length sideways and 0.2 to 0.45 upward,
    // the tail runs for about 0.87 to 0.96 of the length.
    const double tx = x + direction * length * 0.85, ty = y - length * dice.uniform(0.2, 0.45);
    cairo_pattern_t* tail = cairo_pattern_create_linear(x, y, tx, ty);
    cairo_pattern_add_color_stop_rgba(tail, 0, 0.85, 0.95, 1.0, 0.9);
    cairo_pattern_add_color_stop_rgba(tail, 1, 0.5, 0.7, 1.0, 0);
    // The tail widens from 0.03 of the length at the head to 0.16 at the far end. The gradient is
    // clear by then, so the blunt end doesn't show, and the glow painted last covers the narrow
    // one.
    cairo_move_to(c.cr, x, y - length * 0.015);
    cairo_line_to(c.cr, tx, ty - length * 0.08);
    cairo_line_to(c.cr, tx, ty + length * 0.08);
    cairo_line_to(c.cr, x, y + length * 0.015);
    cairo_close_path(c.cr);
    cairo_set_source(c.cr, tail);
    cairo_fill(c.cr);
    cairo_pattern_destroy(tail);
    glow(c, x, y, length * 0.06, {0.9, 0.97, 1.0}, 0.95);
}

// A curtain is a wavy lower edge with a row of upright strips standing on it. Each strip has its
// own height and its own gradient, clear at the top and strongest at the foot, which gives the
// ragged upper edge.
void aurora(const Canvas& c, Dice& dice, double hue, double horizon)
{
    for (int curtain = 0; curtain < 3; ++curtain) {
        const double base = horizon * dice.uniform(0.45, 0.75);
        const Colour colour = hsv(hue + curtain * 25, 0.7, 0.9);
        const auto line = ridgeLine(dice, 40, base, c.h * 0.1, 0.5);
        const double step = c.w / 40.0;
        // Comparing i + 1 with the size leaves out the last point, and also holds for an empty
        // line, where size() - 1 would wrap round.
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const double x = double(i) * step, top = line[i] - c.h * dice.uniform(0.15, 0.3);
            cairo_pattern_t* ray = cairo_pattern_create_linear(0, top, 0, line[i]);
            cairo_pattern_add_color_stop_rgba(ray, 0, colour.r, colour.g, colour.b, 0);
            cairo_pattern_add_color_stop_rgba(ray, 1, colour.r, colour.g, colour.b, 0.22);
            // The extra 5 percent of width makes neighbouring strips overlap, so no thin gaps show
            // between them.
            cairo_rectangle(c.cr, x, top, step * 1.05, line[i] - top);
            cairo_set_source(c.cr, ray);
            cairo_fill(c.cr);
            cairo_pattern_destroy(ray);
        }
    }
}

void milkyWay(const Canvas& c, Dice& dice, double horizon)
{
    cairo_t* cr = c.cr;
    const double x0 = dice.uniform(0, c.w * 0.4), x1 = dice.uniform(c.w * 0.6, c.w);
    cairo_save(cr);
    cairo_translate(cr, (x0 + x1) / 2, horizon * 0.45);
    // The slope comes from the drawn ends: 600 across with a horizon of 500 gives atan2(450, 600),
    // about 37 degrees. The chance decides which way the band leans.
    cairo_rotate(cr, std::atan2(horizon * 0.9, x1 - x0) * (dice.chance(0.5) ? 1 : -1));
    // The squash turns the round gradient below into a long band. It holds until the restore, so
    // the star dots are placed in the same tilted, flattened space.
    cairo_scale(cr, 1, 0.3);
    const double reach = std::hypot(c.w, c.h) * 0.6;
    cairo_pattern_t* band = cairo_pattern_create_radial(0, 0, 0, 0, 0, reach);
    cairo_pattern_add_color_stop_rgba(band, 0, 0.85, 0.8, 0.95, 0.2);
    cairo_pattern_add_color_stop_rgba(band, 1, 0.4, 0.4, 0.8, 0);
    cairo_arc(cr, 0, 0, reach, 0, 2 * M_PI);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    for (int i = 0; i < 260; ++i) {
        setColour(cr, {0.95, 0.95, 1.0}, dice.uniform(0.2, 0.7));
        const double d = dice.uniform(-1, 1);
        // The scatter across the band narrows with the distance from its middle: 0.25 of reach at
        // d = 0, 0.125 at d = 0.5 and nothing at either end.
        cairo_arc(cr, d * reach * 0.8, dice.uniform(-1, 1) * reach * 0.25 * (1 - std::fabs(d)),
                  c.unit() / 600.0 * dice.uniform(0.8, 2.0), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// An observatory dome or a launch tower standing on the horizon.
void landmark(const Canvas& c, Dice& dice, const std::vector<double>& ground, Colour colour, NightSkyLayout::Landmark kind)
{
    cairo_t* cr = c.cr;
    // The foot is sunk by a hundredth of the height below the ridge, so no sky shows under it on a
    // slope.
    const double x = c.w * dice.uniform(0.15, 0.85), y = heightAt(c, ground, x) + c.h * 0.01, s = c.h * 0.09;
    setColour(cr, colour);
    if (kind == NightSkyLayout::Landmark::Dome) {
        cairo_rectangle(cr, x - s * 0.6, y - s * 0.5, s * 1.2, s * 0.5);
        // After the rectangle cairo's current point is its upper left corner, which is just where
        // this arc starts, so no stray line joins the two shapes.
        cairo_arc(cr, x, y - s * 0.5, s * 0.6, M_PI, 2 * M_PI);
        cairo_fill(cr);
        setColour(cr, {1.0, 0.85, 0.5}, 0.9);  // the slit open on the sky
        cairo_rectangle(cr, x - s * 0.06, y - s * 1.08, s * 0.12, s * 0.4);
        cairo_fill(cr);
    } else {
        cairo_rectangle(cr, x - s * 0.12, y - s * 2.4, s * 0.24, s * 2.4);
        // The move starts a second outline, a slimmer round-topped column beside the mast, and the
        // one fill below paints both.
        cairo_move_to(cr, x + s * 0.3, y);
        cairo_line_to(cr, x + s * 0.3, y - s * 1.9);
        cairo_arc(cr, x + s * 0.42, y - s * 1.9, s * 0.12, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + s * 0.54, y);
        cairo_fill(cr);
        setColour(cr, {1.0, 0.3, 0.25});
        cairo_arc(cr, x, y - s * 2.45, s * 0.06, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace

// below(3) gives 0 to 2, so the casts rely on the enums having values for these numbers. A
// landmark is set in 70 percent of cases, half of them domes; otherwise the layout's default stays
// and the second draw isn't made.
NightSkyLayout chooseNightSky(Dice& dice)
{
    NightSkyLayout layout;
    layout.time = static_cast<NightSkyLayout::Time>(dice.below(3));
    layout.milkyWay = dice.chance(0.6);
    layout.body = static_cast<NightSkyLayout::Body>(dice.below(3));
    if (dice.chance(0.7)) layout.landmark = dice.chance(0.5) ? NightSkyLayout::Landmark::Dome : NightSkyLayout::Landmark::Tower;
    return layout;
}

void paintNightSky(const Canvas& c, Dice& dice)
{
    const NightSkyLayout layout = chooseNightSky(dice);
    const double hue = dice.uniform(200, 290);
    const double horizon = c.h * dice.uniform(0.68, 0.84);
    const bool twilight = layout.time == NightSkyLayout::Time::Twilight;
    // The zenith gets lighter with the numeric value of the time: 0.16, 0.22 or 0.28.
    const Colour zenith = hsv(hue, 0.75, 0.16 + 0.06 * static_cast<int>(layout.time));
    const Colour low = twilight ? hsv(dice.uniform(10, 40), 0.75, 0.85) : hsv(hue - 20, 0.6, 0.42);
    verticalGradient(c, 0, horizon, {{0, zenith}, {0.6, mix(zenith, low, 0.35)}, {1, low}});
    if (layout.time == NightSkyLayout::Time::Aurora) aurora(c, dice, dice.uniform(120, 170), horizon);
    if (layout.milkyWay) milkyWay(c, dice, horizon);
    // The count follows the area, so the density stays alike across sizes: 1600 by 900 gives 900 +
    // 60 = 960 stars. Twilight passes a lower last value.
    stars(c, dice, static_cast<int>(c.w * c.h / 1600) + 60, horizon, twilight ? 0.6 : 1.0);

    // The body's centre stays between 0.17 and 0.33 of the width or the mirrored range on the
    // right, which keeps it off the middle.
    const double side = dice.chance(0.5) ? 0.25 : 0.75;
    const double x = c.w * (side + dice.uniform(-0.08, 0.08)), y = horizon * dice.uniform(0.28, 0.45);
    switch (layout.body) {
    case NightSkyLayout::Body::RingedPlanet:
        ringedPlanet(c, dice, x, y, c.unit() * dice.uniform(0.12, 0.18), dice.uniform(20, 60));
        break;
    case NightSkyLayout::Body::Moon:
        moon(c, dice, x, y, c.unit() * dice.uniform(0.07, 0.12));
        break;
    case NightSkyLayout::Body::Comet:
        comet(c, dice, x, y, c.unit() * dice.uniform(0.35, 0.55));
        break;
    }

    const Colour far = mix(low, zenith, 0.7);
    fillBelow(c, ridgeLine(dice, 80, horizon - c.h * 0.03, c.h * 0.05, 0.55), far);
    const Colour near = scaled(zenith, 0.35);
    // The near ridge is kept in a variable because the landmark looks up its standing height on
    // it. The landmark also takes the ridge's colour and merges with it into one silhouette.
    const auto ground = ridgeLine(dice, 80, horizon + c.h * 0.05, c.h * 0.03, 0.4);
    fillBelow(c, ground, near);
    if (layout.landmark != NightSkyLayout::Landmark::None) landmark(c, dice, ground, near, layout.landmark);
}

}  // namespace key_art
