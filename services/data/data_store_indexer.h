#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/data/data_store.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/object.h"
#include "platform/searchindex/searchable_index.h"

namespace ovl {

// Puts the catalogue's videos, shows, episodes and series into the device's
// search index "kOVLDataStoreIndexerIndex", each kind in its own domain, so
// that the system search finds them; an item's identifier is the content's
// sharing URL. The store asks for one kind after that kind's feed loaded:
// the store's models of the kind are taken as they are then, and when the
// request's turn comes the kind's domain is cleared and they are indexed (so
// a request that waits behind others never makes the store load a kind
// again, as after a purge). Requests arrive on the main thread (the index queue) and run
// one after the other; the items go to the index in batches of
// kItemsPerBatch, each built once the one before is written, so a whole
// catalogue's items are never held at once. The index answers on its own
// thread and every next step comes back to the main queue. Blocks hold the
// indexer weakly.
class OVLDataStoreIndexer : public foundation::Object, public OVLDataStoreIndexing {
    FOUNDATION_OBJECT(OVLDataStoreIndexer)
public:
    static constexpr const char* kIndexName = "kOVLDataStoreIndexerIndex";
    static constexpr const char* kVideosDomain = "videos";
    static constexpr const char* kShowsDomain = "shows";
    static constexpr const char* kEpisodesDomain = "episodes";
    static constexpr const char* kSeriesDomain = "series";
    static constexpr std::size_t kItemsPerBatch = 500;

    // Null when the device offers no indexing; otherwise an indexer of the
    // store (held weakly) over the named index.
    static std::shared_ptr<OVLDataStoreIndexer> initWithDataStore(const std::shared_ptr<OVLDataStore>& store);
    // The same over a given index (tests).
    static std::shared_ptr<OVLDataStoreIndexer> initWithDataStore(const std::shared_ptr<OVLDataStore>& store,
                                                                  std::shared_ptr<searchindex::SearchableIndex> index);

    std::shared_ptr<OVLDataStore> dataStore() const { return dataStore_.lock(); }
    searchindex::SearchableIndex& index() const { return *index_; }
    foundation::DispatchQueue& indexQueue() const { return foundation::DispatchQueue::main(); }

    void indexVideos() override;
    // Asks for the videos again unless a request for them has not built any
    // item yet: that one's items take the tag names as they are when built.
    void indexVideosForNewTagNames() override;
    void indexShows() override;
    void indexEpisodes() override;
    void indexSeries() override;

    // Whether work asked for is not all written yet: true from a request
    // until the last item of the last request is in the index (main thread).
    bool isIndexing() const { return working_; }
    // Requests not yet started, and the one whose domain is being cleared (main thread).
    std::size_t waitingRequests() const { return jobs_.size() + (clearing_ ? 1 : 0); }

    void indexVideosModels(const VideoList& models);
    void indexShowModels(const ShowList& models);
    void indexEpisodeShowModels(const ShowList& models);
    void indexSeriesModels(const SeriesList& models);

    searchindex::SearchableItemAttributeSet searchableItemAttributeSetForVideoModel(const OVLVideoModel& video) const;
    searchindex::SearchableItemAttributeSet searchableItemAttributeSetForShowModel(const OVLShowModel& show) const;
    searchindex::SearchableItemAttributeSet searchableItemAttributeSetForSeriesModel(const OVLSeriesModel& series) const;

    OVLDataStoreIndexer() = default;

private:
    // The next items of a piece of indexing work, at most `limit` of them;
    // none once every model has been read.
    using ItemBatches = std::function<std::vector<searchindex::SearchableItem>(std::size_t limit)>;
    // One piece of indexing work: the domain it clears first (none: nothing
    // is cleared) and, built batch by batch once the clearing is done, its items.
    struct Job {
        const char* operation;
        const char* clearedDomain;
        ItemBatches items;
    };

    // Runs after every job asked for before it.
    void enqueue(Job job);
    void startNextJob();
    void startWriting(Job job);
    // Hands the index the next batch and, once it is written, the one after.
    void writeNextBatch();
    template <typename Models, typename Attributes>
    ItemBatches batchesOf(const char* domain, Models models, Attributes attributes) const;
    ItemBatches videoBatches(VideoList models) const;
    ItemBatches showBatches(const char* domain, ShowList models) const;
    ItemBatches seriesBatches(SeriesList models) const;

    std::weak_ptr<OVLDataStore> dataStore_;
    std::shared_ptr<searchindex::SearchableIndex> index_;
    // Touched on the main thread only.
    std::deque<Job> jobs_;
    bool working_ = false;
    // A request's domain is being cleared.
    bool clearing_ = false;
    // Requests for the videos domain that have not built any item yet.
    std::size_t unbuiltVideoRequests_ = 0;
    const char* currentOperation_ = nullptr;
    ItemBatches currentBatches_;
};

}  // namespace ovl
