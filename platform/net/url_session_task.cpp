/*
 * Moves a task through its states and leaves the transfer itself to the session. The session is
 * held weakly: once it is gone, resume() and cancel() return without changing the state.
 */
#include "platform/net/url_session_task.h"

#include "platform/net/url_session.h"

namespace net {

// The request is copied for originalRequest_ before being moved into currentRequest_, which relies
// on the declaration order of those members.
URLSessionTask::URLSessionTask(std::weak_ptr<URLSession> session, Kind kind, std::uint64_t identifier,
                               URLRequest request, DataCompletion completion)
    : session_(std::move(session)),
      kind_(kind),
      identifier_(identifier),
      originalRequest_(request),
      currentRequest_(std::move(request)),
      completion_(std::move(completion))
{
}

void URLSessionTask::resume()
{
    if (state_ != State::Suspended) return;
    auto session = session_.lock();
    if (!session) return;
    state_ = State::Running;
    session->start(shared_from_this(), std::nullopt);
}

void URLSessionTask::cancel()
{
    if (state_ == State::Canceling || state_ == State::Completed) return;
    auto session = session_.lock();
    if (!session) return;
    state_ = State::Canceling;
    session->cancel(shared_from_this());
}

}  // namespace net
