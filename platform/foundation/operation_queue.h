#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/operation.h"

namespace foundation {

// Runs operations when they are ready, in the order they were added, at most
// maxConcurrentOperationCount at a time, on worker threads of its own (or, for
// the main operation queue, on the main run loop). A suspended queue starts
// nothing new; what runs goes on. Destroying a queue waits for the
// operations that run and drops those that did not start.
class OperationQueue : public DispatchQueue {
public:
    static constexpr int defaultMaxConcurrentOperationCount = 4;

    OperationQueue();
    ~OperationQueue() override;
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // Runs its operations one at a time on the main run loop.
    static OperationQueue& main();
    // A queue of its own whose operations run on the main run loop, one at a
    // time: for serial work that starts there anyway (deterministic under a
    // virtual clock).
    static std::unique_ptr<OperationQueue> makeOnMainRunLoop();

    void addOperation(std::shared_ptr<Operation> operation);
    std::shared_ptr<Operation> addOperation(std::function<void()> block);
    // DispatchQueue: the block as an operation.
    void async(std::function<void()> block) override { addOperation(std::move(block)); }
    bool isCurrent() const override;

    // Cancels every operation in the queue: waiting ones finish without
    // running their bodies, running ones see isCancelled().
    void cancelAllOperations();
    // Blocks the caller: never on the main thread for the main operation queue.
    void waitUntilAllOperationsAreFinished();

    void setSuspended(bool suspended);
    bool isSuspended() const;
    void setMaxConcurrentOperationCount(int count);
    int maxConcurrentOperationCount() const;
    // Operations added and not yet finished.
    std::size_t operationCount() const;
    std::vector<std::shared_ptr<Operation>> operations() const;

    std::string name;
    int qualityOfService = -1;  // recorded only

private:
    struct Core;
    explicit OperationQueue(bool onMainRunLoop);
    std::shared_ptr<Core> core_;
};

}  // namespace foundation
