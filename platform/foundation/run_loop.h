#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace foundation {

// The main run loop: one per process, on the main thread. Everything the
// interfaces do runs in its items; other threads hand work to it with
// MainQueue::async. Every due time is read from sharedClock(), so a test that
// installs a VirtualClock drives the loop with advance().
//
// A pass runs the items that were due when the pass began, in time order
// (items due at the same time in the order they were scheduled). An item
// scheduled while a pass runs, even with a delay of 0, waits for the next
// pass: nothing ever runs inside the call that schedules it.
class RunLoop {
public:
    using Block = std::function<void()>;
    // Identifies a scheduled item for cancel(); 0 is never used.
    using ItemId = std::uint64_t;

    static RunLoop& main();
    // True on the thread that runs the main run loop: the thread that started
    // the process.
    static bool isMainThread();

    // Every scheduling call is thread-safe.
    // Runs the block on the next pass.
    ItemId post(Block block);
    // Runs the block once, `seconds` after now (0 or less: the next pass).
    ItemId postAfter(double seconds, Block block);
    // Drops a scheduled item that has not run yet; unknown or finished ids do nothing.
    void cancel(ItemId id);

    // Runs the block after the delay and holds the target until then. A
    // target's pending calls are cancelled together, or those of one kind
    // (an operation name the caller chooses, such as "reloadData").
    ItemId perform(std::shared_ptr<const void> target, std::string kind, double seconds, Block block);
    void cancelPerforms(const void* target);
    void cancelPerforms(const void* target, std::string_view kind);

    // The application's loop on the real clock: a pass runs every item that
    // is due, then the loop sleeps until the next item is due (at most 50 ms;
    // an item added from any thread wakes it), until stop().
    void run();
    // Thread-safe. run() returns once the pass running at the call has ended;
    // runUntil() then returns false. A stop asked while neither runs is kept:
    // the next run() or runUntil() returns after its first pass.
    void stop();
    // Runs passes until the predicate holds (checked between passes) or the
    // timeout (real seconds) passes; tells which.
    bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds);

    // Virtual time: moves the shared clock forward in steps to each due time
    // up to now + seconds and runs at each step every item due then, also
    // items those items schedule within the window. advance(0) runs what is
    // due now. Items that schedule items with no delay over and over would
    // hold time still for ever: after maxPassesPerInstant passes at one
    // instant advance throws std::runtime_error, leaving the rest scheduled.
    static constexpr int maxPassesPerInstant = 10'000;
    void advance(double seconds);

    // Number of scheduled items that have not run.
    std::size_t pendingCount() const;
    // Drops every scheduled item (test set-up and tear-down).
    void reset();

private:
    struct Item {
        Block block;
        std::shared_ptr<const void> target;
        std::string kind;
    };
    using Key = std::pair<double, ItemId>;  // due time, order of scheduling

    ItemId schedule(double due, Item item);
    // Runs the items due at `now` that were scheduled before the pass began;
    // tells whether anything ran.
    bool runPass(double now);
    bool popDue(double now, ItemId limit, Item& out);
    // Due time of the earliest item, or infinity.
    double nextDue() const;
    void cancelWhere(const std::function<bool(const Item&)>& match);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<Key, Item> items_;
    std::map<ItemId, double> dueById_;
    ItemId nextId_ = 1;
    bool stopRequested_ = false;
};

}  // namespace foundation
