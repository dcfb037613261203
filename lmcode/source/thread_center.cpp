#include "lmcode/source/thread_center.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <mutex>
#include <vector>

// Asio brackets handlers with memory fences, which ThreadSanitizer does not
// model; its job queue is guarded by a mutex, which it does. (GCC warns of
// the fences; clang has no such warning.)
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wtsan"
#endif
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/log.h"
#include "lmcode/source/message_center.h"

namespace lm {

namespace {

constexpr int kWorkerThreads = 4;
constexpr int kShortJobThreads = 1;

// One job queue and the threads that run it.
struct Lane {
    boost::asio::io_context service;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard{service.get_executor()};
    std::vector<std::thread> threads;
};

struct Pool {
    Lane jobs;
    // Short jobs only, so that they never wait behind long ones.
    Lane shortJobs;
    // Threads still inside a job loop; guarded by exitLock.
    std::mutex exitLock;
    std::condition_variable threadEnded;
    int runningThreads = 0;
    // Guards `finished` only; never taken together with the message lock.
    std::mutex finishedLock;
    std::deque<ThreadCenter::Worker*> finished;
    // Main thread only: workers posted and not yet handed back.
    std::vector<ThreadCenter::Worker*> pending;
};

Pool& pool() {
    static Pool* const instance = new Pool();
    return *instance;
}

// Stops the job loops and, once the running jobs have ended, joins the
// threads and makes the loops ready for the next start; jobs still queued
// then run after that start. The running jobs are waited for however long
// they take (every job's downloads have their own time limits): what they
// read (the delegate, the window, at exit the statics) goes only after them.
void stopWorkers() {
    Pool& workers = pool();
    if (workers.jobs.threads.empty() && workers.shortJobs.threads.empty()) return;
    workers.jobs.service.stop();
    workers.shortJobs.service.stop();
    std::unique_lock lock(workers.exitLock);
    for (int waited = 10; !workers.threadEnded.wait_for(lock, std::chrono::seconds(10), [&] { return workers.runningThreads == 0; });
         waited += 10)
        log("ThreadCenter: a job still runs %d s after the workers were stopped", waited);
    lock.unlock();
    for (Lane* lane : {&workers.jobs, &workers.shortJobs}) {
        for (auto& thread : lane->threads) thread.join();
        lane->threads.clear();
        lane->service.restart();
    }
}

// libcurl initialises itself on the first download (lm::URL), and OpenSSL 3
// needs no locking callbacks, so the threads are all there is to start. The
// workers are stopped at exit before the statics the jobs read are destroyed
// (the handler is registered after them, so it runs first).
void startThreads(Pool& workers, Lane& lane, int count) {
    {
        const std::lock_guard lock(workers.exitLock);
        workers.runningThreads += count;
    }
    for (int i = 0; i < count; ++i) {
        lane.threads.emplace_back([&workers, &lane] {
            lane.service.run();
            {
                const std::lock_guard lock(workers.exitLock);
                --workers.runningThreads;
            }
            workers.threadEnded.notify_all();
        });
    }
    static const bool stopsAtExit = std::atexit(stopWorkers) == 0;
    (void)stopsAtExit;
}

void runJob(Pool& workers, ThreadCenter::Worker* worker, std::uint64_t* lastBroadcastSerial) {
    MessageCenter::resetSerialOfThisThread();
    worker->startTime = getElapsedTime();
    worker->workerFunc();
    const std::uint64_t serial = MessageCenter::lastSerialQueuedByThisThread();
    const std::lock_guard guard(workers.finishedLock);
    *lastBroadcastSerial = serial;
    workers.finished.push_back(worker);
}

// Starts the lane's threads if needed and posts the worker's job.
void post(Lane& lane, int threads, ThreadCenter::Worker* worker, std::uint64_t* lastBroadcastSerial) {
    Pool& workers = pool();
    if (lane.threads.empty()) {
        startThreads(workers, lane, threads);
    }
    workers.pending.push_back(worker);
    boost::asio::post(lane.service,
                      [&workers, worker, lastBroadcastSerial] { runJob(workers, worker, lastBroadcastSerial); });
}

}  // namespace

void ThreadCenter::Worker::setupWorker(Object* notifyObject, const std::string& messageName, const Dictionary& items) {
    notify.store(notifyObject);
    message = messageName;
    dictionary.append(items);
}

void ThreadCenter::addItem(Worker* worker, Object* notify, const std::string& message, const Dictionary& dictionary) {
    worker->setupWorker(notify, message, dictionary);
    post(pool().jobs, kWorkerThreads, worker, &worker->lastBroadcastSerial_);
}

void ThreadCenter::addShortItem(Worker* worker, Object* notify, const std::string& message) {
    worker->setupWorker(notify, message, Dictionary());
    post(pool().shortJobs, kShortJobThreads, worker, &worker->lastBroadcastSerial_);
}

void ThreadCenter::stop() { stopWorkers(); }

void ThreadCenter::update() {
    Pool& workers = pool();
    const std::uint64_t delivered = MessageCenter::deliveredSerial();
    const std::lock_guard guard(workers.finishedLock);
    while (!workers.finished.empty()) {
        Worker* worker = workers.finished.front();
        if (worker->lastBroadcastSerial_ > delivered) {
            // Its last messages are still queued: it waits for the next frame,
            // and so do the workers that finished after it.
            break;
        }
        const float now = getElapsedTime();
        std::erase(workers.pending, worker);
        if (Object* receiver = worker->notify.load()) {
            Dictionary completion;
            completion.set("worker", static_cast<void*>(worker));
            completion.set("elapsed", now - worker->startTime);
            completion.append(worker->dictionary);
            receiver->messageHandler(worker->message, completion, nullptr);
        } else {
            worker->completionUndelivered();
        }
        if (worker->autoDelete) {
            delete worker;
        }
        workers.finished.pop_front();
    }
}

int ThreadCenter::getNumThreads() { return static_cast<int>(pool().jobs.threads.size()); }

void ThreadCenter::forgetNotify(const Object* object) {
    for (Worker* worker : pool().pending) {
        Object* expected = const_cast<Object*>(object);
        worker->notify.compare_exchange_strong(expected, nullptr);
    }
}

}  // namespace lm
