/*
 * Evaluates a timing curve in two stages: it finds the parameter t at which the curve's x equals
 * the elapsed fraction, then returns the curve's y at that t.
 */
#include "platform/ui/timing_function.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

double bezier(double t, double p1, double p2)
{
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double t, double p1, double p2)
{
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

}  // namespace

double TimingFunction::evaluate(double x) const
{
    x = std::clamp(x, 0.0, 1.0);
    // With both control points on the diagonal, x and y are the same polynomial, so the answer is
    // x itself.
    if (c1x_ == c1y_ && c2x_ == c2y_) return x;
    // Solve bezier_x(t) = x: Newton steps, then bisection if they stall.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(t, c1x_, c2x_) - x;
        if (std::abs(error) < 1e-9) return bezier(t, c1y_, c2y_);
        const double slope = bezierSlope(t, c1x_, c2x_);
        if (std::abs(slope) < 1e-9) break;
        t -= error / slope;
    }
    double lo = 0, hi = 1;
    // Restarts from x, since Newton may have left t outside 0 to 1.
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double value = bezier(t, c1x_, c2x_);
        if (std::abs(value - x) < 1e-9) break;
        (value < x ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return bezier(t, c1y_, c2y_);
}

}  // namespace ui
