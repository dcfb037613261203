/*
 * Stands in for the data store when models need to find each other. A test creates the catalogue,
 * fills its public maps, and the models reach them through the process-wide lookup for as long as
 * the object lives. The json helper turns literal text into the values that models are built from.
 */
#pragma once

#include <map>
#include <stdexcept>
#include <memory>

#include "services/data/catalogue_lookup.h"
#include "services/data/data_integrity_reporter.h"
#include "services/data/model_values.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "services/data/video_model.h"
#include "platform/foundation/json.h"

// An in-memory catalogue installed as the models' lookup for one test.
class FakeCatalogue : public ovl::OVLCatalogueLookup {
public:
    // The lookup keeps a plain pointer to this object. The destructor sets it to null and does not
    // restore an earlier one, so two catalogues must not overlap in one test.
    FakeCatalogue()
    {
        ovl::setCatalogueLookup(this);
        // The reporter is shared by the process, so issues from earlier tests would otherwise be
        // counted in this one.
        ovl::OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
    }
    ~FakeCatalogue() override
    {
        ovl::setCatalogueLookup(nullptr);
        ovl::OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
    }

    std::map<std::int64_t, std::shared_ptr<ovl::OVLShowModel>> shows;
    std::map<std::int64_t, std::shared_ptr<ovl::OVLSeriesModel>> series;
    std::map<std::int64_t, std::shared_ptr<ovl::OVLVideoModel>> videos;

    std::shared_ptr<ovl::OVLShowModel> showModelWithID(std::int64_t id) override { return find(shows, id); }
    std::shared_ptr<ovl::OVLSeriesModel> seriesModelWithID(std::int64_t id) override { return find(series, id); }
    std::shared_ptr<ovl::OVLVideoModel> videoModelWithID(std::int64_t id) override { return find(videos, id); }
    std::vector<std::shared_ptr<ovl::OVLVideoModel>> videoModelsForContentItem(const ovl::OVLContentItem& item) override
    {
        std::vector<std::int64_t> ids;
        // The item holds its IDs as generic values, so they are converted to integers before the
        // lookup.
        for (const auto& id : item.videoIDs()) ids.push_back(ovl::integerValue(id));
        return videoModelsWithVideoIDs(ids);
    }
    std::vector<std::shared_ptr<ovl::OVLVideoModel>> videoModelsWithVideoIDs(const std::vector<std::int64_t>& ids) override
    {
        // Unknown IDs are skipped, while order and repeats are kept: with videos 1 and 3 stored,
        // asking for 3, 2, 3 gives 3, 3.
        std::vector<std::shared_ptr<ovl::OVLVideoModel>> out;
        for (auto id : ids)
            if (auto v = find(videos, id)) out.push_back(v);
        return out;
    }
    std::vector<std::shared_ptr<ovl::OVLShowModel>> showModelsForSeriesModel(const ovl::OVLSeriesModel& s) override
    {
        // The shows come out in ascending order of their map keys, not in the order a test added
        // them. The series ID is narrowed to 32 bits before it is compared with the show's.
        std::vector<std::shared_ptr<ovl::OVLShowModel>> out;
        for (auto& [id, show] : shows)
            if (show->seriesID() == static_cast<std::int32_t>(s.seriesID())) out.push_back(show);
        return out;
    }

private:
    template <class M>
    static std::shared_ptr<M> find(const std::map<std::int64_t, std::shared_ptr<M>>& m, std::int64_t id)
    {
        // Using find instead of the index operator keeps a failed lookup from adding an empty
        // entry to the map.
        auto it = m.find(id);
        return it == m.end() ? nullptr : it->second;
    }
};

inline foundation::Value json(const char* text)
{
    auto parsed = foundation::parseJson(text);
    // A mistake in a test's JSON stops the test here with the parser's message, instead of
    // surfacing later as a model with missing values.
    if (!parsed) throw std::runtime_error(parsed.error);
    return *parsed.value;
}
