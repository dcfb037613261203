#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/object_token.h"
#include "platform/foundation/value.h"

namespace foundation {

class DispatchQueue;

struct Notification {
    std::string name;
    std::shared_ptr<Object> object;  // the sender, may be null
    Dictionary userInfo;
};

// Ends an observation of the center when destroyed or reset.
using NotificationToken = ObserverToken;

// Named notifications. Posting calls every matching observer synchronously on
// the posting thread, in the order they were added; an observer that named a
// queue is called inline when the post happens on that queue and is handed to
// the queue otherwise. Observers may be added and removed from any thread,
// also from inside a handler: one removed during a post is not called by it.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Observes `name` (empty: every name) from `sender` (null: any sender).
    [[nodiscard]] NotificationToken addObserver(std::string_view name, const Object* sender, Handler handler,
                                                DispatchQueue* queue = nullptr);

    void post(const Notification& notification);
    void post(std::string_view name, std::shared_ptr<Object> sender = nullptr, Dictionary userInfo = {});

    // Number of live observers of a name (for tests and diagnostics).
    std::size_t observerCount(std::string_view name) const;

private:
    mutable std::mutex mutex_;
    struct Observer;
    std::vector<std::weak_ptr<Observer>> observers_;
};

}  // namespace foundation
