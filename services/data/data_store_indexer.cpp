/*
 * Turns catalogue models into search items and writes them to the device index as a chain of
 * asynchronous steps. A request captures its model list at once and joins a queue; when its turn
 * comes, its domain is cleared if it names one, then its items are built and written batch by
 * batch until an empty batch ends the job and starts the next. Attributes are read from the models
 * only as each batch is built, so later changes to a model or a tag name still show. The queue,
 * the flags and the current batch source are unguarded, which is why completions are sent back to
 * the main queue.
 */
#include "services/data/data_store_indexer.h"

#include "services/data/model_values.h"
#include "platform/foundation/log.h"
#include "platform/foundation/object_class.h"

namespace ovl {

namespace {

// Does nothing without an error, so a completion can pass its result on unchecked.
void logFailure(const char* operation, const std::optional<foundation::Error>& error)
{
    if (error) foundation::logf("%s - error = %s", operation, error->description().c_str());
}

}  // namespace

const foundation::ClassInfo& OVLDataStoreIndexer::staticClassInfo()
{
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<OVLDataStoreIndexer>("OVLDataStoreIndexer", foundation::Object::staticClassInfo())
            .build();
    return info;
}

std::shared_ptr<OVLDataStoreIndexer> OVLDataStoreIndexer::initWithDataStore(const std::shared_ptr<OVLDataStore>& store)
{
    if (!searchindex::SearchableIndex::isIndexingAvailable()) return nullptr;
    return initWithDataStore(
        store, std::make_shared<searchindex::SearchableIndex>(kIndexName, searchindex::FileProtection::None));
}

// The indexer has to be owned by a shared pointer, because the asynchronous steps call
// shared_from_this. Availability is not checked here, only in the overload that makes its own
// index.
std::shared_ptr<OVLDataStoreIndexer> OVLDataStoreIndexer::initWithDataStore(
    const std::shared_ptr<OVLDataStore>& store, std::shared_ptr<searchindex::SearchableIndex> index)
{
    auto indexer = std::make_shared<OVLDataStoreIndexer>();
    // Kept weakly: the store holds its indexer by shared pointer, so a strong reference back would
    // keep both alive for good.
    indexer->dataStore_ = store;
    indexer->index_ = std::move(index);
    return indexer;
}

void OVLDataStoreIndexer::indexVideos()
{
    auto store = dataStore();
    if (!store) return;
    // Counted before the models are fetched and the job queued, so a tag change reported meanwhile
    // finds this request pending, and the matching decrement cannot take the unsigned count below
    // zero.
    ++unbuiltVideoRequests_;
    enqueue({"indexVideos", kVideosDomain, videoBatches(store->allVideoModels())});
}

void OVLDataStoreIndexer::indexVideosForNewTagNames()
{
    // At zero, no video request is waiting or the latest has already begun building items, perhaps
    // with the old names, so a new one is needed.
    if (unbuiltVideoRequests_ == 0) indexVideos();
}

void OVLDataStoreIndexer::indexShows()
{
    if (auto store = dataStore())
        enqueue({"indexShows", kShowsDomain, showBatches(kShowsDomain, store->allShowModels())});
}

void OVLDataStoreIndexer::indexEpisodes()
{
    if (auto store = dataStore())
        enqueue({"indexEpisodes", kEpisodesDomain, showBatches(kEpisodesDomain, store->allEpisodeShowModels())});
}

void OVLDataStoreIndexer::indexSeries()
{
    if (auto store = dataStore()) enqueue({"indexSeries", kSeriesDomain, seriesBatches(store->allSeriesModels())});
}

// A null domain skips the clearing, so these items are added to what the index already holds. Such
// jobs are left out of the unbuilt count.
void OVLDataStoreIndexer::indexVideosModels(const VideoList& models)
{
    enqueue({"indexVideosModels", nullptr, videoBatches(models)});
}

void OVLDataStoreIndexer::indexShowModels(const ShowList& models)
{
    enqueue({"indexShowModels", nullptr, showBatches(kShowsDomain, models)});
}

void OVLDataStoreIndexer::indexEpisodeShowModels(const ShowList& models)
{
    enqueue({"indexEpisodeShowModels", nullptr, showBatches(kEpisodesDomain, models)});
}

void OVLDataStoreIndexer::indexSeriesModels(const SeriesList& models)
{
    enqueue({"indexSeriesModels", nullptr, seriesBatches(models)});
}

void OVLDataStoreIndexer::enqueue(Job job)
{
    jobs_.push_back(std::move(job));
    // While a job is running, its last step picks up the new one; starting it here as well would
    // overwrite the current batch source.
    if (!working_) startNextJob();
}

void OVLDataStoreIndexer::startNextJob()
{
    working_ = !jobs_.empty();
    if (!working_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    if (!job.clearedDomain) {
        startWriting(std::move(job));
        return;
    }
    std::weak_ptr<OVLDataStoreIndexer> weak = std::static_pointer_cast<OVLDataStoreIndexer>(shared_from_this());
    const char* domain = job.clearedDomain;
    // The job has already left the queue, so this flag keeps it counted as waiting: with one more
    // job queued, waitingRequests gives 1 + 1 = 2.
    clearing_ = true;
    index_->deleteSearchableItemsWithDomainIdentifiers(
        {domain},
        [weak, job = std::move(job)](const std::optional<foundation::Error>& error) mutable {
            auto self = weak.lock();
            if (!self) return;
            self->clearing_ = false;
            // Lowered before the error check, since a failed clearing ends the request too; a
            // count left above zero would make indexVideosForNewTagNames skip every later tag
            // change. Only indexVideos queues a job that clears this domain, so each decrement has
            // its increment.
            if (std::string_view(job.clearedDomain) == kVideosDomain) --self->unbuiltVideoRequests_;
            if (error) {
                logFailure(job.operation, error);
                // The job is dropped without writing, and the queue moves on.
                self->startNextJob();
                return;
            }
            self->startWriting(std::move(job));
        },
        &indexQueue());
}

void OVLDataStoreIndexer::startWriting(Job job)
{
    // With the store gone the job is dropped, as tag names could no longer be looked up.
    if (!dataStore()) {
        startNextJob();
        return;
    }
    currentOperation_ = job.operation;
    currentBatches_ = std::move(job.items);
    writeNextBatch();
}

void OVLDataStoreIndexer::writeNextBatch()
{
    auto items = currentBatches_(kItemsPerBatch);
    if (items.empty()) {
        // Releases the model list, and must come before startNextJob, which may install the next
        // job's source in the same call.
        currentBatches_ = nullptr;
        startNextJob();
        return;
    }
    std::weak_ptr<OVLDataStoreIndexer> weak = std::static_pointer_cast<OVLDataStoreIndexer>(shared_from_this());
    index_->indexSearchableItems(
        std::move(items),
        [weak, operation = currentOperation_](const std::optional<foundation::Error>& error) {
            // A failed batch is logged and not retried; the job goes on with the next one.
            logFailure(operation, error);
            if (auto self = weak.lock()) self->writeNextBatch();
        },
        &indexQueue());
}

template <typename Models, typename Attributes>
OVLDataStoreIndexer::ItemBatches OVLDataStoreIndexer::batchesOf(const char* domain, Models models,
                                                                Attributes attributes) const
{
    // The position lives in the closure, so each call resumes where the last stopped. With 1,200
    // models that have URLs, a limit of 500 gives 500, 500, 200 and then an empty batch.
    return [domain, models = std::move(models), attributes, next = std::size_t{0}](std::size_t limit) mutable {
        std::vector<searchindex::SearchableItem> items;
        while (next < models.size() && items.size() < limit) {
            const auto& model = models[next++];
            // The identifier is the sharing URL; content without one cannot be opened from a result.
            auto url = model->sharingURL();
            // Skipped models don't count towards the limit, so an empty batch can only mean the
            // list is used up, never a run of models without URLs.
            if (!url) continue;
            items.push_back({url->absoluteString(), domain, attributes(*model)});
        }
        return items;
    };
}

OVLDataStoreIndexer::ItemBatches OVLDataStoreIndexer::videoBatches(VideoList models) const
{
    // Capturing the bare pointer works because the indexer itself holds this function and calls it
    // only from writeNextBatch.
    return batchesOf(kVideosDomain, std::move(models),
                     [this](const OVLVideoModel& video) { return searchableItemAttributeSetForVideoModel(video); });
}

// Shows and episodes share one model type, so the caller's domain is what tells them apart in the
// index.
OVLDataStoreIndexer::ItemBatches OVLDataStoreIndexer::showBatches(const char* domain, ShowList models) const
{
    return batchesOf(domain, std::move(models),
                     [this](const OVLShowModel& show) { return searchableItemAttributeSetForShowModel(show); });
}

OVLDataStoreIndexer::ItemBatches OVLDataStoreIndexer::seriesBatches(SeriesList models) const
{
    return batchesOf(kSeriesDomain, std::move(models),
                     [this](const OVLSeriesModel& series) { return searchableItemAttributeSetForSeriesModel(series); });
}

searchindex::SearchableItemAttributeSet OVLDataStoreIndexer::searchableItemAttributeSetForVideoModel(
    const OVLVideoModel& video) const
{
    searchindex::SearchableItemAttributeSet attributes(searchindex::kContentTypeMovie);
    attributes.title = video.presentationTitle();
    attributes.contentDescription = video.descriptionText();
    attributes.duration = video.durationInSeconds();
    if (auto store = dataStore()) {
        for (const auto& tagID : video.tagIDs()) {
            std::string name = store->tagNameWithTagID(integerValue(tagID));
            // A tag whose name comes back empty adds no keyword.
            if (!name.empty()) attributes.keywords.push_back(std::move(name));
        }
    }
    return attributes;
}

searchindex::SearchableItemAttributeSet OVLDataStoreIndexer::searchableItemAttributeSetForShowModel(
    const OVLShowModel& show) const
{
    searchindex::SearchableItemAttributeSet attributes(searchindex::kContentTypeItem);
    attributes.title = show.seriesShowPresentationTitle();
    attributes.contentDescription = show.descriptionText();
    return attributes;
}

searchindex::SearchableItemAttributeSet OVLDataStoreIndexer::searchableItemAttributeSetForSeriesModel(
    const OVLSeriesModel& series) const
{
    searchindex::SearchableItemAttributeSet attributes(searchindex::kContentTypeItem);
    attributes.title = series.presentationTitle();
    attributes.contentDescription = series.descriptionText();
    return attributes;
}

}  // namespace ovl
