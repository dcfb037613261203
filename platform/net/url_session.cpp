/*
 * Runs data and download tasks on the shared curl worker and brings their results to a completion
 * or the delegate. start() enters the task in running_ and gives the worker a TransferSpec; the
 * worker's callbacks post blocks through the hand-back, and these lead to deliverProgress and
 * transferFinished. From there a response goes to challenge(), which may start the task again with
 * a credential, or to complete(). complete() and completeWithError() end a task: they mark it
 * Completed, take it out of running_ and make the final calls.
 */
#include "platform/net/url_session.h"

#include <atomic>
#include <charconv>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/foundation/main_queue.h"
#include "platform/net/curl_worker.h"
#include "platform/net/download_files.h"

namespace net {

namespace {

// Goes into the download file names with the task identifier and the attempt, so sessions that
// share a folder can be told apart. Atomic, as sessions may be created on different threads.
std::atomic<std::uint64_t> nextSessionSerial{1};

std::int64_t contentLength(const HeaderFields& headers)
{
    const auto value = headerValue(headers, "Content-Length");
    // from_chars leaves the value alone when it finds no number, so a missing header and "abc"
    // both give -1, while "1024" gives 1024.
    std::int64_t length = -1;
    if (value) std::from_chars(value->data(), value->data() + value->size(), length);
    return length;
}

// The download files that killed runs left behind go when the first session
// of this process opens their folder.
void removeAbandonedDownloadsOnce(const std::filesystem::path& folder)
{
    static std::mutex mutex;
    static std::set<std::filesystem::path> cleaned;
    std::lock_guard lock(mutex);
    // The lock is held while the folder is cleaned, so a second session for it waits until that is
    // done before it can write there.
    if (cleaned.insert(folder).second) removeAbandonedDownloads(folder);
}

void removeFile(const std::filesystem::path& file)
{
    // Data tasks have no body file and pass an empty path.
    if (file.empty()) return;
    // With an error code nothing is thrown, for instance when the delegate has already moved the
    // file away.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

}  // namespace

std::shared_ptr<URLSession> URLSession::create(URLSessionConfiguration configuration, URLSessionDelegate delegate)
{
    return std::make_shared<URLSession>(std::move(configuration), std::move(delegate));
}

URLSession::URLSession(URLSessionConfiguration configuration, URLSessionDelegate delegate)
    : configuration_(std::move(configuration)), delegate_(std::move(delegate)), serial_(nextSessionSerial++)
{
    // Must come before the cleaning below, which needs the final folder, as start() does later.
    if (configuration_.downloadDirectory.empty())
        configuration_.downloadDirectory = std::filesystem::temp_directory_path();
    removeAbandonedDownloadsOnce(configuration_.downloadDirectory);
}

URLSession::~URLSession()
{
    // The tasks get no final call from these cancellations: the posted blocks no longer find the
    // session, and the completion block removes the body file instead.
    for (auto& [identifier, task] : running_)
        if (task->transferId_) CurlWorker::cancelShared(task->transferId_);
}

std::shared_ptr<URLSessionTask> URLSession::makeTask(URLSessionTask::Kind kind, URLRequest request,
                                                     URLSessionTask::DataCompletion completion)
{
    // The task gets only a weak pointer to the session, and it is not in running_ until start(),
    // so allTasks() does not list it before then.
    return std::make_shared<URLSessionTask>(weak_from_this(), kind, nextTaskIdentifier_++, std::move(request),
                                            std::move(completion));
}

std::shared_ptr<URLSessionTask> URLSession::dataTask(URLRequest request, URLSessionTask::DataCompletion completion)
{
    return makeTask(URLSessionTask::Kind::Data, std::move(request), std::move(completion));
}

std::shared_ptr<URLSessionTask> URLSession::downloadTask(URLRequest request)
{
    return makeTask(URLSessionTask::Kind::Download, std::move(request), nullptr);
}

std::vector<std::shared_ptr<URLSessionTask>> URLSession::allTasks() const
{
    std::vector<std::shared_ptr<URLSessionTask>> tasks;
    for (const auto& [identifier, task] : running_) tasks.push_back(task);
    return tasks;
}

void URLSession::invalidateAndCancel()
{
    // Goes through the copy that allTasks() returns, because a task that ends erases itself from
    // running_, which would upset a loop over the map itself.
    for (auto& task : allTasks()) task->cancel();
}

HandBack URLSession::deliverer() const
{
    if (configuration_.handBack) return configuration_.handBack;
    return [](std::function<void()> block) { foundation::MainQueue::async(std::move(block)); };
}

// Runs for the first attempt and again after each credential that answers a challenge; everything
// that belongs to one attempt is set anew here.
void URLSession::start(const std::shared_ptr<URLSessionTask>& task, std::optional<TransferCredential> credential)
{
    // Keeps the task alive until it ends, even when the caller holds no pointer to it. A repeated
    // start replaces the same entry.
    running_[task->identifier_] = task;
    const URLRequest& request = task->currentRequest_;
    TransferSpec spec;
    spec.url = request.url;
    spec.method = request.method;
    spec.headers = configuration_.additionalHeaders;
    // The request's fields are appended after the session's, not merged with them.
    spec.headers.insert(spec.headers.end(), request.headers.begin(), request.headers.end());
    spec.credential = std::move(credential);
    spec.idleTimeoutSeconds = request.timeoutInterval > 0 ? request.timeoutInterval
                                                          : configuration_.timeoutIntervalForRequest;
    spec.totalTimeoutSeconds = configuration_.timeoutIntervalForResource;
    if (task->kind_ == URLSessionTask::Kind::Download) {
        // Each attempt gets a number of its own: the first start uses 1, the one after a
        // credential 2, so an old attempt's file is not mistaken for the new one.
        spec.bodyFile = configuration_.downloadDirectory / downloadFileName(serial_, task->identifier_, ++task->attempt_);
    }
    const std::filesystem::path bodyFile = spec.bodyFile;
    task->bytesReported_ = 0;
    task->bytesExpected_ = -1;
    // A fresh mailbox per attempt: progress blocks left from the attempt before still hold the old
    // one and fail the comparison below.
    auto mailbox = std::make_shared<URLSessionTask::ProgressMailbox>();
    task->mailbox_ = mailbox;

    // The worker thread only touches the mailbox and the hand-back; the
    // session and the task are looked up again on the main thread.
    std::weak_ptr<URLSession> weakSession = weak_from_this();
    std::weak_ptr<URLSessionTask> weakTask = task;
    const HandBack post = deliverer();
    auto onProgress = [weakSession, weakTask, mailbox, post](const TransferProgress& progress) {
        mailbox->received = progress.received;
        mailbox->expected = progress.expected;
        // While a block is waiting, further progress only overwrites the numbers. Reports of 100,
        // 200 and 300 bytes before it runs lead to one delivery of 300, so a fast transfer does
        // not flood the queue.
        if (mailbox->posted.exchange(true)) return;
        post([weakSession, weakTask, mailbox] {
            // Cleared before the numbers are read, so progress that arrives during the delivery
            // posts another block instead of being lost.
            mailbox->posted = false;
            auto liveSession = weakSession.lock();
            auto liveTask = weakTask.lock();
            if (liveSession && liveTask && liveTask->mailbox_ == mailbox) liveSession->deliverProgress(*liveTask);
        });
    };
    // With nobody left to take the result, its file goes away.
    auto onComplete = [weakSession, weakTask, bodyFile, post](TransferResult result) {
        post([weakSession, weakTask, bodyFile, result = std::move(result)]() mutable {
            auto liveSession = weakSession.lock();
            auto liveTask = weakTask.lock();
            if (liveSession && liveTask) liveSession->transferFinished(liveTask, std::move(result), bodyFile);
            else removeFile(bodyFile);
        });
    };
    task->transferId_ = CurlWorker::shared().start(std::move(spec), onProgress, onComplete);
}

void URLSession::cancel(const std::shared_ptr<URLSessionTask>& task)
{
    // The task is not completed here: that is left to the transfer's own onComplete, and
    // complete() turns the outcome Cancelled into the error.
    if (task->transferId_) {
        CurlWorker::cancelShared(task->transferId_);
        return;
    }
    // Suspended, or waiting for the answer to a challenge.
    std::weak_ptr<URLSession> weakSession = weak_from_this();
    // Goes through the hand-back like every other ending. If the task ends in another way first,
    // completeWithError does nothing.
    deliverer()([weakSession, task] {
        if (auto session = weakSession.lock())
            session->completeWithError(task, urlError(URLErrorCode::Cancelled, "cancelled", task->originalRequest_.url));
    });
}

void URLSession::deliverProgress(URLSessionTask& task)
{
    if (task.state_ == URLSessionTask::State::Completed) return;
    if (!task.mailbox_) return;
    const std::int64_t received = task.mailbox_->received;
    const std::int64_t expected = task.mailbox_->expected;
    // Goes on only for new bytes or a changed total. With 300 reported and 500 received, the
    // delegate hears of 200 written and 500 in all; a change of the total alone is recorded
    // without a call.
    if (received <= task.bytesReported_ && expected == task.bytesExpected_) return;
    const std::int64_t written = received - task.bytesReported_;
    task.bytesReported_ = received;
    task.bytesExpected_ = expected;
    if (task.kind_ == URLSessionTask::Kind::Download && delegate_.didWriteData && written > 0)
        delegate_.didWriteData(*this, task, written, received, expected);
}

void URLSession::transferFinished(const std::shared_ptr<URLSessionTask>& task, TransferResult result,
                                  const std::filesystem::path& bodyFile)
{
    // No transfer is under way from here on, so a cancel() during a challenge takes the path that
    // completes the task directly.
    task->transferId_ = 0;
    if (task->state_ == URLSessionTask::State::Completed) {
        removeFile(bodyFile);
        return;
    }
    // Reports what is still in the mailbox now, as deliverProgress ignores a task once it is
    // Completed.
    deliverProgress(*task);
    // After redirects this is the last address, and a new attempt with a credential starts from
    // there.
    if (!result.effectiveUrl.empty()) task->currentRequest_.url = result.effectiveUrl;
    // Also done for a transfer that failed after its response came, so the completion can get the
    // response along with the error.
    if (result.statusCode > 0) {
        task->response_ = URLResponse{result.effectiveUrl, result.statusCode, result.responseHeaders,
                                      contentLength(result.responseHeaders)};
    }
    // Only a transfer that ran to its end can raise a challenge, and only for a running task with
    // a delegate that takes challenges. authFailures_ tells how many credentials this task has
    // used already.
    if (result.outcome == TransferResult::Outcome::Completed && task->state_ == URLSessionTask::State::Running &&
        delegate_.didReceiveChallenge && task->response_) {
        if (auto found = challengeForResponse(*task->response_, task->authFailures_)) {
            challenge(task, *found, std::move(result), bodyFile);
            return;
        }
    }
    complete(task, std::move(result), bodyFile);
}

void URLSession::challenge(const std::shared_ptr<URLSessionTask>& task, const AuthChallenge& found,
                           TransferResult result, const std::filesystem::path& bodyFile)
{
    std::weak_ptr<URLSession> weakSession = weak_from_this();
    // The result waits here until the delegate answers. It is shared, like the flag below, so that
    // all copies of the reply see the same result and only the first answer counts.
    auto pending = std::make_shared<TransferResult>(std::move(result));
    auto answered = std::make_shared<bool>(false);
    const std::string method = found.protectionSpace.authenticationMethod;
    AuthChallengeReply reply = [weakSession, task, pending, answered, bodyFile, method](
                                   AuthChallengeDisposition disposition, std::optional<URLCredential> credential) {
        auto session = weakSession.lock();
        if (*answered || !session) return;
        *answered = true;
        if (task->state_ != URLSessionTask::State::Running) {
            // Cancelled while the delegate thought: the cancellation completes it.
            removeFile(bodyFile);
            return;
        }
        if (disposition == AuthChallengeDisposition::UseCredential && credential) {
            removeFile(bodyFile);
            // Counted before the new attempt, so the next response is judged with 1 after the
            // first credential.
            ++task->authFailures_;
            session->start(task, TransferCredential{credential->user, credential->password,
                                                    method == "Digest" ? TransferCredential::Scheme::Digest
                                                                       : TransferCredential::Scheme::Basic});
        } else if (disposition == AuthChallengeDisposition::CancelAuthenticationChallenge) {
            removeFile(bodyFile);
            session->completeWithError(task, urlError(URLErrorCode::Cancelled, "authentication cancelled",
                                                      task->originalRequest_.url));
        } else {
            // Taken for the remaining dispositions and for UseCredential without a credential: the
            // response that raised the challenge becomes the task's normal result.
            session->complete(task, std::move(*pending), bodyFile);
        }
    };
    // The reply may be called now or later; until it is called or the task is cancelled, the task
    // stays in running_.
    delegate_.didReceiveChallenge(*this, *task, found, reply);
}

void URLSession::complete(const std::shared_ptr<URLSessionTask>& task, TransferResult result,
                          const std::filesystem::path& bodyFile)
{
    if (result.outcome != TransferResult::Outcome::Completed) {
        // Cancellation and time-out are told by the outcome; only the other failures are looked up
        // by their curl code.
        const URLErrorCode code = result.outcome == TransferResult::Outcome::Cancelled ? URLErrorCode::Cancelled
                                  : result.outcome == TransferResult::Outcome::TimedOut
                                      ? URLErrorCode::TimedOut
                                      : urlErrorCodeForCurlCode(result.curlCode);
        removeFile(bodyFile);
        completeWithError(task, urlError(code, result.message.empty() ? "cancelled" : result.message,
                                         task->originalRequest_.url));
        return;
    }
    // State and map change before the calls below, so a delegate that lists or cancels tasks from
    // within them finds this one already ended.
    task->state_ = URLSessionTask::State::Completed;
    running_.erase(task->identifier_);
    // A callback may let go of the last pointer to the session, which is still used after it.
    auto keepAlive = shared_from_this();
    if (task->kind_ == URLSessionTask::Kind::Data) {
        if (task->completion_) task->completion_(result.body, task->response_, std::nullopt);
    } else {
        if (delegate_.didFinishDownloading) delegate_.didFinishDownloading(*this, *task, bodyFile);
        // The delegate must move or copy the file within didFinishDownloading; it is gone by the
        // time didComplete runs.
        removeFile(bodyFile);
        if (delegate_.didComplete) delegate_.didComplete(*this, *task, std::nullopt);
    }
    // Frees what the completion captured, which may include the task itself and would then keep it
    // alive.
    task->completion_ = nullptr;
    // Checked after the callbacks: a task started in one of them is in running_ again and puts
    // this call off until it has ended too.
    if (configuration_.background && running_.empty() && delegate_.didFinishEventsForBackgroundSession)
        delegate_.didFinishEventsForBackgroundSession(*this);
}

void URLSession::completeWithError(const std::shared_ptr<URLSessionTask>& task, foundation::Error error)
{
    // Two endings can meet, such as a posted cancellation and a finished transfer; the first one
    // wins and the final calls are made once.
    if (task->state_ == URLSessionTask::State::Completed) return;
    task->state_ = URLSessionTask::State::Completed;
    task->error_ = error;
    running_.erase(task->identifier_);
    auto keepAlive = shared_from_this();
    if (task->kind_ == URLSessionTask::Kind::Data) {
        // A data task gets an empty body with any response that had come. A failed download gets
        // didComplete alone, without didFinishDownloading.
        if (task->completion_) task->completion_({}, task->response_, task->error_);
    } else if (delegate_.didComplete) {
        delegate_.didComplete(*this, *task, task->error_);
    }
    task->completion_ = nullptr;
    if (configuration_.background && running_.empty() && delegate_.didFinishEventsForBackgroundSession)
        delegate_.didFinishEventsForBackgroundSession(*this);
}

}  // namespace net
