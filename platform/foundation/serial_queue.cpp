/*
 * Runs queued blocks one at a time, in order, on a thread of the queue's own. async() appends to
 * the shared State and wakes work(), and sync() sends its block the same way and waits. The thread
 * co-owns State, so it can go on after the SerialQueue is gone.
 */
#include "platform/foundation/serial_queue.h"

#include <future>
#include <vector>

#include "platform/foundation/dispatch_current_queue.h"

namespace foundation {

struct SerialQueue::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> blocks;
    int suspensions = 0;
    bool closing = false;
    const void* identity = nullptr;
};

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), state_(std::make_shared<State>())
{
    // Set before the thread starts, because work() reads it without the lock.
    state_->identity = state_.get();
    thread_ = std::thread(&SerialQueue::work, state_);
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->closing = true;
    }
    state_->changed.notify_all();
    // A block may destroy its own queue, and a thread cannot join itself; once detached, it still
    // runs what is left.
    if (isCurrent()) thread_.detach();
    else thread_.join();
}

void SerialQueue::work(std::shared_ptr<State> state)
{
    detail::currentQueue = state->identity;
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&] {
            // A closing queue runs what is left even while suspended: no one
            // is left to resume it.
            return !state->blocks.empty() ? state->suspensions == 0 || state->closing : state->closing;
        });
        // Reached with no blocks only when closing, so queued blocks run before the thread ends.
        if (state->blocks.empty()) return;
        auto block = std::move(state->blocks.front());
        state->blocks.pop_front();
        lock.unlock();
        block();
        // Destroys the captures before relocking, as their destructors may call back into the
        // queue.
        block = nullptr;
        lock.lock();
    }
}

void SerialQueue::async(std::function<void()> block)
{
    // Once the block is queued it may run and drop the last owner of this
    // queue, so only the shared state is touched after that.
    auto state = state_;
    {
        std::lock_guard lock(state->mutex);
        state->blocks.push_back(std::move(block));
    }
    state->changed.notify_all();
}

void SerialQueue::sync(const std::function<void()>& block)
{
    // Waiting here on the queue's own thread would never end, so the block runs at once, ahead of
    // queued ones.
    if (isCurrent()) {
        block();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    async([&] {
        block();
        done.set_value();
    });
    finished.wait();
}

void SerialQueue::suspend()
{
    std::lock_guard lock(state_->mutex);
    ++state_->suspensions;
}

void SerialQueue::resume()
{
    {
        std::lock_guard lock(state_->mutex);
        // Two suspends need two resumes; surplus resumes are ignored.
        if (state_->suspensions > 0) --state_->suspensions;
    }
    state_->changed.notify_all();
}

bool SerialQueue::isSuspended() const
{
    std::lock_guard lock(state_->mutex);
    return state_->suspensions > 0;
}

bool SerialQueue::isCurrent() const { return detail::currentQueue == state_->identity; }

}  // namespace foundation
