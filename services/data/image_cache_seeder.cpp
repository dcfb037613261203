/*
 * Fills the shared image cache ahead of need. A request is first looked up in the cache; a miss
 * becomes an operation on the manager's queue, whose success block stores the picture before
 * telling the caller. The single-URL and list forms funnel into the full overload with the default
 * timeout and no blocks.
 */
#include "services/data/image_cache_seeder.h"

#include "platform/net/image_cache.h"

namespace ovl {

OVLImageCacheSeeder& OVLImageCacheSeeder::sharedImageCacheSeeder()
{
    // Allocated once and never deleted, so it stays usable during static destruction at exit.
    static auto* seeder = new OVLImageCacheSeeder();
    return *seeder;
}

OVLImageCacheSeeder::OVLImageCacheSeeder()
{
    requestOperationManager_.setResponseSerializer(net::ImageResponseSerializer::defaultSerializer());
}

void OVLImageCacheSeeder::enqueueRequestWithImageURL(const foundation::Url& url)
{
    enqueueRequestWithImageURL(url, kDefaultTimeoutInterval, nullptr, nullptr);
}

void OVLImageCacheSeeder::enqueueRequestWithImageURL(const foundation::Url& url, double timeoutInterval,
                                                     Success success, Failure failure)
{
    net::URLRequest request(url.absoluteString());
    request.timeoutInterval = timeoutInterval;
    request.setValue("image/*", "Accept");
    if (auto cached = net::ImageCache::shared().cachedImageForRequest(request)) {
        if (success) success(cached);
        return;
    }
    auto operation = requestOperationManager_.imageRequestOperationWithRequest(
        request,
        [request, success = std::move(success)](const net::ImageRef& image) {
            // Stored first, so a success block that looks in the cache finds the picture. The
            // request is captured by value because this runs after the enqueuing call has
            // returned.
            net::ImageCache::shared().cacheImage(image, request);
            if (success) success(image);
        },
        std::move(failure));
    requestOperationManager_.operationQueue().addOperation(operation);
}

void OVLImageCacheSeeder::enqueueRequestsWithImageURLs(const std::vector<foundation::Url>& urls)
{
    for (const auto& url : urls) enqueueRequestWithImageURL(url);
}

void OVLImageCacheSeeder::cancelAllOperations() { requestOperationManager_.cancelAllOperations(); }

}  // namespace ovl
