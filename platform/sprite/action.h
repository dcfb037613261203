#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/sprite/timing_mode.h"
#include "platform/ui/geometry.h"

namespace sprite {

class Node;
class Action;
using ActionRef = std::shared_ptr<Action>;

// One cubic Bézier segment in scene coordinates.
struct CubicPath {
    ui::Point start, control1, control2, end;
    ui::Point at(double t) const;
};

// A running action on one node: `update` takes the seconds since the run
// began and answers whether it has ended.
class ActionRun {
public:
    virtual ~ActionRun() = default;
    virtual bool update(Node& node, double elapsed) = 0;
};

// A description of a change over time (move, scale, fade, rotate, follow a
// path, wait), or of how others combine (sequence, group, repeat), or an
// instant step (a block, removal). Descriptions are shared: each run takes
// its starting values from the node when it begins.
class Action {
public:
    virtual ~Action() = default;
    // Seconds; infinite for a repetition forever.
    virtual double duration() const = 0;
    virtual std::unique_ptr<ActionRun> start(Node& node) const = 0;

    TimingMode timingMode() const { return timingMode_; }
    void setTimingMode(TimingMode mode) { timingMode_ = mode; }

    static ActionRef moveTo(ui::Point position, double duration);
    static ActionRef moveBy(double dx, double dy, double duration);
    static ActionRef scaleTo(double scale, double duration);
    static ActionRef fadeAlphaTo(double alpha, double duration);
    static ActionRef rotateBy(double radians, double duration);
    // Moves along the path in absolute coordinates, without turning.
    static ActionRef follow(CubicPath path, double duration);
    static ActionRef wait(double duration);
    static ActionRef sequence(std::vector<ActionRef> actions);
    static ActionRef group(std::vector<ActionRef> actions);
    static ActionRef repeat(ActionRef action, int count);
    static ActionRef repeatForever(ActionRef action);
    static ActionRef run(std::function<void()> block);
    static ActionRef removeFromParent();

private:
    TimingMode timingMode_ = TimingMode::Linear;
};

}  // namespace sprite
