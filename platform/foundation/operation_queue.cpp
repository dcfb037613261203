/*
 * Starts operations once they are ready, on worker threads or, for queues made that way, from
 * blocks posted to the main queue. The queue object, its workers and the operations' callbacks
 * meet in one Core, guarded by its mutex. A report from an operation goes through stateChanged()
 * to wake(), and the runners then pick work with takeReady(). They call start() with the mutex
 * released, because a finishing operation reports back into stateChanged(), which locks it.
 */
#include "platform/foundation/operation_queue.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "platform/foundation/dispatch_current_queue.h"
#include "platform/foundation/main_queue.h"

namespace foundation {

// Each worker shares ownership, while callbacks and posted pumps hold weak pointers, so a late
// report from an operation that outlives its queue is dropped.
struct OperationQueue::Core : std::enable_shared_from_this<Core> {
    explicit Core(bool main) : onMainRunLoop(main), maxConcurrent(main ? 1 : defaultMaxConcurrentOperationCount) {}

    const bool onMainRunLoop;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<Operation>> operations;  // added and not finished, in order
    std::unordered_set<const Operation*> taken;           // started by this queue and not finished
    int maxConcurrent;
    bool suspended = false;
    bool closing = false;
    bool pumpPosted = false;
    std::vector<std::thread> workers;

    // Under the lock: the next operation to start, marked taken.
    std::shared_ptr<Operation> takeReady()
    {
        // A lowered limit stops nothing that runs: with 3 taken and the limit cut from 4 to 2,
        // nothing starts until the count is down to 1.
        if (suspended || closing || static_cast<int>(taken.size()) >= maxConcurrent) return nullptr;
        for (const auto& op : operations) {
            if (taken.contains(op.get()) || !op->isReady()) continue;
            taken.insert(op.get());
            return op;
        }
        return nullptr;
    }

    // Something about an operation changed: it finished, became ready, or the
    // queue's own settings changed.
    void stateChanged(const Operation* op)
    {
        {
            // The lock matters even when an operation only became ready: a worker holds it from
            // its check to its wait, so the notification cannot fall between the two and be
            // missed.
            std::lock_guard lock(mutex);
            if (op && op->isFinished()) {
                taken.erase(op);
                std::erase_if(operations, [op](const auto& o) { return o.get() == op; });
            }
        }
        wake();
    }

    void wake()
    {
        // Workers and waitUntilAllOperationsAreFinished() sleep on the same condition, so waking
        // just one thread could reach the wrong one.
        changed.notify_all();
        if (onMainRunLoop) schedulePump();
    }

    void schedulePump()
    {
        {
            std::lock_guard lock(mutex);
            if (pumpPosted) return;
            pumpPosted = true;
        }
        MainQueue::async([weak = weak_from_this()] {
            if (auto core = weak.lock()) core->pump();
        });
    }

    // The main queue's runner: starts what is ready, on the main thread.
    void pump()
    {
        for (;;) {
            std::shared_ptr<Operation> op;
            {
                std::lock_guard lock(mutex);
                // Cleared before picking, so a change that comes while an operation runs posts
                // another pump. An asynchronous operation stays taken when start() returns, which
                // at a limit of 1 ends this loop; its finish posts the next pump.
                pumpPosted = false;
                op = takeReady();
            }
            if (!op) return;
            op->start();
        }
    }

    void work()
    {
        detail::currentQueue = this;
        std::unique_lock lock(mutex);
        for (;;) {
            auto op = takeReady();
            if (!op) {
                if (closing) return;
                changed.wait(lock);
                continue;
            }
            lock.unlock();
            op->start();
            // Released without the lock: if this is the last reference, destroying the operation
            // may run code that calls back into the queue.
            op.reset();
            lock.lock();
        }
    }

    // Under the lock: enough worker threads for the concurrency allowed.
    void ensureWorkers()
    {
        while (static_cast<int>(workers.size()) < maxConcurrent)
            workers.emplace_back([self = shared_from_this()] { self->work(); });
    }
};

OperationQueue::OperationQueue() : OperationQueue(false) {}

OperationQueue::OperationQueue(bool onMainRunLoop) : core_(std::make_shared<Core>(onMainRunLoop)) {}

OperationQueue::~OperationQueue()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(core_->mutex);
        core_->closing = true;
        workers.swap(core_->workers);
    }
    core_->changed.notify_all();
    for (auto& worker : workers) {
        // An operation may drop the queue's last owner on a worker, and a thread cannot join
        // itself. The detached worker keeps the Core alive until it returns.
        if (worker.get_id() == std::this_thread::get_id()) worker.detach();
        else worker.join();
    }
}

OperationQueue& OperationQueue::main()
{
    static auto* queue = new OperationQueue(true);
    return *queue;
}

std::unique_ptr<OperationQueue> OperationQueue::makeOnMainRunLoop()
{
    return std::unique_ptr<OperationQueue>(new OperationQueue(true));
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation)
{
    if (!operation) return;
    {
        std::lock_guard opLock(operation->mutex_);
        // Set before the push, so no worker can finish the operation unheard. The plain pointer
        // keeps the operation from owning itself through its own callback.
        operation->onStateChange_ = [weak = std::weak_ptr<Core>(core_), op = operation.get()] {
            if (auto core = weak.lock()) core->stateChanged(op);
        };
    }
    {
        std::lock_guard lock(core_->mutex);
        core_->operations.push_back(std::move(operation));
        if (!core_->onMainRunLoop) core_->ensureWorkers();
    }
    core_->wake();
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> block)
{
    auto operation = std::make_shared<Operation>([block = std::move(block)](Operation&) { block(); });
    addOperation(operation);
    return operation;
}

bool OperationQueue::isCurrent() const
{
    return core_->onMainRunLoop ? MainQueue::isCurrent() : detail::currentQueue == core_.get();
}

void OperationQueue::cancelAllOperations()
{
    // Waiting operations are cancelled before running ones: a running
    // operation that sees its cancel and ends would otherwise let the next
    // waiting one start before the loop reached it.
    auto all = operations();
    // Works on a copy without the Core's lock, since cancel() can report a change that takes it.
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock lock(core_->mutex);
    // Waiting operations in a suspended queue keep the caller here until another thread resumes
    // it.
    core_->changed.wait(lock, [&] { return core_->operations.empty(); });
}

void OperationQueue::setSuspended(bool suspended)
{
    {
        std::lock_guard lock(core_->mutex);
        core_->suspended = suspended;
    }
    core_->wake();
}

bool OperationQueue::isSuspended() const
{
    std::lock_guard lock(core_->mutex);
    return core_->suspended;
}

void OperationQueue::setMaxConcurrentOperationCount(int count)
{
    {
        std::lock_guard lock(core_->mutex);
        // Zero or less selects the default of 4.
        core_->maxConcurrent = count > 0 ? count : defaultMaxConcurrentOperationCount;
        if (!core_->onMainRunLoop) core_->ensureWorkers();
    }
    core_->wake();
}

int OperationQueue::maxConcurrentOperationCount() const
{
    std::lock_guard lock(core_->mutex);
    return core_->maxConcurrent;
}

std::size_t OperationQueue::operationCount() const
{
    std::lock_guard lock(core_->mutex);
    return core_->operations.size();
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const
{
    std::lock_guard lock(core_->mutex);
    return core_->operations;
}

}  // namespace foundation
