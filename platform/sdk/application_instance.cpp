/*
 * Keeps one instance of the application per runtime directory and passes requests between
 * processes over a local socket. becomeFirstInstance() settles who holds the lock; the holder
 * serves requests through listen(), whose handler runs deliver() and answers whether the request
 * was handled, while other processes use send(). Taking up an activity goes the other way as well:
 * deliver() sends "activityContinued" to the publisher's address, where the same function receives
 * it.
 */
#include "platform/sdk/application_instance.h"

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/foundation/file_error.h"
#include "platform/foundation/log.h"
#include "platform/foundation/standard_directories.h"
#include "platform/ui/application.h"
#include "platform/ui/application_delegate.h"
#include "platform/ui/user_activity.h"

namespace sdk {
namespace {

std::string runtimeDirectory() { return foundation::standardDirectoryPath(foundation::StandardDirectory::Runtime); }

// Null when the request is not a dictionary or lacks the name. Otherwise the pointer leads into
// the request and must not outlive it.
const foundation::Value* member(const foundation::Value& request, const char* name)
{
    if (!request.isDictionary()) return nullptr;
    auto it = request.asDictionary().find(name);
    return it == request.asDictionary().end() ? nullptr : &it->second;
}

// Tells the instance that published an activity that it was taken up; off
// the main thread, since the publisher may be this very process.
void tellPublisher(const std::string& publisher, const std::string& identifier)
{
    // The strings are captured by copy because the detached thread outlives this call. The reply
    // is dropped, so a publisher that has gone away goes unreported.
    std::thread([publisher, identifier] {
        ApplicationInstance::send(publisher, foundation::Value::dictionary({{"activityContinued", identifier}}), 2,
                                  nullptr);
    }).detach();
}

}  // namespace

std::string ApplicationInstance::socketPath() { return runtimeDirectory() + "/" + kSocketName; }

bool ApplicationInstance::becomeFirstInstance(foundation::Error* error)
{
    if (!net::LocalRequestServer::preparePrivateDirectory(runtimeDirectory(), error)) return false;
    const std::string path = runtimeDirectory() + "/" + kLockFileName;
    // O_CLOEXEC keeps programs started from this process from inheriting the descriptor, which
    // would hold the lock after this process has ended.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = foundation::fileError(errno, foundation::FileAccess::Write, path);
        return false;
    }
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting. This path leaves *error
    // untouched, unlike a failed open.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor stays open: the lock ends with the process.
    return true;
}

std::unique_ptr<net::LocalRequestServer> ApplicationInstance::listen(foundation::Error* error)
{
    ui::UserActivity::setPublisherAddress(socketPath());
    auto server = net::LocalRequestServer::listen(
        socketPath(),
        [](const foundation::Value& request, net::LocalRequestServer::Reply reply) {
            const bool handled = deliver(request);
            reply(foundation::Value::dictionary({{"ok", handled}}));
        },
        error);
    if (server) ::chmod(socketPath().c_str(), 0600);
    return server;
}

std::optional<foundation::Value> ApplicationInstance::send(const std::string& path, const foundation::Value& request,
                                                           double timeout, foundation::Error* error)
{
    // The steady clock keeps changes of the system time from moving the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    while (true) {
        if (auto reply = net::sendLocalRequest(path, request, timeout, error)) return reply;
        // Checked only after a failed attempt, so even a timeout of 0 gets one try.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool ApplicationInstance::deliver(const foundation::Value& request)
{
    auto delegate = ui::Application::shared().delegate();
    // The first key with a value of the right type decides: a request with both openURL and
    // continueActivity only opens the URL, while {"openURL": 5} alone matches nothing and yields
    // false. A URL counts as handled even without a delegate.
    if (const auto* url = member(request, "openURL"); url && url->isString()) {
        if (delegate) delegate->openURL(url->asString(), "ovl");
        return true;
    }
    if (const auto* published = member(request, "continueActivity"); published && published->isDictionary()) {
        auto activity = ui::UserActivity::fromPublishedDictionary(published->asDictionary());
        // An activity that cannot be rebuilt is refused before the delegate or the publisher hears
        // of it.
        if (!activity) return false;
        if (delegate && delegate->willContinueUserActivityWithType(activity->activityType()))
            delegate->continueUserActivity(activity, [](const std::vector<std::shared_ptr<void>>&) {});
        if (const auto* publisher = member(*published, "publisher"); publisher && publisher->isString())
            tellPublisher(publisher->asString(), activity->identifier());
        return true;
    }
    if (const auto* identifier = member(request, "activityContinued"); identifier && identifier->isString()) {
        ui::UserActivity::notifyContinued(identifier->asString());
        return true;
    }
    // Only the type matters here, so {"activate": false} is accepted too.
    if (const auto* activate = member(request, "activate"); activate && activate->isBool()) return true;
    return false;
}

}  // namespace sdk
