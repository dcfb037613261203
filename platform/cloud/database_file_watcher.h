#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/cloud/account_store.h"

namespace cloud {

// Watches a database file for commits made through other connections, also
// of other processes, and calls `changed` (on its own thread) after each.
class DatabaseFileWatcher : public ChangeWatcher {
public:
    DatabaseFileWatcher(std::string path, std::function<void()> changed, double intervalSeconds = 0.2);
    ~DatabaseFileWatcher() override;
    DatabaseFileWatcher(const DatabaseFileWatcher&) = delete;
    DatabaseFileWatcher& operator=(const DatabaseFileWatcher&) = delete;

private:
    void run();

    std::string path_;
    std::function<void()> changed_;
    double interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace cloud
