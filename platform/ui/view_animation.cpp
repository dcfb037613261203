/*
 * Runs blocks of view changes and tells the code applying a change which animation is in force.
 * animate, transition and animateKeyframes open a transaction, hand it the completion, run the
 * block with an entry on a shared stack, then commit; current() reads the top of that stack. Key
 * frames use a second shared slot, the timeline, which animateKeyframes fills and addKeyframe
 * turns into a stack entry of its own.
 */
#include "platform/ui/view_animation.h"

#include <vector>

#include "platform/ui/animation.h"
#include "platform/ui/transaction.h"
#include "platform/ui/view.h"

namespace ui {
namespace {

// A null entry stands for performWithoutAnimation.
std::vector<std::optional<ViewAnimation::Context>>& contexts()
{
    static std::vector<std::optional<ViewAnimation::Context>> stack;
    return stack;
}

// The key-frame animation being built, if any.
std::optional<ViewAnimation::Context>& keyframeTimeline()
{
    static std::optional<ViewAnimation::Context> timeline;
    return timeline;
}

// Ties the pop to the push, so the outer block's entry is back on top however the inner block
// ends, even by an exception.
struct ContextScope {
    explicit ContextScope(std::optional<ViewAnimation::Context> context) { contexts().push_back(context); }
    ~ContextScope() { contexts().pop_back(); }
};

}  // namespace

void ViewAnimation::animate(double duration, const std::function<void()>& animations,
                            std::function<void(bool finished)> completion)
{
    animate(duration, ViewAnimationOptions{}, animations, std::move(completion));
}

void ViewAnimation::animate(double duration, const ViewAnimationOptions& options, const std::function<void()>& animations,
                            std::function<void(bool finished)> completion)
{
    Transaction::begin();
    Transaction::setCompletion(std::move(completion));
    {
        // With neither duration nor delay the entry is null and the changes are not animated; a
        // duration of 0 with a delay of 0.5 still gets a context.
        ContextScope scope(duration > 0 || options.delay > 0 ? std::optional<Context>(Context{duration, options, nullptr})
                                                             : std::nullopt);
        if (animations) animations();
    }
    Transaction::commit();
}

void ViewAnimation::transition(const std::shared_ptr<View>& view, double duration, ViewTransition transition,
                               const std::function<void()>& animations, std::function<void(bool finished)> completion)
{
    Transaction::begin();
    Transaction::setCompletion(std::move(completion));
    performWithoutAnimation(animations);
    if (view && transition != ViewTransition::None && duration > 0) {
        BasicAnimation fade("opacity");
        fade.fromValue = 0.0;
        // Read after the block has run, so a block that sets alpha to 0.5 fades from 0 to 0.5.
        fade.toValue = view->alpha();
        fade.duration = duration;
        fade.timingFunction = TimingFunction::easeInEaseOut();
        view->layer()->addAnimation(fade, "transition");
    }
    Transaction::commit();
}

void ViewAnimation::performWithoutAnimation(const std::function<void()>& changes)
{
    ContextScope scope(std::nullopt);
    if (changes) changes();
}

void ViewAnimation::animateKeyframes(double duration, const ViewAnimationOptions& options,
                                     const std::function<void()>& animations, std::function<void(bool finished)> completion)
{
    Transaction::begin();
    Transaction::setCompletion(std::move(completion));
    {
        // Changes outside any key frame take effect without animation.
        ContextScope scope(std::nullopt);
        // The list is held by shared_ptr, so the copies addKeyframe makes all refer to the same
        // one.
        keyframeTimeline() = Context{duration, options, std::make_shared<std::vector<std::pair<const void*, std::string>>>()};
        if (animations) animations();
        keyframeTimeline().reset();
    }
    Transaction::commit();
}

void ViewAnimation::addKeyframe(double relativeStart, double relativeDuration, const std::function<void()>& changes)
{
    if (!keyframeTimeline()) {
        performWithoutAnimation(changes);
        return;
    }
    Context frame = *keyframeTimeline();
    // Must come before duration is scaled, as the start is a fraction of the whole. With duration
    // 2 and delay 0.5, addKeyframe(0.25, 0.5) gives delay 1.0 and duration 1.0.
    frame.options.delay += relativeStart * frame.duration;
    frame.duration *= relativeDuration;
    ContextScope scope(frame);
    if (changes) changes();
}

const ViewAnimation::Context* ViewAnimation::current()
{
    if (contexts().empty() || !contexts().back()) return nullptr;
    // Points into the stack's storage, so use it before another block opens or closes.
    return &*contexts().back();
}

}  // namespace ui
