/*
 * Keeps decoded images in a list ordered by last use, with a map from URL to list position so that
 * a lookup need not walk the list. A hit or a store moves the image to the front, and eviction
 * takes from the back until the cost fits the limit. The list, the map and the cost change
 * together under one mutex.
 */
#include "platform/net/image_cache.h"

namespace net {

ImageCache& ImageCache::shared()
{
    // Never deleted, so code that still runs while the process exits can use it.
    static auto* cache = new ImageCache();
    return *cache;
}

ImageCache::ImageCache(std::size_t totalCostLimit) : limit_(totalCostLimit) {}

ImageRef ImageCache::cachedImageForRequest(const URLRequest& request) { return cachedImageForURL(request.url); }

ImageRef ImageCache::cachedImageForURL(const std::string& url)
{
    std::lock_guard lock(mutex_);
    auto found = byURL_.find(url);
    if (found == byURL_.end()) return nullptr;
    // splice relinks the node without copying it, and the iterator stored in the map stays valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->image;
}

void ImageCache::cacheImage(ImageRef image, const URLRequest& request) { cacheImage(std::move(image), request.url); }

void ImageCache::cacheImage(ImageRef image, const std::string& url)
{
    if (!image) return;
    std::lock_guard lock(mutex_);
    // The old image goes even when the new one turns out too large to keep, so a URL never yields
    // a replaced picture.
    if (auto found = byURL_.find(url); found != byURL_.end()) {
        cost_ -= found->second->image->byteCount();
        entries_.erase(found->second);
        byURL_.erase(found);
    }
    if (image->byteCount() > limit_) return;
    cost_ += image->byteCount();
    entries_.push_front({url, std::move(image)});
    byURL_[url] = entries_.begin();
    evictLocked();
}

void ImageCache::removeAllImages()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    byURL_.clear();
    cost_ = 0;
}

void ImageCache::setTotalCostLimit(std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    limit_ = bytes;
    evictLocked();
}

std::size_t ImageCache::totalCostLimit() const
{
    std::lock_guard lock(mutex_);
    return limit_;
}

std::size_t ImageCache::totalCost() const
{
    std::lock_guard lock(mutex_);
    return cost_;
}

std::size_t ImageCache::count() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

// The caller must hold mutex_.
void ImageCache::evictLocked()
{
    while (cost_ > limit_ && !entries_.empty()) {
        // This refers into the list, so the cost and the URL are used before pop_back destroys the
        // entry.
        const Entry& oldest = entries_.back();
        cost_ -= oldest.image->byteCount();
        byURL_.erase(oldest.url);
        entries_.pop_back();
    }
}

}  // namespace net
