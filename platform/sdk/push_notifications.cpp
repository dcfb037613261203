/*
 * Registers the installation for pushes and carries each accepted payload from a local socket to
 * the application. updateRegistration does nothing until takeOff has been called and user pushes
 * are enabled; then it listens, obtains the token and writes the registration file. A request on
 * the socket goes through handleRequest, which checks it, to deliverRemoteNotification, whose
 * completion sends the reply. The socket's handler looks up the shared instance for each request,
 * so that instance is the one that must hold the token and delegate.
 */
#include "platform/sdk/push_notifications.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/application_state.h"
#include "platform/foundation/atomic_write.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/random.h"
#include "platform/foundation/standard_directories.h"
#include "platform/ui/application.h"
#include "platform/ui/application_delegate.h"

namespace sdk {
namespace {

// Keeping the pointer in a function-local static lets resetShared destroy the service and shared()
// build a fresh one later.
std::unique_ptr<PushNotificationService>& sharedService()
{
    static std::unique_ptr<PushNotificationService> service;
    return service;
}

std::string runtimeFile(const char* name)
{
    return foundation::standardDirectoryPath(foundation::StandardDirectory::Runtime) + "/" + name;
}

// The installation's token: kept in the application-support directory so
// that it stays the same from launch to launch.
foundation::Data installationToken()
{
    const std::string directory = foundation::standardDirectoryPath(foundation::StandardDirectory::ApplicationSupport);
    const std::string file = directory + "/push-device-token";
    // Only a file of exactly 32 bytes is taken as a stored token; a missing one or one of another
    // length leads to a new token, written over it.
    if (auto stored = foundation::readFile(file); stored && stored->size() == 32)
        return foundation::Data(stored->begin(), stored->end());
    foundation::Data token(32);
    for (auto& byte : token) byte = static_cast<std::uint8_t>(foundation::RandomSource::shared().uniform(256));
    foundation::createDirectory(directory);
    foundation::writeFileAtomically(file, token, nullptr, 0600);
    return token;
}

}  // namespace

const char* fetchResultName(FetchResult result)
{
    switch (result) {
    case FetchResult::NewData: return "newData";
    case FetchResult::NoData: return "noData";
    case FetchResult::Failed: return "failed";
    }
    return "failed";
}

// Two lower-case digits per byte, zero-padded: bytes 10 and 255 give "0aff", and a 32-byte token
// gives 64 digits. handleRequest compares against this exact text, so its case and padding matter.
std::string hexToken(const foundation::Data& token)
{
    std::string text;
    char digits[3];
    for (auto byte : token) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

PushNotificationService& PushNotificationService::shared()
{
    auto& service = sharedService();
    if (!service) service = std::make_unique<PushNotificationService>();
    return *service;
}

void PushNotificationService::resetShared() { sharedService().reset(); }

std::string PushNotificationService::socketPath() { return runtimeFile(kSocketName); }

std::string PushNotificationService::registrationFilePath() { return runtimeFile(kRegistrationFileName); }

void PushNotificationService::takeOff() { tookOff_ = true; }

void PushNotificationService::addTag(const std::string& tag)
{
    if (std::find(tags_.begin(), tags_.end(), tag) == tags_.end()) tags_.push_back(tag);
}

void PushNotificationService::updateRegistration()
{
    if (!tookOff_ || !userPushEnabled_) return;
    foundation::Error error;
    // An open server is kept across calls, so calling again after addTag only rewrites the file
    // with the new tags and reports once more.
    if (!server_) {
        server_ = net::LocalRequestServer::listen(
            socketPath(),
            [](const foundation::Value& request, net::LocalRequestServer::Reply reply) {
                PushNotificationService::shared().handleRequest(request, std::move(reply));
            },
            &error);
        if (server_) ::chmod(socketPath().c_str(), 0600);
    }
    // The token is made only once the socket listens, and then kept; after a failed listen on the
    // first call it stays empty.
    if (server_ && token_.empty()) token_ = installationToken();
    foundation::Array tags(tags_.begin(), tags_.end());
    const foundation::Value registration = foundation::Value::dictionary(
        {{"token", hexToken(token_)}, {"socket", socketPath()}, {"tags", tags}, {"pid", static_cast<long long>(::getpid())}});
    // Without its file the socket could not be found, so a failed write closes it again. The next
    // call then starts over with listening.
    if (server_ && !foundation::writeFileAtomically(registrationFilePath(), foundation::writeJson(registration, true),
                                                    &error, 0600))
        server_.reset();
    const bool registered = server_ != nullptr;
    // The queued block works on copies and does not capture this, so it can still run after
    // resetShared has destroyed the service.
    const foundation::Data token = token_;
    foundation::MainQueue::async([registered, token, error] {
        auto delegate = ui::Application::shared().delegate();
        if (!delegate) return;
        if (registered)
            delegate->didRegisterForRemoteNotificationsWithDeviceToken(token);
        else
            delegate->didFailToRegisterForRemoteNotificationsWithError(error);
    });
}

void PushNotificationService::deliverRemoteNotification(const foundation::Dictionary& payload, bool opened,
                                                        FetchCompletion completion)
{
    auto& lifecycle = foundation::ApplicationLifecycle::shared();
    // The move comes before the state is read, so an opened notification goes to the background
    // slot.
    if (opened) lifecycle.moveTo(foundation::ApplicationState::Inactive);
    // Read before the application delegate runs, so that a state change made there does not alter
    // which slot is chosen.
    const bool active = lifecycle.state() == foundation::ApplicationState::Active;
    if (auto application = ui::Application::shared().delegate()) application->didReceiveRemoteNotification(payload);
    auto delegate = delegate_.lock();
    const auto& callback = !delegate ? nullptr
                           : active  ? &delegate->receivedForegroundNotification
                                     : &delegate->receivedBackgroundNotification;
    // Copies of the completion share this flag, so the first result is passed on and later calls
    // are ignored, even if the SDK's delegate keeps the completion and answers after this method
    // has returned.
    auto answered = std::make_shared<bool>(false);
    auto once = [answered, completion](FetchResult result) {
        if (*answered) return;
        *answered = true;
        if (completion) completion(result);
    };
    if (callback && *callback)
        (*callback)(payload, once);
    else
        once(FetchResult::NoData);
    // Follows the return of both delegates; it does not wait for the fetch completion.
    if (opened) lifecycle.moveTo(foundation::ApplicationState::Active);
}

void PushNotificationService::handleRequest(const foundation::Value& request, net::LocalRequestServer::Reply reply)
{
    // Holds reply by reference and so must not outlive this call, unlike the delivery completion
    // below, which copies it because it may run later.
    auto refuse = [&reply](const std::string& why) {
        reply(foundation::Value::dictionary({{"delivered", false}, {"error", why}}));
    };
    if (!request.isDictionary()) return refuse("the request is not an object");
    const auto& fields = request.asDictionary();
    auto token = fields.find("token");
    if (token != fields.end() && (!token->second.isString() || token->second.asString() != hexToken(token_)))
        return refuse("unknown device token");
    auto payload = fields.find("payload");
    if (payload == fields.end() || !payload->second.isDictionary()) return refuse("the payload is not an object");
    auto opened = fields.find("opened");
    // Only a boolean true counts as opened; a missing field, the number 1 or the text "true" gives
    // false.
    const bool wasOpened = opened != fields.end() && opened->second.isBool() && opened->second.asBool();
    if (debugLogging_) foundation::log("push: " + foundation::writeJson(payload->second));
    deliverRemoteNotification(payload->second.asDictionary(), wasOpened, [reply](FetchResult result) {
        reply(foundation::Value::dictionary({{"delivered", true}, {"fetchResult", fetchResultName(result)}}));
    });
}

}  // namespace sdk
