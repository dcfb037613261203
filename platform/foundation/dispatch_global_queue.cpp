#include <cxxabi.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/dispatch_current_queue.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/log.h"

namespace foundation {

namespace {

constexpr unsigned globalQueueThreads = 4;

std::atomic<std::uint64_t> blocksThrown{0};

// Where a block was written: the demangled type of its callable, which names
// the function a lambda was written in.
std::string originOf(const std::function<void()>& block)
{
    const char* mangled = block.target_type().name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                            &std::free);
    return status == 0 && name ? name.get() : mangled;
}

// Runs the block; an exception it lets out is logged and counted, so that one
// block's fault never ends the process.
void runGuarded(const std::function<void()>& block)
{
    try {
        block();
    } catch (const std::exception& error) {
        ++blocksThrown;
        logf(LogLevel::Error, "Global queue block %s threw: %s", originOf(block).c_str(), error.what());
    } catch (...) {
        ++blocksThrown;
        logf(LogLevel::Error, "Global queue block %s threw a non-standard exception", originOf(block).c_str());
    }
}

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
            runGuarded(block);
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

std::uint64_t DispatchQueue::globalBlocksThrown() { return blocksThrown; }

DispatchQueue& DispatchQueue::global()
{
    // Lives until the process ends; its threads wait for work until then.
    static auto* queue = new GlobalQueue(globalQueueThreads);
    return *queue;
}

}  // namespace foundation
