/*
 * Watches whether a host answers by running a probe again and again on a thread of its own.
 * startNotifier starts that thread, probeLoop compares each result with the one before, and a
 * change goes through the hand-back, where the status is set, the handler runs and the
 * notification is posted. mutex_ guards stopRequested_, through which stopNotifier ends the wait
 * between two probes. forHost and forURL supply canConnect as the probe.
 */
#include "platform/net/reachability.h"

#include "platform/foundation/url.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/object_class.h"

namespace net {

// Tries the addresses of the host in turn until one opens. The time-out applies to each connection
// attempt, not to the name lookup or the sum: with 2 seconds and three silent addresses the loop
// can take about 6.
bool canConnect(const std::string& host, int port, double timeoutSeconds)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);
    for (addrinfo* address = found; address; address = address->ai_next) {
        const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                address->ai_protocol);
        if (fd < 0) continue;
        bool open = ::connect(fd, address->ai_addr, address->ai_addrlen) == 0;
        if (!open && errno == EINPROGRESS) {
            pollfd waiting{fd, POLLOUT, 0};
            if (::poll(&waiting, 1, static_cast<int>(timeoutSeconds * 1000)) == 1) {
                int error = 0;
                socklen_t length = sizeof error;
                // POLLOUT only tells that the attempt has ended; SO_ERROR tells how, with 0 for an
                // open connection and, for example, ECONNREFUSED for a refused one.
                open = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            }
        }
        ::close(fd);
        if (open) return true;
    }
    return false;
}

const foundation::ClassInfo& Reachability::staticClassInfo()
{
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<Reachability>("Reachability", foundation::Object::staticClassInfo()).build();
    return info;
}

std::shared_ptr<Reachability> Reachability::forHost(std::string host, int port, double connectTimeoutSeconds)
{
    return withProbe([host = std::move(host), port, connectTimeoutSeconds] {
        return canConnect(host, port, connectTimeoutSeconds);
    });
}

std::shared_ptr<Reachability> Reachability::forURL(const std::string& address)
{
    const auto url = foundation::Url::parse(address);
    const std::string host = url ? url->host() : "";
    const int port = url && url->port() ? *url->port() : (url && url->scheme() == "http" ? 80 : 443);
    return forHost(host, port);
}

std::shared_ptr<Reachability> Reachability::withProbe(Probe probe, HandBack handBack)
{
    return std::make_shared<Reachability>(std::move(probe), std::move(handBack));
}

Reachability::Reachability(Probe probe, HandBack handBack) : probe_(std::move(probe)), handBack_(std::move(handBack))
{
    if (!handBack_) handBack_ = [](std::function<void()> block) { foundation::MainQueue::async(std::move(block)); };
}

Reachability::~Reachability() { stopNotifier(); }

void Reachability::startNotifier(double intervalSeconds, ChangeHandler onChange)
{
    // Joins an earlier probe thread first: assigning to a std::thread that is still joinable would
    // end the program.
    stopNotifier();
    onChange_ = std::move(onChange);
    {
        std::lock_guard lock(mutex_);
        // stopNotifier left this true, and the new loop would return after its first probe.
        stopRequested_ = false;
    }
    // Needs an object owned by a shared_ptr, as withProbe makes it.
    std::weak_ptr<Reachability> weakSelf = std::static_pointer_cast<Reachability>(shared_from_this());
    thread_ = std::thread([this, intervalSeconds, weakSelf] { probeLoop(intervalSeconds, weakSelf); });
}

void Reachability::stopNotifier()
{
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    // Waits for a probe that is under way, so stopping can take as long as that probe does.
    if (thread_.joinable()) thread_.join();
}

void Reachability::probeLoop(double intervalSeconds, std::weak_ptr<Reachability> weakSelf)
{
    // No probe yields Unknown, so the first result differs from it and is handed back. Results of
    // true, true, false give two changes.
    Status lastProbed = Status::Unknown;
    for (;;) {
        const Status probed = probe_() ? Status::Reachable : Status::NotReachable;
        if (probed != lastProbed) {
            lastProbed = probed;
            // The block may run after the object is gone, so it holds a weak pointer and then does
            // nothing.
            handBack_([weakSelf, probed] {
                auto self = weakSelf.lock();
                if (!self) return;
                self->status_ = probed;
                if (self->onChange_) self->onChange_(*self);
                foundation::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, self);
            });
        }
        std::unique_lock lock(mutex_);
        // True once a stop is requested, false when the interval has passed. The flag is also
        // checked before waiting, so a stop made during the probe is not missed.
        if (wake_.wait_for(lock, std::chrono::duration<double>(intervalSeconds), [this] { return stopRequested_; }))
            return;
    }
}

std::optional<std::string> reachabilityStatusString(Reachability::Status status)
{
    switch (status) {
    case Reachability::Status::NotReachable: return "Not Reachable";
    case Reachability::Status::Reachable: return "Reachable Via WiFi";
    case Reachability::Status::Unknown: break;
    }
    return std::nullopt;
}

}  // namespace net
