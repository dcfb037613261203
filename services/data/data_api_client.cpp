/*
 * Runs HTTP requests on two sessions that are created on first use, and routes the session
 * callbacks back into one client object. A JSON fetch is listed as a task, sent, and ends in
 * jsonTaskEnded, which answers its own completion; downloads answer the delegate instead, with the
 * task identifier and the original URL. The task list, token map and handler map carry no lock, so
 * they rely on callers and callbacks sharing one thread; the mutex guards the shared instance
 * alone.
 */
#include "services/data/data_api_client.h"

#include <algorithm>
#include <mutex>

#include "services/data/data_settings.h"
#include "services/data/feed_dictionary.h"
#include "services/data/feed_settings_utility.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/object_class.h"
#include "platform/foundation/standard_directories.h"
#include "platform/foundation/url.h"
#include "platform/net/http_status_text.h"

namespace ovl {

using foundation::Error;
using foundation::Value;

namespace {

constexpr const char* kJSONErrorDomain = "NSCocoaErrorDomain";
constexpr std::int64_t kJSONReadingError = 3840;

std::shared_ptr<OVLDataAPIClient>& sharedSlot()
{
    static std::shared_ptr<OVLDataAPIClient> client;
    return client;
}

std::mutex& sharedMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The pointer borrows from the string. A temporary passed here lives until the end of the full
// logging call, so the result must not be stored.
const char* text(const std::string& s) { return s.c_str(); }

}  // namespace

const foundation::ClassInfo& OVLDataAPIClient::staticClassInfo()
{
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<OVLDataAPIClient>("OVLDataAPIClient", foundation::Object::staticClassInfo())
            .readonly("activeTasks", &OVLDataAPIClient::activeTasks)
            .build();
    return info;
}

std::shared_ptr<OVLDataAPIClient> OVLDataAPIClient::sharedAPIClient()
{
    std::lock_guard lock(sharedMutex());
    auto& client = sharedSlot();
    // A client is made on the first call and again on the first call after a reset, so callers
    // should fetch it anew and not keep it across resets.
    if (!client) client = std::make_shared<OVLDataAPIClient>();
    return client;
}

void OVLDataAPIClient::resetSharedAPIClient()
{
    // Declared before the lock so that it is destroyed after the mutex is released: the old
    // client's destructor then runs outside the lock and cannot deadlock by asking for the shared
    // client.
    std::shared_ptr<OVLDataAPIClient> dropped;
    std::lock_guard lock(sharedMutex());
    dropped.swap(sharedSlot());
}

std::string OVLDataAPIClient::errorDomain() { return OVLDataSettings::shared().bundleIdentifier + ".OVLDataAPIClient"; }

std::string OVLDataAPIClient::backgroundSessionIdentifier()
{
    return OVLDataSettings::shared().bundleIdentifier + ".BackgroundSession";
}

bool OVLDataAPIClient::validateResponse(const std::optional<net::URLResponse>& response, std::optional<Error>* error)
{
    // A missing response passes because there is no status to judge; the transport error then
    // tells what happened. 204 passes, 304 and 404 do not. When this returns false and the caller
    // gave an error slot, that slot is filled, which callers rely on when they dereference it.
    if (!response || (response->statusCode >= 200 && response->statusCode <= 299)) return true;
    if (error) {
        *error = Error::withDescription(errorDomain(), kInvalidHTTPStatusCodeError,
                                        "Invalid HTTP Status Code: " + std::to_string(response->statusCode) + " - " +
                                            net::localizedStringForStatusCode(response->statusCode));
    }
    return false;
}

net::URLSessionDelegate OVLDataAPIClient::sessionDelegate()
{
    // The client owns its sessions and the sessions are given these callbacks, so a strong capture
    // would keep the client alive through itself. shared_from_this() also means that no session
    // can be created from the constructor.
    std::weak_ptr<OVLDataAPIClient> weak = std::static_pointer_cast<OVLDataAPIClient>(shared_from_this());
    net::URLSessionDelegate delegate;
    delegate.didReceiveChallenge = [weak](net::URLSession&, net::URLSessionTask&, const net::AuthChallenge& challenge,
                                          net::AuthChallengeReply reply) {
        // A challenge is answered even when the client is gone, so the task is not left waiting
        // for a reply.
        if (auto self = weak.lock()) self->didReceiveChallenge(challenge, reply);
        else reply(net::AuthChallengeDisposition::PerformDefaultHandling, std::nullopt);
    };
    delegate.didWriteData = [weak](net::URLSession&, net::URLSessionTask& task, std::int64_t, std::int64_t total,
                                   std::int64_t expected) {
        auto self = weak.lock();
        if (!self) return;
        // The local shared_ptr keeps the listener alive for the length of the call. The unnamed
        // argument, the size of this one write, is dropped; the running total is what gets passed
        // on.
        if (auto listener = self->delegate())
            listener->dataAPIClientDownloadWithIDDidUpdateTotalBytesWritten(*self, task.taskIdentifier(), total, expected);
    };
    delegate.didFinishDownloading = [weak](net::URLSession&, net::URLSessionTask& task, const std::filesystem::path& location) {
        if (auto self = weak.lock()) self->didFinishDownloading(task, location);
    };
    delegate.didComplete = [weak](net::URLSession& session, net::URLSessionTask& task,
                                  const std::optional<Error>& error) {
        if (auto self = weak.lock()) self->didComplete(session, task, error);
    };
    delegate.didFinishEventsForBackgroundSession = [weak](net::URLSession& session) {
        auto self = weak.lock();
        if (!self) return;
        const std::string& identifier = session.configuration().identifier;
        foundation::logf("Background URL session %s finished events.", text(identifier));
        // Completion handlers are filed by session identifier, so a session without one has
        // nothing to look up.
        if (!identifier.empty()) self->callCompletionHandlerForSession(identifier);
    };
    return delegate;
}

const std::shared_ptr<net::URLSession>& OVLDataAPIClient::foregroundURLSession()
{
    if (!foregroundSession_) {
        auto configuration = net::URLSessionConfiguration::defaultConfiguration();
        configuration.sharedContainerIdentifier = OVLDataSettings::shared().applicationGroupIdentifier;
        // Next to the group container, so that finished files move by renaming.
        configuration.downloadDirectory =
            std::filesystem::path(foundation::standardDirectoryPath(foundation::StandardDirectory::Caches)) / "Downloads";
        // An existing directory is fine here; a directory that cannot be made throws, and then no
        // session is stored and the next call tries again.
        std::filesystem::create_directories(configuration.downloadDirectory);
        foregroundSession_ = net::URLSession::create(configuration, sessionDelegate());
    }
    return foregroundSession_;
}

const std::shared_ptr<net::URLSession>& OVLDataAPIClient::backgroundURLSession()
{
    if (!backgroundSession_) {
        // This same identifier comes back in didFinishEventsForBackgroundSession, where it is the
        // key to the waiting completion handler.
        auto configuration = net::URLSessionConfiguration::backgroundConfiguration(backgroundSessionIdentifier());
        configuration.sharedContainerIdentifier = OVLDataSettings::shared().applicationGroupIdentifier;
        configuration.downloadDirectory =
            std::filesystem::path(foundation::standardDirectoryPath(foundation::StandardDirectory::Caches)) /
            "BackgroundDownloads";
        std::filesystem::create_directories(configuration.downloadDirectory);
        backgroundSession_ = net::URLSession::create(configuration, sessionDelegate());
    }
    return backgroundSession_;
}

OVLDataAPIClient::TaskToken OVLDataAPIClient::addTask(const std::string& taskDescription)
{
    // Tokens count up from 1 and are not reused, so a late removeTask cannot hit a newer task.
    const TaskToken token = nextToken_++;
    taskEntries_.emplace_back(token, taskDescription);
    // The list is copied, extended and handed to setProperty as a whole, so observers get a
    // complete new value and not a change made in place.
    std::vector<std::string> tasks = activeTasks_.value_or(std::vector<std::string>{});
    tasks.push_back(taskDescription);
    setProperty("activeTasks", activeTasks_, std::optional<std::vector<std::string>>(std::move(tasks)));
    return token;
}

void OVLDataAPIClient::removeTask(TaskToken token)
{
    // The search goes by token because descriptions may repeat. With (1, "A"), (2, "B"), (3, "A"),
    // removing 3 leaves "A", "B"; a search for "A" would have taken the first entry. An unknown or
    // already removed token changes nothing and notifies nobody.
    auto found = std::ranges::find(taskEntries_, token, &std::pair<TaskToken, std::string>::first);
    if (found == taskEntries_.end()) return;
    taskEntries_.erase(found);
    std::vector<std::string> tasks;
    for (const auto& [entryToken, description] : taskEntries_) tasks.push_back(description);
    // After the last removal the property holds an empty list, not the unset state it had before
    // the first task.
    setProperty("activeTasks", activeTasks_, std::optional<std::vector<std::string>>(std::move(tasks)));
}

void OVLDataAPIClient::fetchJSONObjectFromURL(const std::string& url, const std::string& taskDescription,
                                              JSONCompletion completion)
{
    net::URLRequest request(url);
    request.setValue("application/JSON", "Accept");
    // Listed before the request is sent, so the entry is there by the time the callback removes it
    // by token.
    const TaskToken token = addTask(taskDescription);
    std::weak_ptr<OVLDataAPIClient> weak = std::static_pointer_cast<OVLDataAPIClient>(shared_from_this());
    auto task = foregroundURLSession()->dataTask(
        request, [weak, token, completion](const std::vector<std::uint8_t>& body,
                                           const std::optional<net::URLResponse>& response,
                                           const std::optional<Error>& error) {
            // With the client gone there is no list to update, but the caller's completion still
            // runs, with an empty value in place of the body.
            if (auto self = weak.lock()) self->jsonTaskEnded(token, body, response, error, completion);
            else if (completion) completion(Value(), error);
        });
    task->setTaskDescription(taskDescription);
    task->resume();
}

void OVLDataAPIClient::jsonTaskEnded(TaskToken token, const std::vector<std::uint8_t>& body,
                                     const std::optional<net::URLResponse>& response,
                                     const std::optional<Error>& error, const JSONCompletion& completion)
{
    // Removed before the completion runs, so a completion that reads activeTasks or starts another
    // fetch no longer sees this one.
    removeTask(token);
    auto finish = [&completion](const Value& json, const std::optional<Error>& outcome) {
        if (completion) completion(json, outcome);
    };
    std::optional<Error> responseError;
    const bool accepted = validateResponse(response, &responseError);
    // The outcomes exclude one another: 200 with a body is parsed, 404 gives the status error even
    // with a body or a transport error beside it, a transport error with an acceptable or missing
    // response is passed on as it came, and 200 without a body gives the empty-body error.
    if (accepted && !error && !body.empty()) {
        auto parsed = foundation::parseJson(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
        // Valid JSON is not enough: a bare 42 or "text" parses but is refused, because callers are
        // promised a dictionary or an array.
        if (parsed && (parsed.value->isDictionary() || parsed.value->isArray())) {
            finish(*parsed.value, std::nullopt);
            return;
        }
        const Error jsonError = Error::withDescription(
            kJSONErrorDomain, kJSONReadingError,
            parsed ? "JSON text did not start with array or object" : "The data couldn’t be read: " + parsed.error);
        finish(Value(), jsonError);
        foundation::logf("JSON Error: %s", text(jsonError.description()));
    } else if (!accepted) {
        finish(Value(), responseError);
        foundation::logf("Response Error: %s", text(responseError->description()));
    } else if (error) {
        finish(Value(), error);
        foundation::logf("Data GET Error: %s", text(error->description()));
    } else {
        // An acceptable status with no body: nothing to parse, and the caller
        // still hears exactly once.
        const Error empty = Error::withDescription(errorDomain(), kEmptyResponseBodyError, "Empty Response Body");
        finish(Value(), empty);
        foundation::logf("Response Error: %s", text(empty.description()));
    }
}

std::uint64_t OVLDataAPIClient::downloadFileFromURL(const std::string& url, const std::string& taskDescription)
{
    auto task = foregroundURLSession()->downloadTask(net::URLRequest(url));
    task->setTaskDescription(taskDescription);
    // The token is kept under the task identifier so that didComplete can take the entry off the
    // list. This is done before resume(), while the task has not yet started.
    foregroundDownloadTokens_[task->taskIdentifier()] = addTask(taskDescription);
    task->resume();
    return task->taskIdentifier();
}

void OVLDataAPIClient::backgroundDownloadFileFromURL(const std::string& url)
{
    // No token is stored and no identifier returned, so the caller has to recognise the outcome by
    // the original URL in the delegate calls.
    backgroundURLSession()->downloadTask(net::URLRequest(url))->resume();
}

void OVLDataAPIClient::didFinishDownloading(net::URLSessionTask& task, const std::filesystem::path& location)
{
    foundation::logf("downloadTask:%s didFinishDownloadingToURL:%s", text(task.taskDescription()), text(location.string()));
    auto listener = delegate();
    std::optional<Error> error;
    // A server's error page also arrives as a finished file, so the status decides between the two
    // delegate calls. The file is passed on before this method returns, while it still exists.
    if (validateResponse(task.response(), &error)) {
        if (listener)
            listener->dataAPIClientDownloadWithIDDidFinishWithFileAtURL(*this, task.taskIdentifier(), location,
                                                                        task.originalRequest().url);
    } else {
        foundation::logf("-[OVLDataAPIClient URLSession:downloadTask:didFinishDownloadingToURL:] Error: %s",
                         text(error->description()));
        if (listener)
            listener->dataAPIClientDownloadWithIDDidFailWithError(*this, task.taskIdentifier(), *error,
                                                                  task.originalRequest().url);
    }
}

void OVLDataAPIClient::didComplete(net::URLSession& session, net::URLSessionTask& task, const std::optional<Error>& error)
{
    // Tokens are stored for foreground downloads alone. Without this check a background task
    // bearing the same number would take a foreground entry off the list.
    if (&session == foregroundSession_.get()) {
        if (auto found = foregroundDownloadTokens_.find(task.taskIdentifier()); found != foregroundDownloadTokens_.end()) {
            removeTask(found->second);
            foregroundDownloadTokens_.erase(found);
        }
    }
    // A clean end needs no report here: didFinishDownloading has already told the listener about
    // the file or the bad status.
    if (!error) return;
    foundation::logf("-[OVLDataAPIClient URLSession:task:didCompleteWithError:] Error: %s", text(error->description()));
    if (auto listener = delegate())
        listener->dataAPIClientDownloadWithIDDidFailWithError(*this, task.taskIdentifier(), *error,
                                                              task.originalRequest().url);
}

bool OVLDataAPIClient::mayReceiveFeedCredentials(const net::ProtectionSpace& space)
{
    // The comparison is with the feed dictionary address in use now, so a changed setting takes
    // effect at the next challenge. An address that does not parse matches nothing.
    const auto feedURL = foundation::Url::parse(OVLFeedSettingsUtility::feedDictionaryURL().value_or(OVLFeedDictionary::remoteURL()));
    if (!feedURL) return false;
    const std::string scheme = feedURL->scheme();
    const int port = feedURL->port().value_or(scheme == "https" ? 443 : 80);
    if (space.host != feedURL->host() || space.port != port || space.protocol != scheme) return false;
    return space.receivesCredentialSecurely() || net::isLoopbackHost(space.host);
}

void OVLDataAPIClient::didReceiveChallenge(const net::AuthChallenge& challenge, const net::AuthChallengeReply& reply)
{
    // A failure count above zero means that credentials were already refused for this request. The
    // stored pair would be the same again, so the request is cancelled and not retried in a loop.
    if (challenge.previousFailureCount > 0) {
        foundation::log("previous authentication failure");
        reply(net::AuthChallengeDisposition::CancelAuthenticationChallenge, std::nullopt);
        foundation::log("using default failure handling to authentication challenge");
        return;
    }
    foundation::log("received authentication challenge");
    if (!mayReceiveFeedCredentials(challenge.protectionSpace)) {
        // Another host, or plain http beyond this machine: the 401 stands.
        foundation::logf("declined authentication challenge from %s", text(challenge.protectionSpace.host));
        reply(net::AuthChallengeDisposition::PerformDefaultHandling, std::nullopt);
        return;
    }
    // An unset user name or password is sent as an empty string; the challenge is still answered
    // with a credential.
    reply(net::AuthChallengeDisposition::UseCredential,
          net::URLCredential{OVLFeedSettingsUtility::feedDictionaryUsername().value_or(""),
                             OVLFeedSettingsUtility::feedDictionaryPassword().value_or("")});
    foundation::log("responded to authentication challenge");
}

void OVLDataAPIClient::handleEventsForBackgroundURLSession(const std::string& identifier,
                                                           std::function<void()> completionHandler)
{
    // Asking for the session creates it if need be, and its events can reach this client only once
    // it exists. The handler is stored under the identifier passed in, so it is found later only
    // if that equals the session's own.
    const auto& session = backgroundURLSession();
    foundation::logf("Rejoining session with identifier %s %s", text(identifier),
                     text(session->configuration().identifier));
    addCompletionHandler(std::move(completionHandler), identifier);
}

void OVLDataAPIClient::addCompletionHandler(std::function<void()> handler, const std::string& identifier)
{
    // One handler is kept per identifier; a second one takes the place of the first.
    completionHandlerDictionary_[identifier] = std::move(handler);
}

void OVLDataAPIClient::callCompletionHandlerForSession(const std::string& identifier)
{
    auto found = completionHandlerDictionary_.find(identifier);
    if (found == completionHandlerDictionary_.end()) return;
    // The handler is moved out and its entry erased before the call. It thus runs at most once per
    // registration, and may itself register a new handler under the same identifier without losing
    // it.
    auto handler = std::move(found->second);
    completionHandlerDictionary_.erase(found);
    foundation::logf("Calling completion handler for session %s", text(identifier));
    if (handler) handler();
}

}  // namespace ovl
