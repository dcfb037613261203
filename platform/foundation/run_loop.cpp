/*
 * Keeps blocks in a map sorted by due time and then id, and runs them in passes on the thread that
 * calls run(), runUntil() or advance(). dueById_ holds each pending id's due time, from which
 * cancel() rebuilds the map key, so both maps must change together under mutex_. Blocks run with
 * the mutex released and may therefore schedule, cancel or stop. Between passes run() and
 * runUntil() sleep on wake_, while advance() moves a VirtualClock.
 */
#include "platform/foundation/run_loop.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/foundation/clock.h"

namespace foundation {

namespace {

// Captured while static objects are built, which happens on the thread that
// starts the process.
const std::thread::id mainThreadId = std::this_thread::get_id();

// Longest sleep of the real loop between checks: a clock installed while the
// loop sleeps is noticed within this time.
constexpr double maxSleepSeconds = 0.05;

}  // namespace

RunLoop& RunLoop::main()
{
    static auto* loop = new RunLoop;
    return *loop;
}

bool RunLoop::isMainThread() { return std::this_thread::get_id() == mainThreadId; }

RunLoop::ItemId RunLoop::post(Block block) { return postAfter(0, std::move(block)); }

RunLoop::ItemId RunLoop::postAfter(double seconds, Block block)
{
    return schedule(sharedClock().now() + std::max(seconds, 0.0), Item{std::move(block), nullptr, {}});
}

RunLoop::ItemId RunLoop::perform(std::shared_ptr<const void> target, std::string kind, double seconds,
                                 Block block)
{
    return schedule(sharedClock().now() + std::max(seconds, 0.0),
                    Item{std::move(block), std::move(target), std::move(kind)});
}

RunLoop::ItemId RunLoop::schedule(double due, Item item)
{
    ItemId id;
    {
        std::lock_guard lock(mutex_);
        // Ids only grow: they order items with equal due times and let runPass() tell older items
        // from those added during the pass.
        id = nextId_++;
        items_.emplace(Key{due, id}, std::move(item));
        dueById_.emplace(id, due);
    }
    wake_.notify_all();
    return id;
}

void RunLoop::cancel(ItemId id)
{
    Item dropped;  // destroyed after the lock is released: its captures may call back in
    std::lock_guard lock(mutex_);
    auto found = dueById_.find(id);
    if (found == dueById_.end()) return;
    auto item = items_.find(Key{found->second, id});
    dropped = std::move(item->second);
    items_.erase(item);
    dueById_.erase(found);
}

void RunLoop::cancelWhere(const std::function<bool(const Item&)>& match)
{
    // Declared before the lock so that it is destroyed after the unlock, as in cancel(). The match
    // function itself runs under the lock and must not call the loop.
    std::vector<Item> dropped;
    std::lock_guard lock(mutex_);
    for (auto it = items_.begin(); it != items_.end();) {
        if (match(it->second)) {
            dropped.push_back(std::move(it->second));
            dueById_.erase(it->first.second);
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
}

void RunLoop::cancelPerforms(const void* target)
{
    // Items from post() and postAfter() have a null target, so a null argument would match and
    // drop them all.
    if (!target) return;
    cancelWhere([target](const Item& item) { return item.target.get() == target; });
}

void RunLoop::cancelPerforms(const void* target, std::string_view kind)
{
    if (!target) return;
    cancelWhere([target, kind](const Item& item) { return item.target.get() == target && item.kind == kind; });
}

bool RunLoop::popDue(double now, ItemId limit, Item& out)
{
    std::lock_guard lock(mutex_);
    for (auto it = items_.begin(); it != items_.end() && it->first.first <= now; ++it) {
        // Skipped rather than ending the search, as an older item may follow: with limit 8 and now
        // 10.5, key (10.4, 9) is passed over and (10.5, 3) runs.
        if (it->first.second >= limit) continue;
        out = std::move(it->second);
        dueById_.erase(it->first.second);
        items_.erase(it);
        return true;
    }
    return false;
}

bool RunLoop::runPass(double now)
{
    ItemId limit;
    {
        std::lock_guard lock(mutex_);
        limit = nextId_;
    }
    bool ran = false;
    for (;;) {
        // A fresh Item each round, so a block's captures are destroyed after it has run and
        // without the lock. Taking items one at a time also lets a block cancel a later item of
        // the same pass.
        Item item;
        if (!popDue(now, limit, item)) break;
        ran = true;
        if (item.block) item.block();
    }
    return ran;
}

double RunLoop::nextDue() const
{
    std::lock_guard lock(mutex_);
    return items_.empty() ? std::numeric_limits<double>::infinity() : items_.begin()->first.first;
}

void RunLoop::run()
{
    for (;;) {
        runPass(sharedClock().now());
        std::unique_lock lock(mutex_);
        if (stopRequested_) break;
        double now = sharedClock().now();
        // An item due in 0.2 s gives a wait of 0.05, one due in 0.01 s gives 0.01, and an overdue
        // one gives a negative wait, which skips the sleep.
        double wait = items_.empty() ? maxSleepSeconds : std::min(items_.begin()->first.first - now, maxSleepSeconds);
        if (wait > 0) wake_.wait_for(lock, std::chrono::duration<double>(wait));
        if (stopRequested_) break;
    }
    std::lock_guard lock(mutex_);
    stopRequested_ = false;
}

void RunLoop::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double timeoutSeconds)
{
    using namespace std::chrono;
    // The deadline uses the steady clock, so the timeout still expires when the shared clock is
    // virtual and stands still.
    auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeoutSeconds));
    for (;;) {
        if (predicate()) return true;
        if (steady_clock::now() >= deadline) return false;
        runPass(sharedClock().now());
        // Tested before the stop flag, so a predicate met by this pass gives true even when a stop
        // was asked; the flag then stays set.
        if (predicate()) return true;
        std::unique_lock lock(mutex_);
        if (stopRequested_) {
            stopRequested_ = false;
            return false;
        }
        double now = sharedClock().now();
        // The predicate may also turn true through another thread, so the
        // loop looks again at least every few milliseconds.
        double wait = 0.005;
        if (!items_.empty()) wait = std::min(wait, items_.begin()->first.first - now);
        if (wait > 0) wake_.wait_until(lock, std::min(deadline, steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(wait))));
    }
}

void RunLoop::advance(double seconds)
{
    auto* clock = dynamic_cast<VirtualClock*>(&sharedClock());
    if (!clock) throw std::logic_error("RunLoop::advance needs a VirtualClock installed with setSharedClock");
    const double target = clock->now() + std::max(seconds, 0.0);
    for (;;) {
        int passes = 0;
        // Repeats at one instant because items added with no delay during a pass wait for the next
        // one.
        while (runPass(clock->now())) {
            if (++passes == maxPassesPerInstant)
                throw std::runtime_error("RunLoop::advance: items kept scheduling items with no delay for " +
                                         std::to_string(maxPassesPerInstant) + " passes at time " +
                                         std::to_string(clock->now()) + "; time cannot move on");
        }
        double next = nextDue();
        // An empty loop gives infinity and ends here. For advance(1) from 1000, with an item due
        // at 1000.2 that schedules another 0.5 later, the clock stops at 1000.2 and 1000.7, then
        // lands on 1001.
        if (next > target) break;
        clock->set(std::max(next, clock->now()));
    }
    clock->set(target);
}

std::size_t RunLoop::pendingCount() const
{
    std::lock_guard lock(mutex_);
    return items_.size();
}

void RunLoop::reset()
{
    // Outlives the lock's scope, so captures destroyed with the items may call the loop. nextId_
    // is not reset, which keeps old ids from matching new items.
    std::map<Key, Item> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(items_);
        dueById_.clear();
        stopRequested_ = false;
    }
}

}  // namespace foundation
