/*
 * Carries one image download across threads: main() hops to the main queue, startTask() runs the
 * session's task there, and taskCompleted() has a worker decode the body. Each path stores what it
 * has in image_ or error_ under the mutex and then calls finish(), which leads to the completion
 * block. That block, deliver(), picks the outcome and posts the matching callback to the main
 * queue.
 */
#include "platform/net/image_request_operation.h"

#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/main_queue.h"
#include "platform/net/url_error.h"

namespace net {

ImageRequestOperation::ImageRequestOperation(URLRequest request, std::shared_ptr<URLSession> session,
                                             std::shared_ptr<const ImageResponseSerializer> serializer,
                                             Success success, Failure failure)
    : request_(std::move(request)),
      session_(session),
      serializer_(std::move(serializer)),
      success_(std::move(success)),
      failure_(std::move(failure))
{
    // No shared pointer owns the object yet inside its constructor, so shared_from_this() cannot
    // be used here and the block takes plain this.
    setCompletionBlock([this] { deliver(); });
}

void ImageRequestOperation::main()
{
    // main() returns at once while the operation goes on, so self keeps it alive until the queued
    // block has run.
    auto self = std::static_pointer_cast<ImageRequestOperation>(shared_from_this());
    foundation::MainQueue::async([self] { self->startTask(); });
}

void ImageRequestOperation::startTask()
{
    auto session = session_.lock();
    // The operation may have been cancelled while the block waited, or the session's owner may be
    // gone, as session_ is weak. Finishing with neither image nor error makes deliver() report a
    // cancellation.
    if (isCancelled() || !session) {
        finish();
        return;
    }
    auto self = std::static_pointer_cast<ImageRequestOperation>(shared_from_this());
    auto task = session->dataTask(request_, [self](const auto& body, const auto& response, const auto& error) {
        self->taskCompleted(body, response, error);
    });
    task->resume();
}

void ImageRequestOperation::taskCompleted(std::vector<std::uint8_t> body, const std::optional<URLResponse>& response,
                                          const std::optional<foundation::Error>& error)
{
    if (error || !response) {
        {
            std::lock_guard lock(mutex_);
            error_ = error;
        }
        finish();
        return;
    }
    // Decoding a picture takes long enough to stall the interface: it runs on
    // a worker, and the result still reaches the blocks on the main queue.
    auto self = std::static_pointer_cast<ImageRequestOperation>(shared_from_this());
    // The lambda is mutable so that the body, moved into it, can be moved on to the serializer
    // without copying the bytes.
    foundation::DispatchQueue::global().async([self, body = std::move(body), response = *response]() mutable {
        foundation::Error failure;
        auto image = self->serializer_->imageForResponse(response, std::move(body), &failure);
        {
            std::lock_guard lock(self->mutex_);
            self->image_ = image;
            if (!image) self->error_ = failure;
        }
        self->finish();
    });
}

// The completion block: runs once, on whichever thread finished the
// operation (a worker when it was cancelled before it started).
void ImageRequestOperation::deliver()
{
    ImageRef image;
    // The default outcome, kept when no step has stored an error.
    foundation::Error error = urlError(URLErrorCode::Cancelled, "cancelled", request_.url);
    {
        std::lock_guard lock(mutex_);
        image = image_;
        if (error_) error = *error_;
    }
    // The callbacks are moved out and this is not captured, so the posted block does not need the
    // operation to be alive.
    foundation::MainQueue::async([success = std::move(success_), failure = std::move(failure_), image, error] {
        if (image) {
            if (success) success(image);
        } else if (failure) {
            failure(error);
        }
    });
}

}  // namespace net
