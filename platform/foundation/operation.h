#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace foundation {

class OperationQueue;

// A unit of work for an OperationQueue. Give it a body, or derive and
// override main(). An asynchronous operation (isAsynchronous() true) is
// still executing when main() returns and ends when it calls finish().
//
// An operation is ready when every dependency has finished; a cancelled one
// is ready at once, does not run its body and finishes. The completion block
// runs once when the operation finishes, cancelled or not, on the thread that
// finished it.
class Operation : public std::enable_shared_from_this<Operation> {
public:
    using Body = std::function<void(Operation&)>;

    explicit Operation(Body body = {});
    virtual ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    // Add dependencies before the operation is queued.
    void addDependency(const std::shared_ptr<Operation>& operation);
    void removeDependency(const std::shared_ptr<Operation>& operation);
    std::vector<std::shared_ptr<Operation>> dependencies() const;

    void setCompletionBlock(std::function<void()> block);

    // Marks the operation cancelled. A body that is running sees it through
    // isCancelled() and decides when to stop.
    void cancel();
    bool isCancelled() const;
    bool isReady() const;
    bool isExecuting() const;
    bool isFinished() const;

    // Runs the operation on the calling thread (what a queue does); does
    // nothing when it has started before.
    void start();
    // Waits until the operation has finished and its completion block has run.
    void waitUntilFinished();

    std::string name;
    // Recorded for callers that set it; scheduling does not use it.
    int qualityOfService = -1;

protected:
    virtual void main();
    virtual bool isAsynchronous() const { return false; }
    // Ends an asynchronous operation.
    void finish();

private:
    friend class OperationQueue;
    void dependencyFinished();

    Body body_;
    mutable std::mutex mutex_;
    std::condition_variable finishedChanged_;
    std::vector<std::shared_ptr<Operation>> dependencies_;
    std::vector<std::weak_ptr<Operation>> dependents_;
    std::function<void()> completion_;
    // Told when the operation becomes ready or finishes: the queue holding it.
    std::function<void()> onStateChange_;
    bool cancelled_ = false;
    bool executing_ = false;
    bool finished_ = false;
    bool started_ = false;
    bool completed_ = false;  // finished and the completion block has run
};

}  // namespace foundation
