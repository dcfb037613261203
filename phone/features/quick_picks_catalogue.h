#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ovl {

class OVLDataStore;
class OVLVideoModel;

// What Quick Picks reads of the catalogue: every show's videos, the tag
// names, the videos of a tag and the tags of a video's show.
class OVLQuickPicksCatalogue {
public:
    virtual ~OVLQuickPicksCatalogue() = default;
    // The videos of every show, in show order (a video may appear twice).
    virtual std::vector<std::shared_ptr<OVLVideoModel>> showVideoModels() = 0;
    virtual std::vector<std::string> alphabeticallySortedTags() = 0;
    virtual std::set<std::int32_t> videoIdentifiersWithTagName(const std::string& tagName) = 0;
    // The tags of the video's show; empty when it has no show.
    virtual std::vector<std::string> showTagsForVideoModel(const OVLVideoModel& video) = 0;
};

// The catalogue over the phone's catalogue store.
class OVLQuickPicksStoreCatalogue final : public OVLQuickPicksCatalogue {
public:
    explicit OVLQuickPicksStoreCatalogue(std::shared_ptr<OVLDataStore> store) : store_(std::move(store)) {}
    std::vector<std::shared_ptr<OVLVideoModel>> showVideoModels() override;
    std::vector<std::string> alphabeticallySortedTags() override;
    std::set<std::int32_t> videoIdentifiersWithTagName(const std::string& tagName) override;
    std::vector<std::string> showTagsForVideoModel(const OVLVideoModel& video) override;

private:
    std::shared_ptr<OVLDataStore> store_;
};

}  // namespace ovl
