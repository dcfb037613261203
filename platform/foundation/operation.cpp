/*
 * Runs a unit of work once, after the operations it depends on have finished or as soon as it is
 * cancelled. State changes are made under the mutex, while callbacks are copied out and called
 * after it is released, so they can query the operation. Finishing runs the completion block,
 * wakes waiters, then notifies dependents and finally its own state callback.
 */
#include "platform/foundation/operation.h"

#include <algorithm>

namespace foundation {

Operation::Operation(Body body) : body_(std::move(body)) {}

Operation::~Operation() = default;

void Operation::addDependency(const std::shared_ptr<Operation>& operation)
{
    // An operation depending on itself would never become ready unless cancelled.
    if (!operation || operation.get() == this) return;
    {
        std::lock_guard lock(mutex_);
        dependencies_.push_back(operation);
    }
    std::lock_guard lock(operation->mutex_);
    // Dependencies are held strongly but dependents weakly, so the two lists form no ownership
    // cycle.
    operation->dependents_.push_back(weak_from_this());
}

void Operation::removeDependency(const std::shared_ptr<Operation>& operation)
{
    std::function<void()> notify;
    {
        std::lock_guard lock(mutex_);
        std::erase(dependencies_, operation);
        notify = onStateChange_;
    }
    // Dropping the last unfinished dependency can make this operation ready.
    if (notify) notify();
}

std::vector<std::shared_ptr<Operation>> Operation::dependencies() const
{
    std::lock_guard lock(mutex_);
    return dependencies_;
}

void Operation::setCompletionBlock(std::function<void()> block)
{
    std::lock_guard lock(mutex_);
    completion_ = std::move(block);
}

void Operation::cancel()
{
    std::function<void()> notify;
    {
        std::lock_guard lock(mutex_);
        if (finished_ || cancelled_) return;
        cancelled_ = true;
        notify = onStateChange_;
    }
    if (notify) notify();  // a cancelled operation is ready at once
}

bool Operation::isCancelled() const
{
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool Operation::isReady() const
{
    std::lock_guard lock(mutex_);
    if (cancelled_) return true;
    // Takes each dependency's mutex while holding this one, so locks nest from dependent to
    // dependency.
    return std::all_of(dependencies_.begin(), dependencies_.end(), [](const auto& d) { return d->isFinished(); });
}

bool Operation::isExecuting() const
{
    std::lock_guard lock(mutex_);
    return executing_;
}

bool Operation::isFinished() const
{
    std::lock_guard lock(mutex_);
    return finished_;
}

void Operation::start()
{
    {
        std::lock_guard lock(mutex_);
        if (started_) return;
        started_ = true;
        if (!cancelled_) executing_ = true;
    }
    // Read again after unlocking, so a cancel that arrives in between also skips main().
    if (isCancelled()) {
        finish();
        return;
    }
    main();
    // An asynchronous operation must call finish() itself when its work ends, or waiters and
    // dependents stay blocked.
    if (!isAsynchronous()) finish();
}

void Operation::main()
{
    if (body_) body_(*this);
}

void Operation::finish()
{
    std::function<void()> completion, notify;
    std::vector<std::weak_ptr<Operation>> dependents;
    {
        std::lock_guard lock(mutex_);
        // Makes repeated calls harmless: the completion block and notifications run once.
        if (finished_) return;
        executing_ = false;
        finished_ = true;
        completion = std::move(completion_);
        completion_ = nullptr;
        dependents = dependents_;
        notify = onStateChange_;
    }
    if (completion) completion();
    {
        std::lock_guard lock(mutex_);
        // Set apart from finished_ so that waiters return only after the completion block has run,
        // though isFinished() is already true inside it.
        completed_ = true;
    }
    finishedChanged_.notify_all();
    for (const auto& weak : dependents)
        if (auto dependent = weak.lock()) dependent->dependencyFinished();
    if (notify) notify();
}

void Operation::dependencyFinished()
{
    std::function<void()> notify;
    {
        std::lock_guard lock(mutex_);
        notify = onStateChange_;
    }
    if (notify) notify();
}

void Operation::waitUntilFinished()
{
    std::unique_lock lock(mutex_);
    // Returns at once if already completed. Calling this from the operation's own completion block
    // would wait forever.
    finishedChanged_.wait(lock, [&] { return completed_; });
}

}  // namespace foundation
