#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/cloud/account_store.h"

namespace cloud {

// Watches a database file for commits made through other connections, also
// of other processes, and calls `changed` (on its own thread) after each.
// The owner may destroy the watcher from inside `changed`: the watching
// thread keeps what it needs in a state of its own and ends on its next wake.
class DatabaseFileWatcher : public ChangeWatcher {
public:
    DatabaseFileWatcher(std::string path, std::function<void()> changed, double intervalSeconds = 0.2);
    ~DatabaseFileWatcher() override;
    DatabaseFileWatcher(const DatabaseFileWatcher&) = delete;
    DatabaseFileWatcher& operator=(const DatabaseFileWatcher&) = delete;

private:
    struct State {
        std::string path;
        std::function<void()> changed;
        double interval;
        std::mutex mutex;
        std::condition_variable wake;
        bool stopping = false;
    };

    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace cloud
