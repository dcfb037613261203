#pragma once

#include <cstdint>
#include <functional>

namespace foundation {

// Somewhere to run blocks later: the main queue, a serial queue, the global
// background queue or an operation queue. Observers that name a queue (the
// notification center) run their blocks through it.
class DispatchQueue {
public:
    virtual ~DispatchQueue() = default;
    virtual void async(std::function<void()> block) = 0;
    // True while the calling code runs on this queue.
    virtual bool isCurrent() const = 0;

    // The main queue as a DispatchQueue (the same blocks as MainQueue::async).
    static DispatchQueue& main();
    // The global background queue: blocks run concurrently on a few worker
    // threads shared by the process.
    static DispatchQueue& global();
    // Blocks of the global queue that threw. Such a block is caught, logged
    // with its origin (the function it was written in) and counted; the
    // worker goes on with the next block.
    static std::uint64_t globalBlocksThrown();
};

}  // namespace foundation
