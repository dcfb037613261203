/*
 * Runs a thread that waits for PostgreSQL notices and reports them through a callback. While not
 * listening, the loop in run sends LISTEN and calls back once; after that it sleeps in poll until
 * the socket, the stop event or a timeout wakes it. The destructor sets a flag and writes to an
 * eventfd, which ends a sleep at once.
 */
#include "platform/cloud/postgres_change_listener.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>

#include <libpq-fe.h>

#include "platform/foundation/log.h"

namespace cloud {

struct PostgresChangeListener::State {
    State(detail::PostgresLogin login, std::string channel, std::function<void()> changed)
        : connection(std::move(login)), channel(std::move(channel)), changed(std::move(changed)),
          wakeFd(eventfd(0, EFD_CLOEXEC))
    {
    }
    ~State() { close(wakeFd); }

    // Waits for input on `socket`, the stop or `seconds`; false when stopping.
    bool wait(int socket, double seconds) const
    {
        // The stop event comes first, so fds[0] is valid with either count. A negative socket
        // leaves a plain sleep that a stop can cut short; a timeout returns true, just as input
        // does.
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {socket, POLLIN, 0}};
        poll(fds, socket >= 0 ? 2 : 1, static_cast<int>(seconds * 1000));
        return !stopping && (fds[0].revents & POLLIN) == 0;
    }
    // Calls `changed`; false when the listener went away meanwhile.
    bool tell() const
    {
        changed();
        return !stopping;
    }
    void run();

    detail::PostgresConnection connection;
    const std::string channel;
    const std::function<void()> changed;
    const int wakeFd;
    std::atomic<bool> stopping{false};
};

void PostgresChangeListener::State::run()
{
    pg_conn* listening = nullptr;  // the connection that listens
    bool wasLost = false;
    while (!stopping) {
        pg_conn* current = nullptr;
        try {
            if (!listening) {
                // LISTEN takes no parameters, so the channel goes into the text and must be a
                // valid unquoted name.
                connection.execute(("LISTEN " + channel).c_str());
                listening = connection.handle();
                // Notices sent before this LISTEN (at the start, or while the
                // connection was lost) are gone: look for changes once.
                if (!tell()) return;
                wasLost = false;
            }
            current = connection.handle();
        } catch (const StoreError& error) {
            // At most one log line per outage, as retries come about every 0.25 seconds.
            if (!wasLost) foundation::logf(foundation::LogLevel::Error, "[PostgresChangeListener] %s", error.what());
            wasLost = true;
            listening = nullptr;
            if (!wait(-1, 0.25)) return;
            continue;
        }
        if (current != listening) {
            // Opened again behind the listener's back: listen on it too.
            listening = nullptr;
            continue;
        }
        if (!wait(PQsocket(current), 5)) return;
        if (!PQconsumeInput(current) || PQstatus(current) != CONNECTION_OK) {
            connection.close();
            listening = nullptr;
            wasLost = true;
            continue;
        }
        bool notified = false;
        // Drains the queue first: three waiting notices make one call of changed.
        while (PGnotify* notice = PQnotifies(current)) {
            notified = true;
            PQfreemem(notice);
        }
        if (notified && !tell()) return;
    }
}

PostgresChangeListener::PostgresChangeListener(detail::PostgresLogin login, std::string channel,
                                               std::function<void()> changed)
    : state_(std::make_shared<State>(std::move(login), std::move(channel), std::move(changed))),
      thread_([state = state_] { state->run(); })
{
}

PostgresChangeListener::~PostgresChangeListener()
{
    // Set before the write, so the woken thread finds it true.
    state_->stopping = true;
    std::uint64_t one = 1;
    if (write(state_->wakeFd, &one, sizeof one) < 0)
        foundation::logf(foundation::LogLevel::Error, "[PostgresChangeListener] cannot wake the listener");
    // A thread cannot join itself, as would happen when changed destroys the listener.
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
}

}  // namespace cloud
