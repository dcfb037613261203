#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "lmcode/source/thread_center.h"

namespace lmtest {

// Jobs that hold every thread of one of the thread center's queues until
// released: the four threads of the job queue (as downloads and a catalogue
// load do) or the short jobs' one thread. What a test does meanwhile finds no
// free thread there. Each job waits at most a minute.
class HeldWorkers {
public:
    enum class Queue { jobs, shortJobs };

    // Posts the jobs and waits (at most a minute) until all of them run.
    explicit HeldWorkers(Queue queue) : count_(queue == Queue::jobs ? 4 : 1)
    {
        for (int i = 0; i < count_; ++i) {
            if (queue == Queue::jobs) {
                lm::ThreadCenter::addItem(new Job(*this), nullptr, "");
            } else {
                lm::ThreadCenter::addShortItem(new Job(*this), nullptr, "");
            }
        }
        std::unique_lock lock(mutex_);
        allRunning_ = changed_.wait_for(lock, std::chrono::minutes(1), [this] { return running_ == count_; });
    }
    // Releases the jobs and waits (at most a minute) until they have ended;
    // the thread center hands them back at a following frame.
    ~HeldWorkers()
    {
        release();
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::minutes(1), [this] { return running_ == 0; });
    }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    bool allRunning() const { return allRunning_; }
    void release()
    {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    class Job final : public lm::ThreadCenter::Worker {
    public:
        explicit Job(HeldWorkers& held) : held_(held) {}
        void workerFunc() override
        {
            std::unique_lock lock(held_.mutex_);
            ++held_.running_;
            held_.changed_.notify_all();
            held_.changed_.wait_for(lock, std::chrono::minutes(1), [this] { return held_.released_; });
            --held_.running_;
            held_.changed_.notify_all();
        }

    private:
        HeldWorkers& held_;
    };

    const int count_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0;
    bool released_ = false;
    bool allRunning_ = false;
};

}  // namespace lmtest
