#pragma once

#include <cairo.h>

#include <string>

namespace artwork {

// Shared drawing helpers of the pictures: colours, shapes and text set in
// the package's own faces (resources/fonts), so every run draws the same
// pixels.
struct Rgb {
    double r, g, b;
};

Rgb hex(unsigned value);
Rgb mix(const Rgb& a, const Rgb& b, double t);
void setColor(cairo_t* cr, const Rgb& color, double alpha = 1.0);

// Paints the whole context with a gradient from `top` at y 0 through
// `middle` at the fraction `middleStop` of `height` to `bottom` at `height`.
void paintVerticalGradient(cairo_t* cr, double height, const Rgb& top, double middleStop, const Rgb& middle,
                           const Rgb& bottom);

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius);
// A sun: a disc and `rays` tapering rays around it, centred on (cx, cy).
void sunShape(cairo_t* cr, double cx, double cy, double discRadius, double innerRayRadius, double outerRayRadius,
              int rays, double rayHalfAngle);

enum class Align { Left, Center, Right };

struct TextStyle {
    std::string face = "Gotham-Medium";  // a face name of resources/fonts/fonts.json
    double size = 12;                    // points
    double letterSpacing = 0;            // points between letters
    Align align = Align::Center;
    double wrapWidth = -1;               // points; -1: one line
};

// Draws the text with its top-left (or top-centre, top-right) at (x, y) in
// the current source; returns the height it took.
double drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
// The width the text takes in one line.
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);

}  // namespace artwork
