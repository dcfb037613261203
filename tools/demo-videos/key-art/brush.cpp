/*
 * Draws the basic shapes of the scenes straight into the canvas's cairo context. ridgeLine() only
 * computes heights; fillBelow() paints them and heightAt() reads them back, both taking the points
 * as evenly spaced from edge to edge. Helpers given a Dice draw from it as they go, so the order
 * and number of their calls shape what follows. The source colour, line width and line cap they
 * set stay set, so a caller chooses its own again before drawing.
 */
#include "tools/demo-videos/key-art/brush.h"

#include <algorithm>
#include <cmath>

namespace key_art {

void verticalGradient(const Canvas& c, double top, double bottom, const Stops& stops)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
    for (const auto& [offset, colour] : stops) cairo_pattern_add_color_stop_rgb(gradient, offset, colour.r, colour.g, colour.b);
    cairo_rectangle(c.cr, 0, top, c.w, bottom - top);
    cairo_set_source(c.cr, gradient);
    cairo_fill(c.cr);
    // The context holds its own reference to the pattern, so the gradient can be released here.
    cairo_pattern_destroy(gradient);
}

void glow(const Canvas& c, double x, double y, double radius, Colour colour, double alpha)
{
    cairo_pattern_t* light = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(light, 0, colour.r, colour.g, colour.b, alpha);
    // The light drops faster than a straight fade: at 0.35 of the radius 0.45 of the alpha is
    // left, not 0.65.
    cairo_pattern_add_color_stop_rgba(light, 0.35, colour.r, colour.g, colour.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(light, 1, colour.r, colour.g, colour.b, 0);
    cairo_arc(c.cr, x, y, radius, 0, 2 * M_PI);
    cairo_set_source(c.cr, light);
    cairo_fill(c.cr);
    cairo_pattern_destroy(light);
}

// Adds five sine waves, each about twice as fast as the last and weaker by the factor
// `jaggedness`. It makes eleven uniform draws whatever `samples` is, so a finer line does not
// disturb later draws. `samples` must be at least 1, as it divides.
std::vector<double> ridgeLine(Dice& dice, int samples, double base, double amplitude, double jaggedness)
{
    // A few long waves for the shape, shorter ones for the rock.
    struct Wave {
        double frequency, phase, weight;
    };
    std::vector<Wave> waves;
    double weight = 1.0, frequency = dice.uniform(1.0, 2.2);
    for (int i = 0; i < 5; ++i) {
        waves.push_back({frequency, dice.uniform(0, 2 * M_PI), weight});
        frequency *= dice.uniform(1.8, 2.4);
        weight *= jaggedness;
    }
    double total = 0;
    for (const Wave& wave : waves) total += wave.weight;
    std::vector<double> line;
    for (int i = 0; i <= samples; ++i) {
        const double t = double(i) / samples;
        double value = 0;
        for (const Wave& wave : waves) value += wave.weight * std::sin(2 * M_PI * wave.frequency * t + wave.phase);
        // Dividing by the summed weights keeps the line within `amplitude` of `base`; at
        // jaggedness 0.5 they sum to 1.9375. Subtracting makes a positive value a peak, since y
        // grows downwards.
        line.push_back(base - amplitude * value / total);
    }
    return line;
}

void fillBelow(const Canvas& c, const std::vector<double>& line, Colour colour, double alpha)
{
    // The line needs at least two points: 91 points make 90 steps.
    const double step = c.w / double(line.size() - 1);
    cairo_move_to(c.cr, 0, c.h);
    for (std::size_t i = 0; i < line.size(); ++i) cairo_line_to(c.cr, double(i) * step, line[i]);
    cairo_line_to(c.cr, c.w, c.h);
    cairo_close_path(c.cr);
    setColour(c.cr, colour, alpha);
    cairo_fill(c.cr);
}

// Interpolates along the same straight segments that fillBelow() draws, so something placed at
// this height meets the painted edge. An x outside the canvas takes the height at the nearer side.
double heightAt(const Canvas& c, const std::vector<double>& line, double x)
{
    const double position = std::clamp(x / c.w, 0.0, 1.0) * double(line.size() - 1);
    // Stops one short of the last point so that i + 1 exists. With 91 points the right edge gives
    // position 90, i 89 and f 1, which is exactly the last point.
    const auto i = std::min(line.size() - 2, static_cast<std::size_t>(position));
    const double f = position - double(i);
    return line[i] * (1 - f) + line[i + 1] * f;
}

void stars(const Canvas& c, Dice& dice, int count, double lowest, double brightness)
{
    const double size = std::max(0.5, c.unit() / 500.0);
    for (int i = 0; i < count; ++i) {
        const double depth = dice.uniform(0, 1);
        // Squaring crowds the stars at the top: a depth of 0.5 lands at a quarter of `lowest`.
        const double x = dice.uniform(0, c.w), y = lowest * depth * depth;
        const double radius = size * (dice.chance(0.06) ? dice.uniform(1.4, 2.2) : dice.uniform(0.4, 1.1));
        const Colour tint = dice.chance(0.2) ? Colour{1.0, 0.86, 0.7} : Colour{0.85, 0.9, 1.0};
        setColour(c.cr, tint, brightness * (1.0 - 0.7 * depth) * dice.uniform(0.5, 1.0));
        cairo_arc(c.cr, x, y, radius, 0, 2 * M_PI);
        cairo_fill(c.cr);
        // Only the rare large stars pass, as the others reach 1.1 times the size at most.
        if (radius > size * 1.3) glow(c, x, y, radius * 5, tint, 0.25 * brightness);
    }
}

void pine(const Canvas& c, double x, double y, double height, Colour colour)
{
    setColour(c.cr, colour);
    const double width = height * 0.38;
    // Three tiers, each narrower and higher.
    for (int tier = 0; tier < 3; ++tier) {
        // The tiers reach from 0.12 to 0.57, 0.39 to 0.84 and 0.66 to 1.11 of the height above the
        // foot. They overlap, and one fill under cairo's default winding rule paints them as a
        // single shape.
        const double bottom = y - height * (0.12 + tier * 0.27), top = bottom - height * 0.45;
        const double half = width * (0.5 - tier * 0.12);
        cairo_move_to(c.cr, x - half, bottom);
        cairo_line_to(c.cr, x, top);
        cairo_line_to(c.cr, x + half, bottom);
        cairo_close_path(c.cr);
    }
    // The trunk runs 0.02 of the height into the lowest tier, leaving no gap.
    cairo_rectangle(c.cr, x - width * 0.05, y - height * 0.14, width * 0.1, height * 0.14);
    cairo_fill(c.cr);
}

void palm(const Canvas& c, Dice& dice, double x, double y, double height, double lean, Colour colour)
{
    cairo_t* cr = c.cr;
    setColour(cr, colour);
    const double topX = x + lean * height, topY = y - height;
    cairo_set_line_width(cr, height * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + lean * height * 0.1, y - height * 0.5, topX - lean * height * 0.2, topY + height * 0.2, topX, topY);
    cairo_stroke(cr);
    // Fronds: curved leaves drooping from the crown.
    const int fronds = 7;
    for (int i = 0; i < fronds; ++i) {
        // Spreads the fronds from 9 to 171 degrees, left to right, each nudged by up to 0.1
        // radian.
        const double angle = M_PI * (0.05 + 0.9 * i / (fronds - 1)) + dice.uniform(-0.1, 0.1);
        const double length = height * dice.uniform(0.38, 0.5);
        const double endX = topX - std::cos(angle) * length, endY = topY - std::sin(angle) * length * 0.35 + length * 0.45;
        const double midX = topX - std::cos(angle) * length * 0.5, midY = topY - length * 0.3;
        cairo_move_to(cr, topX, topY);
        // One curve runs out along the upper edge and the next returns below it, enclosing a thin
        // leaf; the fill closes the small gap at the crown.
        cairo_curve_to(cr, midX, midY - length * 0.08, endX, endY - length * 0.2, endX, endY);
        cairo_curve_to(cr, endX, endY - length * 0.05, midX, midY + length * 0.12, topX, topY + length * 0.03);
        cairo_fill(cr);
    }
}

void vignette(const Canvas& c, double strength)
{
    const double cx = c.w / 2, cy = c.h / 2, radius = std::hypot(cx, cy);
    // Inside 0.45 of the half diagonal nothing darkens; the full strength is reached just at the
    // corners.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx, cy, radius * 0.45, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, strength);
    cairo_rectangle(c.cr, 0, 0, c.w, c.h);
    cairo_set_source(c.cr, shade);
    cairo_fill(c.cr);
    cairo_pattern_destroy(shade);
}

}  // namespace key_art
