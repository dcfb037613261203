#pragma once

#include <cairo.h>

#include <utility>
#include <vector>

#include "tools/demo-videos/key-art/palette.h"

namespace key_art {

// The surface a scene paints on, in the context's units.
struct Canvas {
    cairo_t* cr;
    double w, h;
    double unit() const { return w < h ? w : h; }
};

using Stops = std::vector<std::pair<double, Colour>>;

// Fills the rectangle with a gradient from its top (offset 0) to its bottom (1).
void verticalGradient(const Canvas& c, double top, double bottom, const Stops& stops);
// A soft round light fading out to its radius.
void glow(const Canvas& c, double x, double y, double radius, Colour colour, double alpha);
// Heights of a hill or mountain line across the width, `samples` + 1 of them
// evenly spaced: `base` on average, up to `amplitude` above or below it.
std::vector<double> ridgeLine(Dice& dice, int samples, double base, double amplitude, double jaggedness);
// Fills from the line down to the bottom of the canvas.
void fillBelow(const Canvas& c, const std::vector<double>& line, Colour colour, double alpha = 1.0);
// The height of the line at x.
double heightAt(const Canvas& c, const std::vector<double>& line, double x);
// Small stars over the band from the top down to `lowest`, thinning towards it.
void stars(const Canvas& c, Dice& dice, int count, double lowest, double brightness);
// A pine or spruce of the height standing with its foot at (x, y).
void pine(const Canvas& c, double x, double y, double height, Colour colour);
// A palm leaning by `lean` (a fraction of its height), foot at (x, y).
void palm(const Canvas& c, Dice& dice, double x, double y, double height, double lean, Colour colour);
// Darkens the edges, as an old lens or a spotlight does.
void vignette(const Canvas& c, double strength);

}  // namespace key_art
