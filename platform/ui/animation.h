#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/layer_properties.h"
#include "platform/ui/timing_function.h"

namespace ui {

enum class FillMode { Removed, Forwards, Backwards, Both };

// An animation of layer properties over time. A layer keeps a copy of what
// is added to it; changing the original afterwards changes nothing.
//
// Times: the begin time of an animation added to a layer is a reading of
// foundation::sharedClock() (0: the moment it is added); inside a group it
// counts from the group's start. A duration of 0 means 0.25 s for an
// animation on its own and the rest of the group inside a group.
class Animation {
public:
    static constexpr double kRepeatForever = std::numeric_limits<double>::infinity();
    // A begin time that means time zero itself rather than "when added":
    // for trees rendered on a timeline of their own (a movie), drawn with
    // Renderer::renderImageAt(root, scale, secondsIntoTheMovie).
    static constexpr double kBeginTimeAtZero = std::numeric_limits<double>::min();

    virtual ~Animation() = default;

    double beginTime = 0;
    double duration = 0;
    // Number of cycles; 0 means one, kRepeatForever never ends.
    double repeatCount = 0;
    bool autoreverses = false;
    std::optional<TimingFunction> timingFunction;
    FillMode fillMode = FillMode::Removed;
    bool removedOnCompletion = true;
    // Runs once the animation ends: finished is false when it was removed
    // or replaced before its end.
    std::function<void(bool finished)> didStop;

    virtual std::shared_ptr<Animation> clone() const = 0;
    // Applies the animation at `parentTime` (the clock, or the group's time)
    // to the properties, which hold the values below it so far.
    void apply(double parentTime, double inheritedDuration, LayerProperties& properties) const;
    // Length of all cycles: infinity for an endless animation.
    double activeDuration(double inheritedDuration) const;
    double resolvedDuration(double inheritedDuration) const;

protected:
    // `time` runs from 0 to the resolved duration within one cycle;
    // `iteration` counts the completed cycles.
    virtual void applyAt(double time, double duration, double iteration, LayerProperties& properties) const = 0;
};

using AnimationRef = std::shared_ptr<Animation>;

// Animates one key path from one value to another.
class BasicAnimation : public Animation {
public:
    explicit BasicAnimation(std::string keyPath) : keyPath(std::move(keyPath)) {}
    static std::shared_ptr<BasicAnimation> make(std::string keyPath)
    {
        return std::make_shared<BasicAnimation>(std::move(keyPath));
    }

    std::string keyPath;
    // Unset values follow the platform's rules: with only a target, the
    // animation starts from the value the property shows at that moment.
    std::optional<AnimationValue> fromValue;
    std::optional<AnimationValue> toValue;
    std::optional<AnimationValue> byValue;
    // Each cycle starts where the previous one ended.
    bool cumulative = false;

    AnimationRef clone() const override { return std::make_shared<BasicAnimation>(*this); }

protected:
    void applyAt(double time, double duration, double iteration, LayerProperties& properties) const override;
};

// Runs its animations on one timeline: their begin times count from the
// group's start, and the group's timing function shapes that timeline.
class AnimationGroup : public Animation {
public:
    static std::shared_ptr<AnimationGroup> make() { return std::make_shared<AnimationGroup>(); }

    std::vector<AnimationRef> animations;

    AnimationRef clone() const override;

protected:
    void applyAt(double time, double duration, double iteration, LayerProperties& properties) const override;
};

}  // namespace ui
