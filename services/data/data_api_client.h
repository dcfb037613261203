#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/object.h"
#include "platform/net/auth_challenge.h"
#include "platform/net/url_session.h"

namespace ovl {

class OVLDataAPIClient;

// Hears of the client's downloads, on the main thread.
class OVLDataAPIClientDelegate {
public:
    virtual ~OVLDataAPIClientDelegate() = default;
    // A download wrote data; the expected total is negative while unknown.
    virtual void dataAPIClientDownloadWithIDDidUpdateTotalBytesWritten(OVLDataAPIClient& client, std::uint64_t taskID,
                                                                       std::int64_t totalBytesWritten,
                                                                       std::int64_t totalBytesExpectedToWrite) = 0;
    // A download finished with an acceptable response. The file exists only
    // until this returns: move it synchronously. `originURL` is the URL the
    // download was started with, before any redirect.
    virtual void dataAPIClientDownloadWithIDDidFinishWithFileAtURL(OVLDataAPIClient& client, std::uint64_t taskID,
                                                                   const std::filesystem::path& file,
                                                                   const std::string& originURL) = 0;
    // A download failed: a transport error or an unacceptable status.
    virtual void dataAPIClientDownloadWithIDDidFailWithError(OVLDataAPIClient& client, std::uint64_t taskID,
                                                             const foundation::Error& error,
                                                             const std::string& originURL) = 0;
};

// The process-wide HTTP client of the phone data layer: JSON fetches and
// feed downloads on a foreground session, background downloads on a
// background session, the feed credentials in answer to the feed host's
// challenges, and an observable list of the foreground tasks in flight
// ("activeTasks"). Use it on the main thread.
class OVLDataAPIClient : public foundation::Object {
    FOUNDATION_OBJECT(OVLDataAPIClient)
public:
    using JSONCompletion = std::function<void(const foundation::Value& json, const std::optional<foundation::Error>& error)>;
    // Identifies one entry of activeTasks (two tasks may share a description).
    using TaskToken = std::uint64_t;

    static std::shared_ptr<OVLDataAPIClient> sharedAPIClient();
    // Drops the shared client and its sessions (tests).
    static void resetSharedAPIClient();

    static constexpr std::int64_t kInvalidHTTPStatusCodeError = 100;
    static constexpr std::int64_t kEmptyResponseBodyError = 101;
    // The application's bundle identifier followed by ".OVLDataAPIClient".
    static std::string errorDomain();
    // Accepts a missing or 2xx response; otherwise gives the code 100 error.
    static bool validateResponse(const std::optional<net::URLResponse>& response,
                                 std::optional<foundation::Error>* error);

    void setDelegate(std::weak_ptr<OVLDataAPIClientDelegate> delegate) { delegate_ = std::move(delegate); }

    // One GET with "Accept: application/JSON"; the completion (may be empty)
    // runs exactly once on the main thread.
    void fetchJSONObjectFromURL(const std::string& url, const std::string& taskDescription, JSONCompletion completion);
    // A download on the foreground session; the delegate hears how it goes.
    std::uint64_t downloadFileFromURL(const std::string& url, const std::string& taskDescription);
    // A download on the background session, not listed in activeTasks.
    void backgroundDownloadFileFromURL(const std::string& url);

    // The descriptions of the foreground tasks in flight, in start order;
    // nothing until the first task starts. Replaced on every change.
    const std::optional<std::vector<std::string>>& activeTasks() const { return activeTasks_; }
    TaskToken addTask(const std::string& taskDescription);
    void removeTask(TaskToken token);

    // The system woke the application for a background session's events.
    void handleEventsForBackgroundURLSession(const std::string& identifier, std::function<void()> completionHandler);
    void addCompletionHandler(std::function<void()> handler, const std::string& identifier);
    void callCompletionHandlerForSession(const std::string& identifier);

    const std::shared_ptr<net::URLSession>& foregroundURLSession();
    const std::shared_ptr<net::URLSession>& backgroundURLSession();
    // The main bundle's identifier followed by ".BackgroundSession".
    static std::string backgroundSessionIdentifier();

    // Whether the feed credentials may answer a challenge from this place:
    // only the host (and port and scheme) of the feed dictionary in use, and
    // over plain http only on loopback.
    static bool mayReceiveFeedCredentials(const net::ProtectionSpace& space);

    OVLDataAPIClient() = default;

private:
    net::URLSessionDelegate sessionDelegate();
    void didReceiveChallenge(const net::AuthChallenge& challenge, const net::AuthChallengeReply& reply);
    void didFinishDownloading(net::URLSessionTask& task, const std::filesystem::path& location);
    void didComplete(net::URLSession& session, net::URLSessionTask& task, const std::optional<foundation::Error>& error);
    void jsonTaskEnded(TaskToken token, const std::vector<std::uint8_t>& body,
                       const std::optional<net::URLResponse>& response, const std::optional<foundation::Error>& error,
                       const JSONCompletion& completion);
    std::shared_ptr<OVLDataAPIClientDelegate> delegate() const { return delegate_.lock(); }

    std::weak_ptr<OVLDataAPIClientDelegate> delegate_;
    std::optional<std::vector<std::string>> activeTasks_;
    std::vector<std::pair<TaskToken, std::string>> taskEntries_;
    TaskToken nextToken_ = 1;
    std::map<std::uint64_t, TaskToken> foregroundDownloadTokens_;
    std::map<std::string, std::function<void()>> completionHandlerDictionary_;
    std::shared_ptr<net::URLSession> foregroundSession_;
    std::shared_ptr<net::URLSession> backgroundSession_;
};

}  // namespace ovl
