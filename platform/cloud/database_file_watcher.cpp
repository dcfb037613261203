#include "platform/cloud/database_file_watcher.h"

#include <chrono>

#include "platform/cloud/sqlite_statement.h"
#include "platform/foundation/log.h"

namespace cloud {

DatabaseFileWatcher::DatabaseFileWatcher(std::string path, std::function<void()> changed, double intervalSeconds)
    : path_(std::move(path)), changed_(std::move(changed)), interval_(intervalSeconds), thread_([this] { run(); })
{
}

DatabaseFileWatcher::~DatabaseFileWatcher()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The last owner of the device may let go inside the watcher's own call.
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
}

// SQLite's data version of a connection changes whenever another connection
// commits to the file.
void DatabaseFileWatcher::run()
{
    try {
        detail::SqliteConnection connection(path_);
        auto version = [&] {
            detail::SqliteStatement query(connection, "PRAGMA data_version");
            query.step();
            return query.integer(0);
        };
        std::int64_t seen = version();
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::duration<double>(interval_), [this] { return stopping_; })) {
            lock.unlock();
            std::int64_t now = version();
            if (now != seen) {
                seen = now;
                changed_();
            }
            lock.lock();
        }
    } catch (const detail::SqliteError& error) {
        foundation::logf(foundation::LogLevel::Error, "[DatabaseFileWatcher run] %s", error.what());
    }
}

}  // namespace cloud
