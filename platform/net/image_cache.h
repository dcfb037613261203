#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/net/image.h"
#include "platform/net/url_request.h"

namespace net {

// The in-memory image cache shared by every image download of the process,
// keyed by the request's URL. It holds at most totalCostLimit bytes
// (Image::byteCount); past that the least recently used images go first.
// Safe from any thread.
class ImageCache {
public:
    static constexpr std::size_t defaultTotalCostLimit = 64 * 1024 * 1024;

    static ImageCache& shared();

    explicit ImageCache(std::size_t totalCostLimit = defaultTotalCostLimit);

    ImageRef cachedImageForRequest(const URLRequest& request);
    ImageRef cachedImageForURL(const std::string& url);
    // An image larger than the whole limit is not kept.
    void cacheImage(ImageRef image, const URLRequest& request);
    void cacheImage(ImageRef image, const std::string& url);
    void removeAllImages();

    void setTotalCostLimit(std::size_t bytes);
    std::size_t totalCostLimit() const;
    std::size_t totalCost() const;
    std::size_t count() const;

private:
    struct Entry {
        std::string url;
        ImageRef image;
    };
    void evictLocked();

    mutable std::mutex mutex_;
    std::size_t limit_;
    std::size_t cost_ = 0;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byURL_;
};

}  // namespace net
