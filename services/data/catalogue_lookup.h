#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ovl {

class OVLShowModel;
class OVLSeriesModel;
class OVLVideoModel;
class OVLContentItem;

// What the models ask of the catalogue: resolving identifiers to models. The
// catalogue store implements it and installs itself; until then nothing
// resolves.
class OVLCatalogueLookup {
public:
    virtual ~OVLCatalogueLookup() = default;
    virtual std::shared_ptr<OVLShowModel> showModelWithID(std::int64_t showID) = 0;
    virtual std::shared_ptr<OVLSeriesModel> seriesModelWithID(std::int64_t seriesID) = 0;
    virtual std::shared_ptr<OVLVideoModel> videoModelWithID(std::int64_t videoID) = 0;
    // The item's videos in the order of its videoIDs, unresolved ones skipped.
    virtual std::vector<std::shared_ptr<OVLVideoModel>> videoModelsForContentItem(const OVLContentItem& item) = 0;
    virtual std::vector<std::shared_ptr<OVLVideoModel>> videoModelsWithVideoIDs(const std::vector<std::int64_t>& ids) = 0;
    // The shows whose seriesID is the series' identifier.
    virtual std::vector<std::shared_ptr<OVLShowModel>> showModelsForSeriesModel(const OVLSeriesModel& series) = 0;
};

// The installed lookup, or null.
OVLCatalogueLookup* catalogueLookup();
// Installs the lookup the models use (the store at start; fakes in tests);
// null removes it. The caller keeps it alive while installed.
void setCatalogueLookup(OVLCatalogueLookup* lookup);

}  // namespace ovl
