/*
 * Delivers named notifications to observers filtered by name and sender. addObserver() stores a
 * weak reference and returns the owning token; post() collects the matches under the mutex, then
 * calls or queues them after releasing it. The atomic active flag is checked again before each
 * handler runs, so a cancellation takes effect even after the matches were collected.
 */
#include "platform/foundation/notification_center.h"

#include <atomic>

#include "platform/foundation/dispatch_queue.h"

namespace foundation {

// The center holds observers weakly: the token holds the one strong
// reference, so dropping it removes the observer. A post that is calling it
// right now keeps it alive until the handler returns.
struct NotificationCenter::Observer final : detail::Cancellable {
    std::string name;
    const Object* sender = nullptr;
    Handler handler;
    DispatchQueue* queue = nullptr;
    std::atomic<bool> active{true};

    void cancel() override { active = false; }
    bool isActive() const override { return active; }
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    static auto* center = new NotificationCenter;
    return *center;
}

NotificationToken NotificationCenter::addObserver(std::string_view name, const Object* sender, Handler handler,
                                                  DispatchQueue* queue)
{
    auto observer = std::make_shared<Observer>();
    observer->name = std::string(name);
    observer->sender = sender;
    observer->handler = std::move(handler);
    observer->queue = queue;
    std::lock_guard lock(mutex_);
    // Dropped observers leave expired entries behind, which are cleared here on the next
    // registration.
    std::erase_if(observers_, [](const auto& o) { return o.expired(); });
    observers_.push_back(observer);
    return NotificationToken(std::move(observer));
}

void NotificationCenter::post(std::string_view name, std::shared_ptr<Object> sender, Dictionary userInfo)
{
    post(Notification{std::string(name), std::move(sender), std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification)
{
    // Strong references keep the observers alive through the loop below. Handlers run without the
    // mutex, so they can add observers or post again without deadlock.
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& weak : observers_) {
            auto o = weak.lock();
            if (!o || !o->active) continue;
            if (!o->name.empty() && o->name != notification.name) continue;
            if (o->sender && o->sender != notification.object.get()) continue;
            matching.push_back(std::move(o));
        }
    }
    for (const auto& o : matching) {
        // An earlier handler in this same post may have cancelled this one.
        if (!o->active) continue;
        if (!o->queue || o->queue->isCurrent()) {
            o->handler(notification);
        } else {
            // The block holds its own copy of the notification and a strong reference to the
            // observer, since both may be gone from the poster's side by the time it runs.
            o->queue->async([o, notification] {
                if (o->active) o->handler(notification);
            });
        }
    }
}

std::size_t NotificationCenter::observerCount(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    // Compares names exactly: observers of every name are counted only when the name asked for is
    // empty.
    for (const auto& weak : observers_)
        if (auto o = weak.lock(); o && o->active && o->name == name) ++count;
    return count;
}

}  // namespace foundation
