/*
 * Adapts MainQueue to the DispatchQueue interface through one stateless object that forwards to
 * it.
 */
#include "platform/foundation/dispatch_queue.h"

#include "platform/foundation/main_queue.h"

namespace foundation {

namespace {

class MainDispatchQueue final : public DispatchQueue {
public:
    void async(std::function<void()> block) override { MainQueue::async(std::move(block)); }
    bool isCurrent() const override { return MainQueue::isCurrent(); }
};

}  // namespace

DispatchQueue& DispatchQueue::main()
{
    // Not deleted, so the reference stays valid during static destruction at exit.
    static auto* queue = new MainDispatchQueue;
    return *queue;
}

}  // namespace foundation
