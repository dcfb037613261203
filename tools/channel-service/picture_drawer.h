#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <string>

#include "tools/channel-service/channel_state.h"

namespace channel_service {

// Draws the demo pictures (the key art of tools/demo-videos/key-art, no text
// in them) at the size asked, encoded as JPEG. Pictures are drawn
// on request and kept in a bounded in-memory cache.
class PictureDrawer {
public:
    static constexpr int kMaximumSide = 2048;

    explicit PictureDrawer(std::size_t cacheBytes = 64u << 20) : cacheLimit_(cacheBytes) {}

    // The JPEG bytes of the subject at the size; the key names the picture in the cache.
    std::string jpeg(const std::string& key, const PictureSubject& subject, int width, int height);

    // Draws without the cache.
    static std::string draw(const PictureSubject& subject, int width, int height);

private:
    std::mutex mutex_;
    std::size_t cacheLimit_;
    std::size_t cachedBytes_ = 0;
    std::list<std::string> order_;  // oldest first
    std::map<std::string, std::string> cache_;
};

}  // namespace channel_service
