#pragma once

#include <cstdint>
#include <string>

#include "lmcode/source/dictionary.h"

namespace lm {

class Object;

// Named messages between objects. Anyone, on any thread, broadcasts a name
// with a sender and a dictionary; when the name has been subscribed to, a
// copy is queued and delivered on the main thread at the next frame's update
// to each subscription's messageHandler, in broadcast order and, per name,
// in subscription order. A name nobody has subscribed to is dropped.
//
// Delivery never reaches a destroyed object: a destroyed subscriber is
// skipped, and a sender destroyed before delivery arrives as a null sender
// (so only unfiltered subscriptions receive its messages). The registry is
// created on first use and never destroyed.
class MessageCenter {
public:
    // Main thread. A null sender filter takes messages from any sender; once
    // a sender filter is destroyed, its subscription takes none. The
    // same subscriber may subscribe several times and is then called once
    // per subscription.
    static void addSubscriber(const std::string& name, Object* subscriber, Object* senderFilter = nullptr);
    // Any thread.
    static void broadcastMessage(const std::string& name, Object* sender = nullptr,
                                 const Dictionary& dictionary = Dictionary());
    // Main thread, once per frame: delivers what was queued before the call;
    // messages broadcast by the handlers wait for the next frame.
    static void update();
    // Marks every subscription of the object as removed; called by its destructor.
    static void removeAllSubscriptions(const Object* object);

    // Sequence number of the last message queued by the calling thread, and
    // a way to restart that count (the thread center does, around each job).
    static std::uint64_t lastSerialQueuedByThisThread();
    static void resetSerialOfThisThread();
    // Every message with a serial up to this one has been delivered.
    static std::uint64_t deliveredSerial();
};

}  // namespace lm
