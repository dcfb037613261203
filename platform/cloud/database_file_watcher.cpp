#include "platform/cloud/database_file_watcher.h"

#include <chrono>

#include "platform/cloud/sqlite_statement.h"
#include "platform/foundation/log.h"

namespace cloud {

DatabaseFileWatcher::DatabaseFileWatcher(std::string path, std::function<void()> changed, double intervalSeconds)
    : state_(std::make_shared<State>())
{
    state_->path = std::move(path);
    state_->changed = std::move(changed);
    state_->interval = intervalSeconds;
    thread_ = std::thread([state = state_] { run(state); });
}

DatabaseFileWatcher::~DatabaseFileWatcher()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    // The last owner of the device may let go inside the watcher's own call:
    // the thread then ends by itself, holding its state.
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
}

// SQLite's data version of a connection changes whenever another connection
// commits to the file.
void DatabaseFileWatcher::run(const std::shared_ptr<State>& state)
{
    try {
        detail::SqliteConnection connection(state->path);
        auto version = [&] {
            detail::SqliteStatement query(connection, "PRAGMA data_version");
            query.step();
            return query.integer(0);
        };
        std::int64_t seen = version();
        std::unique_lock lock(state->mutex);
        while (!state->wake.wait_for(lock, std::chrono::duration<double>(state->interval),
                                     [&] { return state->stopping; })) {
            lock.unlock();
            std::int64_t now = version();
            if (now != seen) {
                seen = now;
                state->changed();
            }
            lock.lock();
        }
    } catch (const detail::SqliteError& error) {
        foundation::logf(foundation::LogLevel::Error, "[DatabaseFileWatcher run] %s", error.what());
    }
}

}  // namespace cloud
