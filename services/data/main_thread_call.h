#pragma once

#include <future>
#include <memory>
#include <type_traits>

#include "platform/foundation/main_queue.h"

namespace ovl {

// Runs the call on the main thread and gives its result: at once when called
// there, otherwise handed to the main queue while the calling thread waits.
// The main thread must never wait for a thread that calls this (it would
// wait for itself). A hand-over the main loop drops before running it (a
// reset of the loop) throws std::future_error on the waiting thread.
template <class Call>
std::invoke_result_t<Call&> callOnMainThread(Call&& call)
{
    using Result = std::invoke_result_t<Call&>;
    if (foundation::MainQueue::isCurrent()) return call();
    auto task = std::make_shared<std::packaged_task<Result()>>([&call] { return call(); });
    auto answer = task->get_future();
    // The queued block is the task's only owner, so a dropped block breaks
    // the promise instead of leaving the caller waiting.
    foundation::MainQueue::async([task = std::move(task)] { (*task)(); });
    return answer.get();
}

}  // namespace ovl
