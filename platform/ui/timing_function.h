#pragma once

namespace ui {

// Maps the elapsed fraction of an animation to the fraction of its change,
// as the cubic Bézier from (0, 0) to (1, 1) through two control points.
class TimingFunction {
public:
    constexpr TimingFunction(double c1x, double c1y, double c2x, double c2y) : c1x_(c1x), c1y_(c1y), c2x_(c2x), c2y_(c2y) {}

    static constexpr TimingFunction linear() { return {0.0, 0.0, 1.0, 1.0}; }
    static constexpr TimingFunction easeIn() { return {0.42, 0.0, 1.0, 1.0}; }
    static constexpr TimingFunction easeOut() { return {0.0, 0.0, 0.58, 1.0}; }
    static constexpr TimingFunction easeInEaseOut() { return {0.42, 0.0, 0.58, 1.0}; }
    // What view animations use when no curve is named.
    static constexpr TimingFunction defaultCurve() { return {0.25, 0.1, 0.25, 1.0}; }

    double evaluate(double fraction) const;
    bool operator==(const TimingFunction&) const = default;

private:
    double c1x_, c1y_, c2x_, c2y_;
};

}  // namespace ui
