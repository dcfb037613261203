#pragma once

#include <functional>

#include "platform/foundation/run_loop.h"

namespace foundation {

// The main queue: blocks run in order on the main run loop. Callable from any
// thread; the block always runs later, never inside the call.
struct MainQueue {
    static RunLoop::ItemId async(std::function<void()> block) { return RunLoop::main().post(std::move(block)); }
    static RunLoop::ItemId after(double seconds, std::function<void()> block)
    {
        return RunLoop::main().postAfter(seconds, std::move(block));
    }
    static bool isCurrent() { return RunLoop::isMainThread(); }
};

}  // namespace foundation
