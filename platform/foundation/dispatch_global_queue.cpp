#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/dispatch_current_queue.h"
#include "platform/foundation/dispatch_queue.h"

namespace foundation {

namespace {

constexpr unsigned globalQueueThreads = 4;

class GlobalQueue final : public DispatchQueue {
public:
    explicit GlobalQueue(unsigned threads)
    {
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
    }

    void async(std::function<void()> block) override
    {
        {
            std::lock_guard lock(mutex_);
            blocks_.push_back(std::move(block));
        }
        changed_.notify_one();
    }

    bool isCurrent() const override { return detail::currentQueue == this; }

private:
    void work()
    {
        detail::currentQueue = this;
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return !blocks_.empty(); });
            auto block = std::move(blocks_.front());
            blocks_.pop_front();
            lock.unlock();
            block();
            block = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> blocks_;
    std::vector<std::thread> workers_;
};

}  // namespace

DispatchQueue& DispatchQueue::global()
{
    // Lives until the process ends; its threads wait for work until then.
    static auto* queue = new GlobalQueue(globalQueueThreads);
    return *queue;
}

}  // namespace foundation
