/*
 * An in-memory catalogue that lets a test decide which shows, tags and videos exist. The queries
 * are worked out afresh from one public list of shows, so an added show or a removed video is seen
 * by the next call. Tags belong to shows, and a video has those of the show that holds it.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "phone/features/quick_picks_catalogue.h"
#include "platform/foundation/json.h"
#include "platform/foundation/string_compare.h"
#include "services/data/object_model.h"
#include "services/data/video_model.h"

namespace ovl::test {

// Shows with tags and videos, kept in memory.
class QuickPicksFakeCatalogue : public OVLQuickPicksCatalogue {
public:
    struct Show {
        std::vector<std::string> tags;
        std::vector<std::shared_ptr<OVLVideoModel>> videos;
    };

    // The type code is pasted into the JSON unescaped, so it must not contain quotes or
    // backslashes.
    static std::shared_ptr<OVLVideoModel> video(int id, const char* typeCode = "eps")
    {
        auto json = foundation::parseJson("{\"id\": " + std::to_string(id) + ", \"typeCode\": \"" + typeCode +
                                          "\", \"title\": \"Clip " + std::to_string(id) + "\"}");
        return OVLObjectModel::initWithDictionary<OVLVideoModel>(*json.value);
    }
    // A show of the videos first..last (episodes).
    void addShow(std::vector<std::string> tags, int first, int last)
    {
        Show show{std::move(tags), {}};
        // Both ends are included: 1 to 3 makes three videos, and a first above last makes a show
        // with none.
        for (int id = first; id <= last; ++id) show.videos.push_back(video(id));
        shows.push_back(std::move(show));
    }
    void removeVideo(int id)
    {
        // The show stays even when its last video goes, so its tags are still listed.
        for (auto& show : shows) std::erase_if(show.videos, [&](const auto& v) { return v->videoID() == id; });
    }

    std::vector<std::shared_ptr<OVLVideoModel>> showVideoModels() override
    {
        std::vector<std::shared_ptr<OVLVideoModel>> all;
        for (const auto& show : shows) all.insert(all.end(), show.videos.begin(), show.videos.end());
        return all;
    }
    std::vector<std::string> alphabeticallySortedTags() override
    {
        // The set drops duplicates and sorts by character code, so "Sea" and "sea" are two names
        // here, although the lookup by tag below ignores case.
        std::set<std::string> names;
        for (const auto& show : shows) names.insert(show.tags.begin(), show.tags.end());
        return {names.begin(), names.end()};
    }
    std::set<std::int32_t> videoIdentifiersWithTagName(const std::string& tagName) override
    {
        std::set<std::int32_t> ids;
        for (const auto& show : shows)
            for (const auto& tag : show.tags)
                if (foundation::lowercased(tag) == foundation::lowercased(tagName))
                    for (const auto& v : show.videos) ids.insert(v->videoID());
        return ids;
    }
    std::vector<std::string> showTagsForVideoModel(const OVLVideoModel& video) override
    {
        // Matches by identifier, not by object; the first show holding it wins.
        for (const auto& show : shows)
            for (const auto& v : show.videos)
                if (v->videoID() == video.videoID()) return show.tags;
        return {};
    }

    std::vector<Show> shows;
};

}  // namespace ovl::test
