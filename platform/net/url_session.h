#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/net/auth_challenge.h"
#include "platform/net/curl_transfer.h"
#include "platform/net/url_session_configuration.h"
#include "platform/net/url_session_task.h"

namespace net {

class URLSession;

// What a session tells its owner, on the main thread (the configuration's
// hand-back). Every slot is optional.
struct URLSessionDelegate {
    // A 401 with a Basic or Digest challenge. Without this slot the 401
    // completes the task like any other response.
    std::function<void(URLSession&, URLSessionTask&, const AuthChallenge&, AuthChallengeReply)> didReceiveChallenge;
    // A download received data; the expected total is -1 while unknown.
    std::function<void(URLSession&, URLSessionTask&, std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                       std::int64_t totalBytesExpectedToWrite)>
        didWriteData;
    // A download got its whole response (of any status). The file is removed
    // when this returns: move it away to keep it.
    std::function<void(URLSession&, URLSessionTask&, const std::filesystem::path& location)> didFinishDownloading;
    // A task ended, with the transport error that ended it or none. Data
    // tasks with a completion block report there instead.
    std::function<void(URLSession&, URLSessionTask&, const std::optional<foundation::Error>&)> didComplete;
    // A background session has no task left running.
    std::function<void(URLSession&)> didFinishEventsForBackgroundSession;
};

// A set of tasks sharing one configuration and one delegate. Transfers run on
// the process's curl worker; every callback runs through the configuration's
// hand-back, the main queue by default. Use a session on the main thread.
class URLSession : public std::enable_shared_from_this<URLSession> {
public:
    static std::shared_ptr<URLSession> create(URLSessionConfiguration configuration, URLSessionDelegate delegate = {});
    ~URLSession();

    const URLSessionConfiguration& configuration() const { return configuration_; }

    // A GET (or the request's method) whose body and response go to the block.
    std::shared_ptr<URLSessionTask> dataTask(URLRequest request, URLSessionTask::DataCompletion completion);
    // A download to a temporary file handed to the delegate.
    std::shared_ptr<URLSessionTask> downloadTask(URLRequest request);
    // Resumed tasks that have not completed, by identifier.
    std::vector<std::shared_ptr<URLSessionTask>> allTasks() const;
    // Cancels every task; the session stays usable.
    void invalidateAndCancel();

    URLSession(URLSessionConfiguration configuration, URLSessionDelegate delegate);

private:
    friend class URLSessionTask;

    std::shared_ptr<URLSessionTask> makeTask(URLSessionTask::Kind kind, URLRequest request,
                                             URLSessionTask::DataCompletion completion);
    void start(const std::shared_ptr<URLSessionTask>& task, std::optional<TransferCredential> credential);
    void cancel(const std::shared_ptr<URLSessionTask>& task);
    HandBack deliverer() const;
    void deliverProgress(URLSessionTask& task);
    void transferFinished(const std::shared_ptr<URLSessionTask>& task, TransferResult result,
                          const std::filesystem::path& bodyFile);
    void challenge(const std::shared_ptr<URLSessionTask>& task, const AuthChallenge& challenge,
                   TransferResult result, const std::filesystem::path& bodyFile);
    void complete(const std::shared_ptr<URLSessionTask>& task, TransferResult result,
                  const std::filesystem::path& bodyFile);
    void completeWithError(const std::shared_ptr<URLSessionTask>& task, foundation::Error error);

    URLSessionConfiguration configuration_;
    URLSessionDelegate delegate_;
    std::uint64_t serial_;
    std::uint64_t nextTaskIdentifier_ = 1;
    std::map<std::uint64_t, std::shared_ptr<URLSessionTask>> running_;
};

}  // namespace net
