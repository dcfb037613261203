#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/url_error.h"
#include "platform/net/url_request.h"
#include "platform/net/url_response.h"

namespace net {

class URLSession;

// One request of a session, from resume() to completion. Tasks are created
// suspended by their session and used on the main thread.
class URLSessionTask : public std::enable_shared_from_this<URLSessionTask> {
public:
    enum class State { Suspended, Running, Canceling, Completed };
    enum class Kind { Data, Download };

    virtual ~URLSessionTask() = default;

    // Numbered from 1 by each session on its own.
    std::uint64_t taskIdentifier() const { return identifier_; }
    Kind kind() const { return kind_; }
    // The request as it was made, whatever redirects followed.
    const URLRequest& originalRequest() const { return originalRequest_; }
    // The request as it stands now: its URL is the last one a redirect led to.
    const URLRequest& currentRequest() const { return currentRequest_; }
    const std::optional<URLResponse>& response() const { return response_; }
    const std::optional<foundation::Error>& error() const { return error_; }
    const std::string& taskDescription() const { return description_; }
    void setTaskDescription(std::string description) { description_ = std::move(description); }
    State state() const { return state_; }
    std::int64_t countOfBytesReceived() const { return bytesReported_; }
    // -1 while the length is unknown.
    std::int64_t countOfBytesExpectedToReceive() const { return bytesExpected_; }

    void resume();
    // Ends the task with a cancellation error, unless it already completed.
    void cancel();

    using DataCompletion = std::function<void(const std::vector<std::uint8_t>& body,
                                              const std::optional<URLResponse>& response,
                                              const std::optional<foundation::Error>& error)>;

    URLSessionTask(std::weak_ptr<URLSession> session, Kind kind, std::uint64_t identifier, URLRequest request,
                   DataCompletion completion);

private:
    friend class URLSession;

    std::weak_ptr<URLSession> session_;
    Kind kind_;
    std::uint64_t identifier_;
    URLRequest originalRequest_;
    URLRequest currentRequest_;
    std::optional<URLResponse> response_;
    std::optional<foundation::Error> error_;
    std::string description_;
    State state_ = State::Suspended;
    DataCompletion completion_;

    // Bookkeeping of the session.
    std::uint64_t transferId_ = 0;  // the running transfer, 0 when none runs
    int attempt_ = 0;
    int authFailures_ = 0;
    std::int64_t bytesReported_ = 0;
    std::int64_t bytesExpected_ = -1;
    // Counts of the running transfer: the worker thread writes them, the
    // main thread reads them. The worker never touches the task itself.
    struct ProgressMailbox {
        std::atomic<std::int64_t> received{0};
        std::atomic<std::int64_t> expected{-1};
        std::atomic<bool> posted{false};
    };
    std::shared_ptr<ProgressMailbox> mailbox_;
};

}  // namespace net
