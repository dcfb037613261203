/*
 * Queues broadcasts from any thread under a lock and hands them out when update runs. Update takes
 * the whole queue at once, releases the lock and then calls the matching handlers, so a handler
 * can itself broadcast or subscribe without deadlocking. Removing a subscriber only sets a flag,
 * and update erases the flagged entries after its deliveries. Queued messages are numbered, so a
 * thread can compare its last number with the delivered one.
 */
#include "lmcode/source/message_center.h"

#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "lmcode/source/object.h"
#include "lmcode/source/object_ref.h"

namespace lm {

namespace {

struct MessageSubscription {
    // Compared by reference, not by address: once the filtering sender is
    // destroyed, no object (not even a new one at the same address) passes.
    ObjectRef senderFilter;
    bool filtered = false;
    Object* subscriber = nullptr;
    bool removed = false;
};

struct QueuedMessage {
    // A sender given but destroyed before delivery reads null here.
    ObjectRef sender;
    std::string name;
    Dictionary dictionary;
};

using SubscriptionList = std::vector<std::unique_ptr<MessageSubscription>>;

struct Registry {
    // Guards the queue and insertions into the table.
    std::mutex lock;
    std::map<std::string, SubscriptionList> table;
    std::deque<QueuedMessage> queue;
    // The first queued message gets serial 1, so 0 means that nothing has been queued.
    std::uint64_t lastQueuedSerial = 0;
    std::uint64_t deliveredSerial = 0;
};

Registry& registry() {
    static Registry* const instance = new Registry();
    return *instance;
}

thread_local std::uint64_t lastSerialOfThread = 0;

}  // namespace

void MessageCenter::addSubscriber(const std::string& name, Object* subscriber, Object* senderFilter) {
    if (subscriber == nullptr) {
        std::cout << "no subscriber!" << std::endl;
        return;
    }
    auto subscription = std::make_unique<MessageSubscription>();
    subscription->senderFilter = ObjectRef(senderFilter);
    subscription->filtered = senderFilter != nullptr;
    subscription->subscriber = subscriber;
    Registry& center = registry();
    const std::lock_guard guard(center.lock);
    center.table[name].push_back(std::move(subscription));
}

void MessageCenter::broadcastMessage(const std::string& name, Object* sender, const Dictionary& dictionary) {
    Registry& center = registry();
    const std::lock_guard guard(center.lock);
    // A dropped message takes no serial. A name whose subscriptions have all been erased keeps its
    // table entry, so its messages are still queued and reach nobody.
    if (center.table.find(name) == center.table.end()) {
        return;
    }
    center.queue.push_back(QueuedMessage{ObjectRef(sender), name, dictionary});
    lastSerialOfThread = ++center.lastQueuedSerial;
}

void MessageCenter::update() {
    Registry& center = registry();
    std::deque<QueuedMessage> messages;
    std::uint64_t takenThrough = 0;
    {
        const std::lock_guard guard(center.lock);
        messages.swap(center.queue);
        // If messages 4 to 6 are taken here and a handler broadcasts number 7, this stays 6 and 7
        // waits in the new queue.
        takenThrough = center.lastQueuedSerial;
    }
    for (const QueuedMessage& message : messages) {
        // Only the main thread changes the table and its lists, so they are
        // read here without the lock; handlers may subscribe meanwhile.
        const auto entry = center.table.find(message.name);
        if (entry == center.table.end()) {
            continue;
        }
        SubscriptionList& list = entry->second;
        // Indexed, with the size read again each time, because a handler may append to this list
        // and move its storage. A subscription added to the same name meanwhile also gets the
        // current message.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const MessageSubscription& subscription = *list[i];
            Object* sender = message.sender.get();
            // A destroyed filter and a missing sender both read null and would compare equal, so a
            // null sender is refused before the comparison.
            if (subscription.removed ||
                (subscription.filtered && (sender == nullptr || subscription.senderFilter.get() != sender))) {
                continue;
            }
            subscription.subscriber->messageHandler(message.name, message.dictionary, sender);
        }
    }
    {
        const std::lock_guard guard(center.lock);
        // Set only after the handlers have returned, so a waiting thread does not see its messages
        // as delivered too early.
        center.deliveredSerial = takenThrough;
    }
    for (auto& [name, list] : center.table) {
        std::erase_if(list, [](const auto& subscription) { return subscription->removed; });
    }
}

void MessageCenter::removeAllSubscriptions(const Object* object) {
    for (auto& [name, list] : registry().table) {
        for (auto& subscription : list) {
            if (subscription->subscriber == object) {
                // Erasing here would shift the list under a delivery loop that is still running,
                // since handlers may delete objects.
                subscription->removed = true;
            }
        }
    }
}

std::uint64_t MessageCenter::lastSerialQueuedByThisThread() { return lastSerialOfThread; }

void MessageCenter::resetSerialOfThisThread() { lastSerialOfThread = 0; }

std::uint64_t MessageCenter::deliveredSerial() {
    Registry& center = registry();
    const std::lock_guard guard(center.lock);
    return center.deliveredSerial;
}

}  // namespace lm
