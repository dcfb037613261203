/*
 * Keeps the favorite and recently watched flags of the video models in step with the user data
 * queues, and exports a random pick of videos to a file. The update methods change only a queue;
 * the observers set up by observeQueues then carry the change to queueDidChange, which either
 * updates model flags or saves the user data. Reading goes the other way, from the IDs in a queue
 * to models. observeQueues therefore has to run before queue changes can reach the flags, and it
 * needs userData_ to be set.
 */
#include <algorithm>
#include <set>

#include "services/data/data_store.h"
#include "services/data/main_thread_call.h"
#include "services/data/random_collections.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/atomic_write.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"

namespace ovl {

using foundation::ObservingOptions;
using foundation::Value;

namespace {

constexpr const char* kFavoriteVideoModels = "favoriteVideoModels";
constexpr const char* kRecentlyWatchedVideoModels = "recentlyWatchedVideoModels";
constexpr const char* kQueueIDsKey = "ascendingVideoModelIDs";

// Anything but an array gives an empty set, and entries that are not integers are skipped, so a
// change without an old or new value counts as one with no IDs.
std::set<std::int64_t> idSet(const Value& ids)
{
    std::set<std::int64_t> out;
    if (auto* list = ids.getArray())
        for (const auto& id : *list)
            if (auto i = id.getInteger()) out.insert(*i);
    return out;
}

}  // namespace

void OVLDataStore::observeQueues()
{
    // shared_from_this needs the store to be owned by a shared_ptr already, so this cannot run
    // from the constructor. The observers hold the store weakly, which keeps them from prolonging
    // its life.
    std::weak_ptr<OVLDataStore> weak = std::static_pointer_cast<OVLDataStore>(shared_from_this());
    // Prior asks for an extra call before the change, which queueDidChange needs to announce it in
    // time. Old and New supply the two ID lists it compares.
    const auto options = ObservingOptions::New | ObservingOptions::Old | ObservingOptions::Prior;
    standingObservations_.observe(userData_->recentlyWatchedVideosQueue(), kQueueIDsKey, options,
                                  [weak](const foundation::Change& change) {
                                      if (auto store = weak.lock())
                                          store->queueDidChange(change, kRecentlyWatchedVideoModels, false);
                                  });
    standingObservations_.observe(userData_->favoriteVideosQueue(), kQueueIDsKey, options,
                                  [weak](const foundation::Change& change) {
                                      if (auto store = weak.lock())
                                          store->queueDidChange(change, kFavoriteVideoModels, true);
                                  });
}

// Runs twice for a queue change: the prior call only announces it under key, and the second call
// does the work and closes the announcement. The favorites argument selects both the flag to set
// and the data to save.
void OVLDataStore::queueDidChange(const foundation::Change& change, const char* key, bool favorites)
{
    if (change.isPrior) {
        willChangeValueForKey(key);
        return;
    }
    const bool active = foundation::ApplicationLifecycle::shared().state() == foundation::ApplicationState::Active;
    // Saving without loading needs both conditions. If the videos are already loaded, the other
    // branch runs even in the background, so that the models in memory do not go stale.
    if (!active && !videoDataLoaded_) {
        // A change in the background (cloud sync, a watch request) is stored
        // without loading the video list.
        foundation::Error error;
        bool saved = favorites ? userData_->saveUserFavoritesDataWithError(&error)
                               : userData_->saveUserRecentlyWatchedDataWithError(&error);
        if (!saved) foundation::log("Save Error: " + error.description());
    } else {
        // Only the differences are applied. With {1, 2, 3} before and {2, 3, 4} after, video 1
        // loses its flag, video 4 gains it, and 2 and 3 are not touched.
        auto before = idSet(change.oldValue), after = idSet(change.newValue);
        auto setFlag = [&](std::int64_t id, bool on) {
            auto it = videoModels_.find(id);
            // A queue may hold IDs that have no loaded model; these are passed over.
            if (it == videoModels_.end()) return;
            if (favorites)
                it->second->setFavorite(on);
            else
                it->second->setRecentlyWatched(on);
        };
        // Loading has to come before the loops, because setFlag finds only models that are already
        // in videoModels_.
        loadAllVideosIfEmpty();
        for (auto id : before)
            if (!after.count(id)) setFlag(id, false);
        for (auto id : after)
            if (!before.count(id)) setFlag(id, true);
    }
    // Reached from both branches, also after a failed save, so that the earlier
    // willChangeValueForKey call gets its counterpart.
    didChangeValueForKey(key);
}

void OVLDataStore::observeArtifact(const std::shared_ptr<OVLArtifactModel>& artifact)
{
    std::weak_ptr<OVLDataStore> weak = std::static_pointer_cast<OVLDataStore>(shared_from_this());
    // The artifact is held weakly too, since a strong capture would let its own observation keep
    // it alive.
    std::weak_ptr<OVLArtifactModel> weakArtifact = artifact;
    artifactObservations_.observe(artifact, "hasBeenAnswered", ObservingOptions::New,
                                  [weak, weakArtifact](const foundation::Change& change) {
                                      auto store = weak.lock();
                                      auto model = weakArtifact.lock();
                                      if (!store || !model) return;
                                      auto answers = store->userData_->artifactsUserData();
                                      // Only a boolean true records the artifact as answered; a
                                      // new value of false, or of another kind, removes its ID.
                                      if (change.newValue == Value(true))
                                          answers->addArtifactID(model->artifactID());
                                      else
                                          answers->removeArtifactID(model->artifactID());
                                  });
}
VideoList OVLDataStore::favoriteVideoModels()
{
    return callOnMainThread([&]() -> VideoList {
        // The queue's descending order is kept in the list of IDs that is looked up.
        auto ids = userData_->favoriteVideosQueue()->descendingVideoModelIDs();
        return videoModelsWithVideoIDs(std::vector<std::int64_t>(ids.begin(), ids.end()));
    });
}
VideoList OVLDataStore::recentlyWatchedVideoModels()
{
    return callOnMainThread([&]() -> VideoList {
        auto ids = userData_->recentlyWatchedVideosQueue()->descendingVideoModelIDs();
        return videoModelsWithVideoIDs(std::vector<std::int64_t>(ids.begin(), ids.end()));
    });
}
// Changes the queue alone. The model's flag follows through queueDidChange, so setting it here as
// well would be redundant.
void OVLDataStore::updateFavoriteForVideoID(bool favorite, std::int32_t videoID)
{
    return callOnMainThread([&]() -> void {
        auto queue = userData_->favoriteVideosQueue();
        if (favorite)
            queue->addVideoWithID(videoID);
        else
            queue->removeVideoWithID(videoID);
    });
}

void OVLDataStore::updateFavoriteForVideoModel(bool favorite, const OVLVideoModel& video)
{
    // Only the ID is read; the model passed in is not changed here.
    updateFavoriteForVideoID(favorite, video.videoID());
}
void OVLDataStore::updateRecentlyWatchedForVideoID(bool recentlyWatched, std::int32_t videoID)
{
    return callOnMainThread([&]() -> void {
        auto queue = userData_->recentlyWatchedVideosQueue();
        if (recentlyWatched)
            queue->addVideoWithID(videoID);
        else
            queue->removeVideoWithID(videoID);
    });
}

void OVLDataStore::updateRecentlyWatchedForVideoModel(bool recentlyWatched, const OVLVideoModel& video)
{
    updateRecentlyWatchedForVideoID(recentlyWatched, video.videoID());
}

bool OVLDataStore::saveUserDataWithError(foundation::Error* error)
{
    return callOnMainThread([&] { return userData_->saveUserDataWithError(error); });
}
void OVLDataStore::clearUserHistory()
{
    return callOnMainThread([&]() -> void {
        // Flags are cleared before the queue is emptied, because favoriteVideoModels builds its
        // list from that queue and would find nothing afterwards. The same order holds for the
        // recently watched videos. These calls enter callOnMainThread again from inside it, so it
        // must run nested work in place.
        for (const auto& video : favoriteVideoModels()) video->setFavorite(false);
        userData_->favoriteVideosQueue()->removeAllVideoModels();
        for (const auto& video : recentlyWatchedVideoModels()) video->setRecentlyWatched(false);
        userData_->recentlyWatchedVideosQueue()->removeAllVideoModels();
        userData_->artifactsUserData()->removeAllArtifactIDs();
        auto& defaults = foundation::UserDefaults::standard();
        for (const char* key : {"kOVLQuickPicksViewControllerSelectedTagIdentifier",
                                "kOVLQuickPicksViewControllerActiveVideoModelIDs",
                                "kOVLQuickPicksViewControllerContentOffset"})
            defaults.removeObjectForKey(key);
        foundation::Error error;
        // Saving comes last so that it covers the emptied queues and artifact IDs. A failure is
        // only logged, and the history stays cleared in memory.
        if (!saveUserDataWithError(&error)) foundation::log("User data save error: " + error.description());
    });
}
void OVLDataStore::updateWatchVideoCollectionAtURL(const std::filesystem::path& file, int maxVideoCount,
                                                   WatchCompletion completion)
{
    return callOnMainThread([&]() -> void {
        auto candidates = allVideoModels();
        // This filters a local copy, so the store's own list is unaffected. Videos already marked
        // as favorite or recently watched are left out, as are content types 2 and 3.
        std::erase_if(candidates, [](const auto& video) {
            return video->isFavorite() || video->isRecentlyWatched() || video->contentType() == 2 ||
                   video->contentType() == 3;
        });
        // A negative count is raised to 0 before the cast; otherwise -1 would become a huge size_t
        // and let every candidate through. The random subset is then shuffled, so its order is
        // random too.
        auto chosen = gvn_shuffledArray(
            gvn_randomSubarrayWithMaxObjectCount(candidates, static_cast<std::size_t>(std::max(maxVideoCount, 0))));
        // The representations are taken here, on the calling thread; only the
        // write runs on the store's queue.
        foundation::Array representations;
        representations.reserve(chosen.size());
        for (const auto& video : chosen) representations.push_back(video->watchKitRepresentation());
        // Makes the completion optional. It is called from the queued operation, not from the
        // caller's thread, once for either outcome.
        auto finish = [completion](bool ok, std::optional<foundation::Error> error) {
            if (completion) completion(ok, error);
        };
        // Copied so that the operation works on captured values alone and does not touch the store
        // from the queue.
        const std::string domain = errorDomain();
        queue().addOperation([file, representations = std::move(representations), finish, domain]() {
            Value document = Value::dictionary({{"videos", Value(representations)}});
            // Checked before writing, so a document that cannot become JSON leaves any existing
            // file as it was.
            if (!foundation::isValidJsonObject(document)) {
                finish(false, foundation::Error::withDescription(
                                  domain, kWatchDataError, "Unable to generate WatchKit video dictionary representation data"));
                return;
            }
            foundation::Error error;
            bool written = foundation::writeFileAtomically(file.string(), foundation::writeJson(document, true), &error);
            finish(written, written ? std::nullopt : std::optional<foundation::Error>(error));
        });
    });
}

}  // namespace ovl
