#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>

#include "platform/foundation/object_token.h"
#include "platform/foundation/run_loop.h"

namespace foundation {

// Work the application asks to finish after it has entered the background.
// While in the background the process has backgroundTimeAllowance seconds
// (of the shared clock); when they run out, the expiration handler of every
// task still open runs on the main run loop, and should end its task. Tests
// make time expire by moving the application to the background and advancing
// the virtual clock. begin and end may be called from any thread.
class BackgroundTasks {
public:
    using TaskId = std::uint64_t;
    static constexpr TaskId invalidTask = 0;
    static constexpr double defaultBackgroundTimeAllowance = 180.0;

    // Follows the shared ApplicationLifecycle's notifications.
    static BackgroundTasks& shared();

    TaskId begin(std::string name, std::function<void()> expirationHandler);
    TaskId begin(std::function<void()> expirationHandler) { return begin({}, std::move(expirationHandler)); }
    void end(TaskId task);

    // Seconds left in the background; the largest double while in the foreground.
    double backgroundTimeRemaining() const;
    void setBackgroundTimeAllowance(double seconds);
    std::size_t openTaskCount() const;

    // The application entered the background / came back (the lifecycle's
    // notifications call these).
    void didEnterBackground();
    void willEnterForeground();

    // Ends every task without calling handlers and returns to the foreground (test set-up).
    void reset();

    BackgroundTasks();

private:
    void scheduleExpiryLocked();
    void expire();

    struct Task {
        std::string name;
        std::function<void()> expirationHandler;
    };
    mutable std::mutex mutex_;
    std::map<TaskId, Task> tasks_;
    TaskId nextId_ = 1;
    double allowance_ = defaultBackgroundTimeAllowance;
    double deadline_ = std::numeric_limits<double>::infinity();  // shared-clock time; infinite in the foreground
    RunLoop::ItemId expiry_ = 0;
    ObserverToken enteredBackground_, enteringForeground_;
};

}  // namespace foundation
