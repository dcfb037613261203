#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/url.h"
#include "platform/net/image_request_operation_manager.h"

namespace ovl {

// Downloads pictures ahead of need into the shared in-memory image cache
// (net::ImageCache::shared()), so that a later image view of the same URL
// finds the picture at once. Process-wide; callers enqueue on the main
// thread and get their blocks on the main queue.
class OVLImageCacheSeeder {
public:
    using Success = net::ImageRequestOperation::Success;
    using Failure = net::ImageRequestOperation::Failure;
    static constexpr double kDefaultTimeoutInterval = 30.0;

    static OVLImageCacheSeeder& sharedImageCacheSeeder();

    // A seeder with a request-operation manager of its own whose response
    // serializer is the one the image downloads use by default.
    OVLImageCacheSeeder();

    const std::shared_ptr<net::ImageResponseSerializer>& imageResponseSerializer() const
    {
        return imageResponseSerializer_;
    }
    void setImageResponseSerializer(std::shared_ptr<net::ImageResponseSerializer> serializer)
    {
        imageResponseSerializer_ = std::move(serializer);
    }
    net::ImageRequestOperationManager& requestOperationManager() { return requestOperationManager_; }

    void enqueueRequestWithImageURL(const foundation::Url& url);
    // A cached picture calls success at once, before this returns, and makes
    // no request; otherwise the download is queued and its picture cached.
    // Requests for one URL are not merged: each downloads.
    void enqueueRequestWithImageURL(const foundation::Url& url, double timeoutInterval, Success success,
                                    Failure failure);
    void enqueueRequestsWithImageURLs(const std::vector<foundation::Url>& urls);
    // Cancels every queued and running pre-load (their failure blocks get a
    // cancellation error); the queue keeps running, so later pre-loads run.
    void cancelAllOperations();

private:
    std::shared_ptr<net::ImageResponseSerializer> imageResponseSerializer_;
    net::ImageRequestOperationManager requestOperationManager_;
};

}  // namespace ovl
