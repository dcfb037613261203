/*
 * Keeps the list of open background tasks and one timer on the main run loop that serves them all.
 * Entering the background turns the allowance into a deadline, and the timer is armed once there
 * is both a finite deadline and an open task. When it fires, the handlers of the tasks still open
 * are called; returning to the foreground cancels it. An infinite deadline stands for the
 * foreground throughout, and one mutex guards all the changing state.
 */
#include "platform/foundation/background_task.h"

#include <cmath>
#include <vector>

#include "platform/foundation/application_state.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/notification_center.h"

namespace foundation {

BackgroundTasks::BackgroundTasks() = default;

BackgroundTasks& BackgroundTasks::shared()
{
    static auto* tasks = [] {
        auto* t = new BackgroundTasks;
        auto& center = NotificationCenter::defaultCenter();
        t->enteredBackground_ = center.addObserver(UIApplicationDidEnterBackgroundNotification, nullptr,
                                                   [t](const Notification&) { t->didEnterBackground(); });
        t->enteringForeground_ = center.addObserver(UIApplicationWillEnterForegroundNotification,
                                                    nullptr, [t](const Notification&) { t->willEnterForeground(); });
        return t;
    }();
    return *tasks;
}

BackgroundTasks::TaskId BackgroundTasks::begin(std::string name, std::function<void()> expirationHandler)
{
    std::lock_guard lock(mutex_);
    TaskId id = nextId_++;
    tasks_.emplace(id, Task{std::move(name), std::move(expirationHandler)});
    // A task begun while already in the background may be the first one, so the timer may not be
    // running yet.
    scheduleExpiryLocked();
    return id;
}

void BackgroundTasks::end(TaskId task)
{
    Task ended;  // released after the lock: its handler may hold anything
    std::lock_guard lock(mutex_);
    auto found = tasks_.find(task);
    // An unknown or already ended ID is ignored. The timer is left alone even when the last task
    // goes; expire() then finds nothing to call.
    if (found == tasks_.end()) return;
    ended = std::move(found->second);
    tasks_.erase(found);
}

double BackgroundTasks::backgroundTimeRemaining() const
{
    std::lock_guard lock(mutex_);
    if (std::isinf(deadline_)) return std::numeric_limits<double>::max();
    return std::max(0.0, deadline_ - sharedClock().now());
}

void BackgroundTasks::setBackgroundTimeAllowance(double seconds)
{
    std::lock_guard lock(mutex_);
    // Takes effect at the next entry into the background; a deadline already set does not move.
    allowance_ = seconds;
}

std::size_t BackgroundTasks::openTaskCount() const
{
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void BackgroundTasks::didEnterBackground()
{
    std::lock_guard lock(mutex_);
    deadline_ = sharedClock().now() + allowance_;
    scheduleExpiryLocked();
}

void BackgroundTasks::willEnterForeground()
{
    std::lock_guard lock(mutex_);
    deadline_ = std::numeric_limits<double>::infinity();
    if (expiry_) RunLoop::main().cancel(expiry_);
    expiry_ = 0;
}

void BackgroundTasks::scheduleExpiryLocked()
{
    // The caller holds mutex_. Entering at 1000 with an allowance of 180 sets the deadline to
    // 1180, so a first task begun at 1060 arms the timer for 120 seconds; later tasks share it.
    if (expiry_ || tasks_.empty() || std::isinf(deadline_)) return;
    expiry_ = RunLoop::main().postAfter(deadline_ - sharedClock().now(), [this] { expire(); });
}

void BackgroundTasks::expire()
{
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(mutex_);
        expiry_ = 0;
        // Handlers are copied and run after the lock is released, since they are expected to call
        // end(), which takes the same mutex. The tasks stay listed until then.
        for (const auto& [id, task] : tasks_) handlers.push_back(task.expirationHandler);
    }
    for (const auto& handler : handlers)
        if (handler) handler();
}

void BackgroundTasks::reset()
{
    // Declared before the lock so the old tasks, and whatever their handlers hold, are destroyed
    // after it is released.
    std::map<TaskId, Task> ended;
    std::lock_guard lock(mutex_);
    ended.swap(tasks_);
    deadline_ = std::numeric_limits<double>::infinity();
    if (expiry_) RunLoop::main().cancel(expiry_);
    expiry_ = 0;
    allowance_ = defaultBackgroundTimeAllowance;
}

}  // namespace foundation
