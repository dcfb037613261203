#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "lmcode/source/dictionary.h"
#include "lmcode/source/object.h"

namespace lm {

// The process-wide pool of four worker threads on one job queue (first in,
// first out, taken by whichever thread is free), started by the first job,
// and one thread of its own for short jobs (addShortItem), so that those
// never wait behind long ones (downloads, a catalogue load).
// A finished worker is handed back on the main thread at a following frame:
// its notify object's messageHandler gets the completion message with
// "worker" (pointer) and "elapsed" (float, seconds since the work started)
// merged with the worker's own dictionary, and the worker is deleted.
//
// Order guarantees: workers are handed back in the order they finished, and
// a worker is handed back only after every message it broadcast from its job
// has been delivered, so no receiver sees a deleted worker as the sender.
// An owner that is destroyed first stops the hand-back to it: its
// destruction clears the notify slot of every worker not yet handed back.
class ThreadCenter {
public:
    // Base of every background job. Created with new, configured, passed to
    // addItem; from then on the thread center owns it. Never put in the scene graph.
    class Worker : public Object {
    public:
        Worker() = default;

        // The work, on a worker thread. It may broadcast messages, use files,
        // the network and SQLite, fill `dictionary` and clear its own notify;
        // it leaves the scene graph alone.
        virtual void workerFunc() {}
        // notify and message take the arguments; the dictionary's items are
        // set into `dictionary`, replacing items of the same name.
        virtual void setupWorker(Object* notifyObject, const std::string& messageName, const Dictionary& items);
        // Main thread, instead of the completion message when that reaches
        // nobody (no notify object, or it was destroyed): releases what the
        // message would have handed over.
        virtual void completionUndelivered() {}
        // Null stops the completion message. Safe from the worker's own job.
        void setNotify(Object* object) { notify.store(object); }
        Object* getNotify() const { return notify.load(); }

        Dictionary dictionary;
        float startTime = 0.0f;
        // Deleted after its completion message; when cleared, the owner deletes it.
        bool autoDelete = true;
        std::string message;
        std::atomic<Object*> notify{nullptr};

    private:
        friend class ThreadCenter;
        // Serial of the last message its job broadcast (see MessageCenter).
        std::uint64_t lastBroadcastSerial_ = 0;
    };

    // Main thread: starts the pool if needed, sets the worker up and posts its job.
    static void addItem(Worker* worker, Object* notify, const std::string& message,
                        const Dictionary& dictionary = Dictionary());
    // Main thread: as addItem, on the short jobs' own thread (first in, first
    // out), for work that takes a moment, like decoding a picture file.
    static void addShortItem(Worker* worker, Object* notify, const std::string& message);
    // Main thread, once per frame after message delivery: hands finished workers back.
    static void update();
    // Main thread: lets the running jobs end and stops the worker threads
    // (the next job starts them again). Called at exit, and by an owner of
    // what the jobs reach before it goes.
    static void stop();
    // Threads of the job queue running: 0 before the first job and after
    // stop, then 4 (the short jobs' thread is not counted).
    static int getNumThreads();
    // Clears the notify slot of every worker not yet handed back that names
    // the object; called by the object's destructor.
    static void forgetNotify(const Object* object);
};

}  // namespace lm
