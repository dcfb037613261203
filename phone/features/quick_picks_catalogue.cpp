/*
 * Answers catalogue questions by asking the data store afresh on each call, so nothing is cached
 * here and the store must not be null.
 */
#include "phone/features/quick_picks_catalogue.h"

#include "services/data/data_store.h"
#include "services/data/show_model.h"
#include "services/data/video_model.h"

namespace ovl {

std::vector<std::shared_ptr<OVLVideoModel>> OVLQuickPicksStoreCatalogue::showVideoModels()
{
    std::vector<std::shared_ptr<OVLVideoModel>> videos;
    // Walks show by show and drops no duplicates, so callers that need distinct videos must filter
    // them.
    for (const auto& show : store_->allShowModels())
        for (auto& video : show->videoModels()) videos.push_back(std::move(video));
    return videos;
}

std::vector<std::string> OVLQuickPicksStoreCatalogue::alphabeticallySortedTags() { return store_->alphabeticallySortedTags(); }

std::set<std::int32_t> OVLQuickPicksStoreCatalogue::videoIdentifiersWithTagName(const std::string& tagName)
{
    return store_->videoIdentifiersWithTagName(tagName);
}

std::vector<std::string> OVLQuickPicksStoreCatalogue::showTagsForVideoModel(const OVLVideoModel& video)
{
    auto show = store_->showModelForVideoModel(video);
    // The lookup may find no show, which gives an empty list.
    return show ? show->tags() : std::vector<std::string>{};
}

}  // namespace ovl
