#pragma once

#include <memory>

#include "platform/foundation/operation_queue.h"
#include "platform/net/image_request_operation.h"
#include "platform/net/image_response_serializer.h"
#include "platform/net/url_session.h"

namespace net {

// Makes image request operations over one session of its own and runs them
// on its operation queue (the queue's default concurrency). Use it on the
// main thread; destroy it only when no operation runs (it lives as long as
// its owner, a process-wide service).
class ImageRequestOperationManager {
public:
    explicit ImageRequestOperationManager(
        URLSessionConfiguration configuration = URLSessionConfiguration::defaultConfiguration());

    const std::shared_ptr<ImageResponseSerializer>& responseSerializer() const { return serializer_; }
    void setResponseSerializer(std::shared_ptr<ImageResponseSerializer> serializer);
    foundation::OperationQueue& operationQueue() { return queue_; }

    // An operation for the request, not yet queued.
    std::shared_ptr<ImageRequestOperation> imageRequestOperationWithRequest(URLRequest request,
                                                                            ImageRequestOperation::Success success,
                                                                            ImageRequestOperation::Failure failure);
    // Cancels what waits and what downloads; the queue goes on taking and
    // running new operations.
    void cancelAllOperations();

private:
    std::shared_ptr<ImageResponseSerializer> serializer_;
    std::shared_ptr<URLSession> session_;
    foundation::OperationQueue queue_;
};

}  // namespace net
