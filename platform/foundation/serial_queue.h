#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/foundation/dispatch_queue.h"

namespace foundation {

// A queue with its own thread that runs blocks one at a time in the order
// they were added.
//
// suspend() and resume() nest: blocks start again when every suspend has
// its resume. A suspension takes effect after the running block, so a block
// may suspend its own queue (waiting for an answer) and a later callback on
// another thread resumes it.
class SerialQueue final : public DispatchQueue {
public:
    explicit SerialQueue(std::string label);
    // Runs what is queued, also when suspended, and stops the thread. When
    // the last owner lets go from inside one of the queue's blocks, the
    // thread finishes the queue on its own.
    ~SerialQueue() override;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> block) override;
    // Runs the block on the queue and waits for it. Called from the queue's
    // own thread it runs the block at once instead of waiting for itself.
    void sync(const std::function<void()>& block);
    void suspend();
    void resume();
    bool isSuspended() const;
    bool isCurrent() const override;
    const std::string& label() const { return label_; }

private:
    struct State;
    static void work(std::shared_ptr<State> state);

    std::string label_;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace foundation
