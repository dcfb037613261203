/*
 * Turns a time into property values for layer animations. The shared apply step reduces the time
 * to a position within one cycle, reverses and eases it, and hands it to applyAt. There a basic
 * animation interpolates its key path, while a group passes the time to its children's apply.
 * Properties change in place, so a later animation builds on what earlier ones left.
 */
#include "platform/ui/animation.h"

#include <cmath>

namespace ui {
namespace {

constexpr double kDefaultDuration = 0.25;

}  // namespace

double Animation::resolvedDuration(double inheritedDuration) const
{
    if (duration > 0) return duration;
    return inheritedDuration > 0 ? inheritedDuration : kDefaultDuration;
}

double Animation::activeDuration(double inheritedDuration) const
{
    const double cycles = repeatCount > 0 ? repeatCount : 1.0;
    if (std::isinf(cycles)) return cycles;
    // For example, 0.25 s with 1.5 autoreversing cycles lasts 0.25 * 1.5 * 2 = 0.75 s.
    return resolvedDuration(inheritedDuration) * cycles * (autoreverses ? 2 : 1);
}

void Animation::apply(double parentTime, double inheritedDuration, LayerProperties& properties) const
{
    const double d = resolvedDuration(inheritedDuration);
    const double active = activeDuration(inheritedDuration);
    double t = parentTime - beginTime;
    if (t < 0) {
        if (fillMode != FillMode::Backwards && fillMode != FillMode::Both) return;
        // Filling backwards holds the first frame until the begin time.
        t = 0;
    }
    const double cycle = d * (autoreverses ? 2 : 1);
    double iteration = 0;
    double local = 0;
    if (t >= active) {
        if (fillMode != FillMode::Forwards && fillMode != FillMode::Both) return;
        const double cycles = repeatCount > 0 ? repeatCount : 1.0;
        // Holds the end of the last cycle, not the start of the next: 2 cycles give iteration 1
        // and a full cycle, 2.5 give iteration 2 and half a cycle.
        iteration = std::ceil(cycles) - 1;
        local = (cycles - iteration) * cycle;
    } else {
        iteration = std::floor(t / cycle);
        local = t - iteration * cycle;
    }
    // The way back: with d = 1, a local time of 1.5 becomes 0.5.
    if (autoreverses && local > d) local = 2 * d - local;
    double fraction = d > 0 ? local / d : 1.0;
    if (timingFunction) fraction = timingFunction->evaluate(fraction);
    // The eased fraction becomes a time again, so a group's easing bends the timeline its children
    // see.
    applyAt(fraction * d, d, iteration, properties);
}

void BasicAnimation::applyAt(double time, double d, double iteration, LayerProperties& properties) const
{
    const auto base = propertyValue(properties, keyPath);
    if (!base) return;
    // An end left unset stays at the property's current value. With all three values set, byValue
    // is ignored.
    AnimationValue from = *base;
    AnimationValue to = *base;
    if (fromValue && toValue) {
        from = *fromValue;
        to = *toValue;
    } else if (fromValue && byValue) {
        from = *fromValue;
        to = addValues(*fromValue, *byValue);
    } else if (byValue && toValue) {
        from = subtractValues(*toValue, *byValue);
        to = *toValue;
    } else if (fromValue) {
        from = *fromValue;
    } else if (toValue) {
        to = *toValue;
    } else if (byValue) {
        to = addValues(*base, *byValue);
    }
    const double fraction = d > 0 ? time / d : 1.0;
    // Interpolation extends linearly past 1, which is what a cumulative
    // animation shows: cycle n starts n changes beyond the first value.
    setPropertyValue(properties, keyPath, interpolate(from, to, cumulative ? iteration + fraction : fraction));
}

AnimationRef AnimationGroup::clone() const
{
    auto copy = std::make_shared<AnimationGroup>(*this);
    // Copying the group copies only pointers; cloning the children separates them from the
    // original's.
    for (auto& child : copy->animations) child = child->clone();
    return copy;
}

void AnimationGroup::applyAt(double time, double d, double, LayerProperties& properties) const
{
    // In a 2 s group, a child beginning at 0.5 inherits 1.5 s; if nothing is left,
    // resolvedDuration falls back to the default.
    for (const auto& child : animations) {
        // A child without a duration of its own runs through the rest of the group.
        child->apply(time, d - child->beginTime, properties);
    }
}

}  // namespace ui
