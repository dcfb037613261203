#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/operation.h"
#include "platform/net/image_response_serializer.h"
#include "platform/net/url_request.h"
#include "platform/net/url_session.h"

namespace net {

// One image download as an operation of a queue. It runs its session's data
// task (started on the main thread, where sessions live), turns the response
// into an image with its serializer on a worker of the global queue (never
// the main thread) and ends with exactly one of its blocks,
// on the main queue: success with the image, or failure with the error (a
// cancelled operation fails with URLErrorCode::Cancelled, also one that never
// started).
class ImageRequestOperation : public foundation::Operation {
public:
    using Success = std::function<void(const ImageRef&)>;
    using Failure = std::function<void(const foundation::Error&)>;

    ImageRequestOperation(URLRequest request, std::shared_ptr<URLSession> session,
                          std::shared_ptr<const ImageResponseSerializer> serializer, Success success, Failure failure);

    const URLRequest& request() const { return request_; }

protected:
    void main() override;
    bool isAsynchronous() const override { return true; }

private:
    void startTask();
    void taskCompleted(std::vector<std::uint8_t> body, const std::optional<URLResponse>& response,
                       const std::optional<foundation::Error>& error);
    void deliver();

    URLRequest request_;
    std::weak_ptr<URLSession> session_;
    std::shared_ptr<const ImageResponseSerializer> serializer_;
    Success success_;
    Failure failure_;
    std::mutex mutex_;
    ImageRef image_;
    std::optional<foundation::Error> error_;
};

}  // namespace net
