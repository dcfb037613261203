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
        ContextScope scope(duration > 0 || options.delay > 0 ? std::optional<Context>(Context{duration, options})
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

const ViewAnimation::Context* ViewAnimation::current()
{
    if (contexts().empty() || !contexts().back()) return nullptr;
    return &*contexts().back();
}

}  // namespace ui
