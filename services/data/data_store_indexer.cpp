#include "services/data/data_store_indexer.h"

#include "services/data/model_values.h"
#include "platform/foundation/log.h"
#include "platform/foundation/object_class.h"

namespace ovl {

namespace {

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

std::shared_ptr<OVLDataStoreIndexer> OVLDataStoreIndexer::initWithDataStore(
    const std::shared_ptr<OVLDataStore>& store, std::shared_ptr<searchindex::SearchableIndex> index)
{
    auto indexer = std::make_shared<OVLDataStoreIndexer>();
    indexer->dataStore_ = store;
    indexer->index_ = std::move(index);
    return indexer;
}

void OVLDataStoreIndexer::indexVideos()
{
    reindex("indexVideos", kVideosDomain,
            [](OVLDataStoreIndexer& self, OVLDataStore& store) { self.indexVideosModels(store.allVideoModels()); });
}

void OVLDataStoreIndexer::indexShows()
{
    reindex("indexShows", kShowsDomain,
            [](OVLDataStoreIndexer& self, OVLDataStore& store) { self.indexShowModels(store.allShowModels()); });
}

void OVLDataStoreIndexer::indexEpisodes()
{
    reindex("indexEpisodes", kEpisodesDomain, [](OVLDataStoreIndexer& self, OVLDataStore& store) {
        self.indexEpisodeShowModels(store.allEpisodeShowModels());
    });
}

void OVLDataStoreIndexer::indexSeries()
{
    reindex("indexSeries", kSeriesDomain,
            [](OVLDataStoreIndexer& self, OVLDataStore& store) { self.indexSeriesModels(store.allSeriesModels()); });
}

void OVLDataStoreIndexer::reindex(const char* operation, const char* domain,
                                  std::function<void(OVLDataStoreIndexer&, OVLDataStore&)> indexModels)
{
    std::weak_ptr<OVLDataStoreIndexer> weak = std::static_pointer_cast<OVLDataStoreIndexer>(shared_from_this());
    indexQueue().async([weak, operation, domain, indexModels] {
        auto self = weak.lock();
        if (!self) return;
        self->index_->deleteSearchableItemsWithDomainIdentifiers(
            {domain}, [weak, operation, indexModels](const std::optional<foundation::Error>& error) {
                if (error) {
                    logFailure(operation, error);
                    return;
                }
                auto strong = weak.lock();
                if (!strong) return;
                strong->indexQueue().async([weak, indexModels] {
                    auto indexer = weak.lock();
                    if (!indexer) return;
                    if (auto store = indexer->dataStore()) indexModels(*indexer, *store);
                });
            });
    });
}

template <typename Models, typename Attributes>
void OVLDataStoreIndexer::indexModels(const char* operation, const char* domain, const Models& models,
                                      Attributes attributes)
{
    std::vector<searchindex::SearchableItem> items;
    for (const auto& model : models) {
        // The identifier is the sharing URL; content without one cannot be opened from a result.
        auto url = model->sharingURL();
        if (!url) continue;
        items.push_back({url->absoluteString(), domain, attributes(*model)});
    }
    submit(operation, std::move(items));
}

void OVLDataStoreIndexer::submit(const char* operation, std::vector<searchindex::SearchableItem> items)
{
    index_->indexSearchableItems(std::move(items),
                                 [operation](const std::optional<foundation::Error>& error) { logFailure(operation, error); });
}

void OVLDataStoreIndexer::indexVideosModels(const VideoList& models)
{
    indexModels("indexVideosModels", kVideosDomain, models,
                [this](const OVLVideoModel& video) { return searchableItemAttributeSetForVideoModel(video); });
}

void OVLDataStoreIndexer::indexShowModels(const ShowList& models)
{
    indexModels("indexShowModels", kShowsDomain, models,
                [this](const OVLShowModel& show) { return searchableItemAttributeSetForShowModel(show); });
}

void OVLDataStoreIndexer::indexEpisodeShowModels(const ShowList& models)
{
    indexModels("indexEpisodeShowModels", kEpisodesDomain, models,
                [this](const OVLShowModel& show) { return searchableItemAttributeSetForShowModel(show); });
}

void OVLDataStoreIndexer::indexSeriesModels(const SeriesList& models)
{
    indexModels("indexSeriesModels", kSeriesDomain, models,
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
