#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/cloud/account_store.h"
#include "platform/cloud/postgres_connection.h"

namespace cloud {

// Listens on one notification channel on a connection of its own and calls
// `changed` (on its own thread) after each notice. `changed` is also called
// once whenever listening begins (at the start, and after a lost connection
// is opened again, a few times a second), since notices sent before it are
// gone.
class PostgresChangeListener : public ChangeWatcher {
public:
    PostgresChangeListener(detail::PostgresLogin login, std::string channel, std::function<void()> changed);
    ~PostgresChangeListener() override;
    PostgresChangeListener(const PostgresChangeListener&) = delete;
    PostgresChangeListener& operator=(const PostgresChangeListener&) = delete;

private:
    struct State;
    // The thread shares the state: the listener may be destroyed from inside
    // its own `changed` call, and the thread then ends on its own.
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace cloud
