/*
 * Implements timed changes to a node as two kinds of object: an action describes the change, and a
 * run, made by start(), holds its progress on one node. A run is updated with the time elapsed
 * since its start until it returns true. Intervals and instant steps do the work; sequences and
 * groups start runs of their children and pass time down to them, a sequence after subtracting
 * when the child began. The factory functions at the end assemble these four classes.
 */
#include "platform/sprite/action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sprite/node.h"

namespace sprite {

namespace {

// Ends are compared with a little slack so that durations made of
// thirtieths add up to their sum.
constexpr double kSlack = 1e-9;

// 0.5 of 2 seconds gives 0.25. A duration of zero returns 1 before the division is reached, and a
// negative elapsed time gives 0.
double fractionAt(double elapsed, double duration)
{
    if (elapsed + kSlack >= duration) return 1;
    return std::clamp(elapsed / duration, 0.0, 1.0);
}

// A change from the node's value when the run begins to a target.
class IntervalAction final : public Action {
public:
    using Begin = std::function<std::function<void(Node&, double)>(Node&)>;
    // A negative duration counts as zero, so the change is complete at the first update.
    IntervalAction(double duration, Begin begin) : duration_(std::max(0.0, duration)), begin_(std::move(begin)) {}
    double duration() const override { return duration_; }
    std::unique_ptr<ActionRun> start(Node& node) const override
    {
        class Running final : public ActionRun {
        public:
            Running(const IntervalAction& action, std::function<void(Node&, double)> apply)
                : duration_(action.duration_), mode_(action.timingMode()), apply_(std::move(apply))
            {
            }
            bool update(Node& node, double elapsed) override
            {
                const double f = fractionAt(elapsed, duration_);
                // However late the last frame comes, the fraction is then exactly 1 before the
                // timing mode shapes it. The function is empty for wait().
                if (apply_) apply_(node, timedProgress(mode_, f));
                // The same test as in fractionAt(), so the run ends in the very update whose
                // fraction is 1.
                return elapsed + kSlack >= duration_;
            }

        private:
            double duration_;
            TimingMode mode_;
            std::function<void(Node&, double)> apply_;
        };
        // begin_ reads the node's values now, not when the action was made. This lets one action
        // be repeated or used on several nodes, each run starting from where its node stands.
        // Duration and timing mode are copied, so the run does not need the action afterwards.
        return std::make_unique<Running>(*this, begin_(node));
    }

private:
    double duration_;
    Begin begin_;
};

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Children one after another (a repetition is the same child again).
class SequenceAction final : public Action {
public:
    SequenceAction(std::vector<ActionRef> actions, long long repeats)
        : actions_(std::move(actions)), repeats_(repeats)
    {
        // With nulls gone, the loops below can use each child unchecked. Repeating a null action
        // leaves an empty list, whose run ends at its first update.
        std::erase(actions_, nullptr);
    }
    double duration() const override
    {
        double one = 0;
        for (const auto& a : actions_) one += a->duration();
        // Endless repetition of instant steps has duration 0, not infinity; the run relies on this
        // to recognise that case.
        if (repeats_ < 0) return one > 0 ? std::numeric_limits<double>::infinity() : 0;
        return one * static_cast<double>(repeats_);
    }
    std::unique_ptr<ActionRun> start(Node&) const override
    {
        class Running final : public ActionRun {
        public:
            explicit Running(const SequenceAction& action) : action_(action) {}
            bool update(Node& node, double elapsed) override
            {
                const auto& list = action_.actions_;
                if (list.empty()) return true;
                // One update may finish several children, so time left over is not lost. With
                // children of 0.5 and 1 second, an update at 0.7 ends the first, moves childStart_
                // to 0.5 and gives the second 0.2.
                for (;;) {
                    // Tested before a child is started, so a repeat count of 0 runs nothing.
                    if (action_.repeats_ >= 0 && round_ >= action_.repeats_) return true;
                    const auto& child = list[index_];
                    // Started only when its turn comes, so the child takes its starting values
                    // from what the previous ones left.
                    if (!current_) current_ = child->start(node);
                    if (!current_->update(node, elapsed - childStart_)) return false;
                    current_.reset();
                    // Advances by the planned duration, not by the time of the frame, so late
                    // frames do not add up to a drift.
                    childStart_ += child->duration();
                    if (++index_ == list.size()) {
                        index_ = 0;
                        ++round_;
                        // A repetition forever of instant steps runs once a frame.
                        if (action_.repeats_ < 0 && action_.duration() <= 0) return false;
                    }
                }
            }

        private:
            // A reference, not a copy of the list: the action must outlive its run.
            const SequenceAction& action_;
            std::size_t index_ = 0;
            long long round_ = 0;
            double childStart_ = 0;
            std::unique_ptr<ActionRun> current_;
        };
        return std::make_unique<Running>(*this);
    }

private:
    std::vector<ActionRef> actions_;
    long long repeats_;  // negative: forever
};

// Children side by side; it ends when the longest has.
class GroupAction final : public Action {
public:
    explicit GroupAction(std::vector<ActionRef> actions) : actions_(std::move(actions)) { std::erase(actions_, nullptr); }
    double duration() const override
    {
        double longest = 0;
        for (const auto& a : actions_) longest = std::max(longest, a->duration());
        return longest;
    }
    std::unique_ptr<ActionRun> start(Node& node) const override
    {
        class Running final : public ActionRun {
        public:
            Running(const GroupAction& action, Node& node)
            {
                // The children start together, before any is updated, so two moves both begin from
                // the same position. As each sets the whole position, the later one in the list
                // prevails while both run.
                for (const auto& a : action.actions_) runs_.push_back(a->start(node));
            }
            bool update(Node& node, double elapsed) override
            {
                bool all = true;
                for (auto& run : runs_) {
                    // A finished child leaves an empty slot. Updating it again would, for
                    // instance, repeat an instant step on each frame until the longest child ends.
                    if (!run) continue;
                    if (run->update(node, elapsed))
                        run.reset();
                    else
                        all = false;
                }
                return all;
            }

        private:
            std::vector<std::unique_ptr<ActionRun>> runs_;
        };
        return std::make_unique<Running>(*this, node);
    }

private:
    std::vector<ActionRef> actions_;
};

// An instant step.
class InstantAction final : public Action {
public:
    explicit InstantAction(std::function<void(Node&)> step) : step_(std::move(step)) {}
    double duration() const override { return 0; }
    std::unique_ptr<ActionRun> start(Node&) const override
    {
        class Running final : public ActionRun {
        public:
            explicit Running(const std::function<void(Node&)>& step) : step_(step) {}
            bool update(Node& node, double) override
            {
                // The step runs at the first update, not in start(), and ignores the elapsed time.
                if (step_) step_(node);
                return true;
            }

        private:
            // Refers to the function inside the action, which must therefore stay alive until the
            // step has run.
            const std::function<void(Node&)>& step_;
        };
        return std::make_unique<Running>(step_);
    }

private:
    std::function<void(Node&)> step_;
};

}  // namespace

ui::Point CubicPath::at(double t) const
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * start.x + b * control1.x + c * control2.x + d * end.x, a * start.y + b * control1.y + c * control2.y + d * end.y};
}

ActionRef Action::moveTo(ui::Point position, double duration)
{
    return std::make_shared<IntervalAction>(duration, [position](Node& node) {
        const ui::Point from = node.position();
        return std::function<void(Node&, double)>([from, position](Node& n, double t) {
            n.setPosition({lerp(from.x, position.x, t), lerp(from.y, position.y, t)});
        });
    });
}

// The offset counts from the position at the start of each run, so repeating a move by 10 three
// times ends 30 away. Repeating moveTo() stays at its target.
ActionRef Action::moveBy(double dx, double dy, double duration)
{
    return std::make_shared<IntervalAction>(duration, [dx, dy](Node& node) {
        const ui::Point from = node.position();
        return std::function<void(Node&, double)>([from, dx, dy](Node& n, double t) { n.setPosition({from.x + dx * t, from.y + dy * t}); });
    });
}

// Each axis starts from its own scale: from 2 and 1 towards 3, halfway gives 2.5 and 2.
ActionRef Action::scaleTo(double scale, double duration)
{
    return std::make_shared<IntervalAction>(duration, [scale](Node& node) {
        const double fromX = node.xScale(), fromY = node.yScale();
        return std::function<void(Node&, double)>([=](Node& n, double t) {
            n.setXScale(lerp(fromX, scale, t));
            n.setYScale(lerp(fromY, scale, t));
        });
    });
}

ActionRef Action::fadeAlphaTo(double alpha, double duration)
{
    return std::make_shared<IntervalAction>(duration, [alpha](Node& node) {
        const double from = node.alpha();
        return std::function<void(Node&, double)>([=](Node& n, double t) { n.setAlpha(lerp(from, alpha, t)); });
    });
}

// The turn is added to the starting angle and not wrapped, so repetitions keep adding to the value
// passed on.
ActionRef Action::rotateBy(double radians, double duration)
{
    return std::make_shared<IntervalAction>(duration, [radians](Node& node) {
        const double from = node.zRotation();
        return std::function<void(Node&, double)>([=](Node& n, double t) { n.setZRotation(from + radians * t); });
    });
}

// The path's points are positions, not offsets, and the node's own position is not read: it jumps
// onto the path at the first update. Progress is the curve's parameter, not the distance
// travelled, so speed can vary along the way.
ActionRef Action::follow(CubicPath path, double duration)
{
    return std::make_shared<IntervalAction>(duration, [path](Node&) {
        return std::function<void(Node&, double)>([path](Node& n, double t) { n.setPosition(path.at(t)); });
    });
}

// Has no function to apply, so only time passes; in a sequence it delays the next child.
ActionRef Action::wait(double duration)
{
    return std::make_shared<IntervalAction>(duration, [](Node&) { return std::function<void(Node&, double)>(); });
}

ActionRef Action::sequence(std::vector<ActionRef> actions) { return std::make_shared<SequenceAction>(std::move(actions), 1); }

ActionRef Action::group(std::vector<ActionRef> actions) { return std::make_shared<GroupAction>(std::move(actions)); }

// A negative count becomes 0, since SequenceAction takes a negative number to mean forever.
ActionRef Action::repeat(ActionRef action, int count)
{
    return std::make_shared<SequenceAction>(std::vector<ActionRef>{std::move(action)}, std::max(0, count));
}

// The run does not end by itself, except for a null action, which leaves nothing to repeat.
ActionRef Action::repeatForever(ActionRef action)
{
    return std::make_shared<SequenceAction>(std::vector<ActionRef>{std::move(action)}, -1);
}

ActionRef Action::run(std::function<void()> block)
{
    return std::make_shared<InstantAction>([block = std::move(block)](Node&) {
        if (block) block();
    });
}

// Acts on the node given to the run, not on one fixed here, so the same action can serve several
// nodes.
ActionRef Action::removeFromParent()
{
    return std::make_shared<InstantAction>([](Node& node) { node.removeFromParent(); });
}

}  // namespace sprite
