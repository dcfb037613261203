#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "services/data/video_model.h"

namespace ovl {

// Videos in order, each video identifier at most once: adding a video whose
// identifier is already held changes nothing.
class OVLVideoOrderedSet {
public:
    using Video = std::shared_ptr<OVLVideoModel>;

    bool contains(const OVLVideoModel& video) const { return indexOf(video) < videos_.size(); }
    // The position of the video, or size() when it is not held.
    std::size_t indexOf(const OVLVideoModel& video) const
    {
        auto it = std::find_if(videos_.begin(), videos_.end(), [&](const Video& v) { return v->videoID() == video.videoID(); });
        return static_cast<std::size_t>(it - videos_.begin());
    }
    bool add(Video video)
    {
        if (!video || contains(*video)) return false;
        videos_.push_back(std::move(video));
        return true;
    }
    void unionWith(const OVLVideoOrderedSet& other)
    {
        for (const auto& video : other.videos_) add(video);
    }
    void remove(const OVLVideoModel& video)
    {
        std::erase_if(videos_, [&](const Video& v) { return v->videoID() == video.videoID(); });
    }
    // Puts `video` at position `index` unless another position holds it.
    bool replaceAt(std::size_t index, Video video)
    {
        if (index >= videos_.size() || !video) return false;
        auto at = indexOf(*video);
        if (at < videos_.size() && at != index) return false;
        videos_[index] = std::move(video);
        return true;
    }
    void removeAt(std::size_t index) { videos_.erase(videos_.begin() + static_cast<std::ptrdiff_t>(index)); }
    void clear() { videos_.clear(); }
    bool empty() const { return videos_.empty(); }
    std::size_t size() const { return videos_.size(); }
    const Video& operator[](std::size_t index) const { return videos_[index]; }
    const std::vector<Video>& array() const { return videos_; }
    std::vector<Video>& mutableArray() { return videos_; }
    std::vector<std::int32_t> identifiers() const
    {
        std::vector<std::int32_t> ids;
        for (const auto& video : videos_) ids.push_back(video->videoID());
        return ids;
    }

private:
    std::vector<Video> videos_;
};

}  // namespace ovl
