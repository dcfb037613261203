/*
 * Paints an outdoor scene from back to front: sky, sun, fading ridges, perhaps a lake, then a dark
 * foreground with trees and perhaps birds. chooseLandscape() settles the layout with the first
 * draws from the Dice, and the colours and positions come from the draws after it. Each layer
 * covers part of the one before, so the painting order gives the depth. An extra draw anywhere
 * changes everything drawn later.
 */
#include <cmath>

#include "tools/demo-videos/key-art/scenes.h"

namespace key_art {

namespace {

// The horizon colour serves beyond the sky: it also tints the distant ridges and the top of the
// lake.
struct Daylight {
    Colour zenith, horizon, sun;
    double sunHeight;  // as a fraction of the sky, from the top
};

// Each light makes two draws, the zenith before the horizon, as a braced list is evaluated in
// order.
Daylight daylight(Dice& dice, LandscapeLayout::Light light)
{
    switch (light) {
    case LandscapeLayout::Light::Dawn:
        return {hsv(dice.uniform(210, 230), 0.45, 0.7), hsv(dice.uniform(20, 40), 0.45, 1.0), {1, 0.92, 0.75}, 0.85};
    case LandscapeLayout::Light::Day:
        return {hsv(dice.uniform(200, 215), 0.65, 0.85), hsv(dice.uniform(190, 200), 0.2, 0.98), {1, 1, 0.95}, 0.25};
    case LandscapeLayout::Light::GoldenHour:
        return {hsv(dice.uniform(30, 45), 0.55, 0.95), hsv(dice.uniform(15, 30), 0.8, 1.0), {1, 0.85, 0.5}, 0.7};
    case LandscapeLayout::Light::Dusk:
        break;
    }
    return {hsv(dice.uniform(240, 270), 0.55, 0.4), hsv(dice.uniform(330, 360), 0.55, 0.9), {1, 0.7, 0.55}, 0.9};
}

void birds(const Canvas& c, Dice& dice, double x, double y, Colour colour)
{
    cairo_set_line_width(c.cr, std::max(1.0, c.unit() / 250.0));
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    setColour(c.cr, colour, 0.85);
    const int flock = 3 + dice.below(6);
    for (int i = 0; i < flock; ++i) {
        // The middle bird flies highest and the others trail lower on both sides: in a flock of
        // five the drops are 0.06, 0.03, 0, 0.03 and 0.06 of the unit.
        const double bx = x + c.unit() * (i * 0.05 + dice.uniform(-0.02, 0.02)), by = y + c.unit() * (std::abs(i - flock / 2) * 0.03);
        const double span = c.unit() * dice.uniform(0.015, 0.03);
        cairo_move_to(c.cr, bx - span, by - span * 0.4);
        cairo_curve_to(c.cr, bx - span * 0.5, by - span * 0.7, bx - span * 0.2, by - span * 0.3, bx, by);
        cairo_curve_to(c.cr, bx + span * 0.2, by - span * 0.3, bx + span * 0.5, by - span * 0.7, bx + span, by - span * 0.4);
        cairo_stroke(c.cr);
    }
}

void broadTree(const Canvas& c, Dice& dice, double x, double y, double height, Colour colour)
{
    setColour(c.cr, colour);
    cairo_rectangle(c.cr, x - height * 0.04, y - height * 0.5, height * 0.08, height * 0.5);
    cairo_fill(c.cr);
    // Overlapping circles make the crown. Each is filled by itself, because cairo_arc would join
    // it to the previous one with a line.
    for (int i = 0; i < 6; ++i) {
        cairo_arc(c.cr, x + height * dice.uniform(-0.3, 0.3), y - height * dice.uniform(0.55, 0.85), height * dice.uniform(0.16, 0.26), 0,
                  2 * M_PI);
        cairo_fill(c.cr);
    }
}

}  // namespace

// Shared with describe(), which relies on these being the first draws. Changing their order or
// number alters both the captions and the pictures of existing seeds.
LandscapeLayout chooseLandscape(Dice& dice)
{
    LandscapeLayout layout;
    // The 4 goes with the four lights daylight() tells apart; a further one needs both changed.
    layout.light = static_cast<LandscapeLayout::Light>(dice.below(4));
    layout.lake = dice.chance(0.4);
    layout.pines = dice.chance(0.65);
    layout.birds = dice.chance(0.6);
    return layout;
}

void paintLandscape(const Canvas& c, Dice& dice)
{
    const LandscapeLayout layout = chooseLandscape(dice);
    const Daylight light = daylight(dice, layout.light);
    const double horizon = c.h * dice.uniform(0.55, 0.7);
    verticalGradient(c, 0, horizon, {{0, light.zenith}, {1, light.horizon}});
    // The sun is painted before the ridges, so a low one sits behind them. With the horizon at
    // 600, day puts it at 150 and dusk at 540.
    const double sunX = c.w * dice.uniform(0.15, 0.85), sunY = horizon * light.sunHeight;
    glow(c, sunX, sunY, c.unit() * 0.45, light.sun, 0.55);
    setColour(c.cr, light.sun);
    cairo_arc(c.cr, sunX, sunY, c.unit() * dice.uniform(0.04, 0.07), 0, 2 * M_PI);
    cairo_fill(c.cr);

    // Ridges fade into the air the further they are.
    const Colour land = dice.pick(std::vector<Colour>{hsv(dice.uniform(90, 140), 0.55, 0.3), hsv(dice.uniform(20, 35), 0.55, 0.3),
                                                      hsv(dice.uniform(200, 230), 0.35, 0.25)});
    // At least three layers, so the division by layers - 1 below is sound.
    const int layers = 3 + dice.below(2);
    std::vector<double> nearest;
    for (int layer = 0; layer < layers; ++layer) {
        const double depth = double(layer) / (layers - 1);  // 0 far, 1 near
        // On a canvas 1000 high with the horizon at 600, the farthest ridge has its base at 440
        // and stays between 320 and 560. It therefore always rises above the end of the sky, and
        // its fill leaves no bare strip beneath.
        const double base = horizon - c.h * (0.16 - 0.2 * depth);
        nearest = ridgeLine(dice, 90, base, c.h * (0.12 - 0.05 * depth), layer == 0 ? 0.6 : 0.45);
        fillBelow(c, nearest, mix(light.horizon, scaled(land, 1.0 - 0.6 * depth), 0.35 + 0.65 * depth));
        // The lake takes the place of the nearest ridge: it is painted after the last but one, and
        // the break skips the rest. Its shore lies at the height that ridge would have had as its
        // base.
        if (layout.lake && layer == layers - 2) {
            const double shore = horizon + c.h * 0.04;
            verticalGradient(c, shore, c.h, {{0, mix(light.horizon, light.zenith, 0.3)}, {1, scaled(light.zenith, 0.6)}});
            // A pale strip straight below the sun is its reflection.
            setColour(c.cr, light.sun, 0.35);
            cairo_rectangle(c.cr, sunX - c.unit() * 0.04, shore, c.unit() * 0.08, c.h - shore);
            cairo_fill(c.cr);
            break;
        }
    }
    const Colour silhouette = scaled(land, 0.25);
    // Stays between 0.82 and 0.98 of the height, so there is ground along the whole bottom edge.
    const auto front = ridgeLine(dice, 90, c.h * dice.uniform(0.86, 0.94), c.h * 0.04, 0.4);
    fillBelow(c, front, silhouette);
    // Trees keep to the left or the right 0.4 of the width, leaving the view open.
    const double treeSide = dice.chance(0.5) ? 0.0 : 0.6;
    const int trees = 4 + dice.below(8);
    for (int i = 0; i < trees; ++i) {
        const double x = c.w * (treeSide + dice.uniform(0, 0.4));
        // The feet are sunk 0.01 of the canvas height into the ground, so that no gap shows on a
        // slope.
        const double height = c.h * dice.uniform(0.15, 0.35);
        if (layout.pines)
            pine(c, x, heightAt(c, front, x) + c.h * 0.01, height, silhouette);
        else
            broadTree(c, dice, x, heightAt(c, front, x) + c.h * 0.01, height * 0.8, silhouette);
    }
    // The flock starts on the side away from the trees and spreads to the right.
    if (layout.birds) birds(c, dice, c.w * (treeSide > 0 ? 0.12 : 0.58), horizon * dice.uniform(0.2, 0.45), silhouette);
}

}  // namespace key_art
