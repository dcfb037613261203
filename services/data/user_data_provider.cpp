/*
 * Loads the viewer's queues and artifact answers when first asked for, keeps them in memory, and
 * writes them back together with the state of their cloud syncers. Accessors fill the cached
 * members, the syncers are built on those same queue objects, and a syncer's save callback comes
 * back through the provider, which finds the right file by object identity. Sync triggers first
 * move to the main queue; the loading and saving methods do not, so their callers must already be
 * there. Until enableCloudSync or a setup method has run there are no syncers, and the other sync
 * calls do nothing.
 */
#include "services/data/user_data_provider.h"

#include <mutex>

#include "services/data/local_urls.h"
#include "services/data/user_data_file.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"

namespace ovl {

namespace {

// Guards the shared pointer itself, not the provider behind it.
std::mutex sharedMutex;
// Returns a reference so that callers can assign the pointer; they must hold sharedMutex while
// they use it.
std::shared_ptr<OVLUserDataProvider>& sharedInstance()
{
    static std::shared_ptr<OVLUserDataProvider> provider;
    return provider;
}

// Keeps the first failure for the caller.
bool recordResult(bool saved, const foundation::Error& failure, bool& allSaved, foundation::Error* error)
{
    // Must run before allSaved is updated, because allSaved still being true is what marks the
    // first failure. With results true, false, false the second one fills *error and the third
    // leaves it alone.
    if (!saved && allSaved && error) *error = failure;
    allSaved = allSaved && saved;
    return saved;
}

}  // namespace

// Without a group container the directory stays empty. The cloud device stays null here and is
// chosen when a syncer is made.
OVLUserDataProvider::Environment OVLUserDataProvider::Environment::standard()
{
    Environment environment;
    if (auto container = OVLLocalURLs::ovl_applicationGroupSharedDirectoryURL())
        environment.userDataDirectory = container->string();
    return environment;
}

std::shared_ptr<OVLUserDataProvider> OVLUserDataProvider::sharedUserDataProvider()
{
    std::lock_guard lock(sharedMutex);
    auto& provider = sharedInstance();
    // init() runs with the lock held, and the mutex is not recursive, so nothing reached from
    // init() may ask for the shared provider.
    if (!provider) provider = init();
    return provider;
}

void OVLUserDataProvider::resetSharedUserDataProvider()
{
    std::lock_guard lock(sharedMutex);
    // Code that already holds the old provider keeps it alive; the next request builds a new one.
    sharedInstance() = nullptr;
}

std::shared_ptr<OVLUserDataProvider> OVLUserDataProvider::init() { return initWithEnvironment(Environment::standard()); }

std::shared_ptr<OVLUserDataProvider> OVLUserDataProvider::initWithEnvironment(Environment environment)
{
    // Sweeps before the provider exists, and so before it can start a save of its own.
    removeAbandonedUserDataTemporaries(environment.userDataDirectory);
    // The constructor is private, which rules out make_shared. Ownership by a shared_ptr is also
    // what makes weak_from_this() work later.
    return std::shared_ptr<OVLUserDataProvider>(new OVLUserDataProvider(std::move(environment)));
}

bool OVLUserDataProvider::handedToMainQueue(std::function<void(OVLUserDataProvider&)> call)
{
    // False means the caller is on the main thread and must do the work itself; true means the
    // work was queued and the caller must return. The queued call enters the same method again,
    // gets false here and carries on.
    if (foundation::MainQueue::isCurrent()) return false;
    // A queued call does not keep the provider alive; if it is gone by then, the call is dropped.
    std::weak_ptr<OVLUserDataProvider> weak = weak_from_this();
    foundation::MainQueue::async([weak, call = std::move(call)] {
        if (auto provider = weak.lock()) call(*provider);
    });
    return true;
}

std::shared_ptr<OVLVideoQueueModel> OVLUserDataProvider::loadQueue(const std::string& name)
{
    // A missing or unreadable file, JSON that is not an object, and a dictionary the model rejects
    // all end in a new queue under the same name.
    if (auto file = loadUserDataFile(name, environment_.userDataDirectory); file && file->isDictionary())
        if (auto queue = OVLObjectModel::initWithDictionary<OVLVideoQueueModel>(*file)) return queue;
    return OVLVideoQueueModel::initWithName(name);
}

std::shared_ptr<OVLVideoQueueModel> OVLUserDataProvider::recentlyWatchedVideosQueue()
{
    if (!recentlyWatched_) {
        // The cap is set once the file's entries are in the queue, and again after each load from
        // file.
        recentlyWatched_ = loadQueue(kRecentlyWatchedVideosName);
        recentlyWatched_->setMaximumEntryCount(kRecentlyWatchedMaximumEntryCount);
    }
    return recentlyWatched_;
}

std::shared_ptr<OVLVideoQueueModel> OVLUserDataProvider::favoriteVideosQueue()
{
    if (!favorites_) favorites_ = loadQueue(kFavoriteVideosName);
    return favorites_;
}

std::shared_ptr<OVLArtifactUserDataModel> OVLUserDataProvider::artifactsUserData()
{
    if (!artifacts_) {
        auto file = loadUserDataFile(OVLArtifactUserDataModel::kProviderInstanceName, environment_.userDataDirectory);
        if (file && file->isDictionary()) artifacts_ = OVLObjectModel::initWithDictionary<OVLArtifactUserDataModel>(*file);
        if (!artifacts_) {
            artifacts_ = std::make_shared<OVLArtifactUserDataModel>();
            // The file path is built from the item's name, so a new model needs this name for its
            // save to land where the next load looks.
            artifacts_->setName(OVLArtifactUserDataModel::kProviderInstanceName);
        }
    }
    return artifacts_;
}

std::shared_ptr<OVLVideoQueueCloudSync> OVLUserDataProvider::makeSyncer(const char* zone, const char* type,
                                                                       const std::shared_ptr<OVLVideoQueueModel>& queue)
{
    // The provider owns the syncer and the syncer is given this callback; a strong pointer here
    // could keep both alive for good.
    std::weak_ptr<OVLUserDataProvider> weak = weak_from_this();
    OVLVideoQueueCloudSync::Environment syncEnvironment{
        environment_.cloudDevice ? environment_.cloudDevice : cloud::Device::current(),
        environment_.userDataDirectory,
        [weak](const std::shared_ptr<OVLVideoQueueModel>& saved) {
            auto provider = weak.lock();
            if (!provider) return;
            foundation::Error error;
            // Goes through the provider rather than straight to the file, so the syncer's state is
            // saved along with the queue.
            if (!provider->saveUserDataForUserDataProviderModel(saved, &error))
                foundation::logf("User data save error: %s", error.description().c_str());
        }};
    return OVLVideoQueueCloudSync::initWithContainerIdentifier(environment_.cloudContainerIdentifier, zone, type, queue,
                                                               std::move(syncEnvironment));
}

void OVLUserDataProvider::setupFavoritesSyncer()
{
    // The accessor loads the queue if needed, so the syncer works on the same object that the
    // provider hands out and saves.
    favoritesSyncer_ = makeSyncer(kFavoriteVideosZoneName, kFavoriteVideoRecordType, favoriteVideosQueue());
}

void OVLUserDataProvider::setupRecentlyWatchedSyncer()
{
    recentlySyncer_ = makeSyncer(kWatchedVideosZoneName, kWatchedVideoRecordType, recentlyWatchedVideosQueue());
}

void OVLUserDataProvider::enableCloudSync()
{
    if (handedToMainQueue([](OVLUserDataProvider& p) { p.enableCloudSync(); })) return;
    // The flag keeps repeated calls from replacing the syncers, since the setup methods build a
    // new one whenever they run. Initialisation below is requested on every call.
    if (!syncersCreated_) {
        syncersCreated_ = true;
        setupFavoritesSyncer();
        setupRecentlyWatchedSyncer();
    }
    favoritesSyncer_->initializeCloudKit();
    recentlySyncer_->initializeCloudKit();
}

void OVLUserDataProvider::syncAllCloudData()
{
    if (handedToMainQueue([](OVLUserDataProvider& p) { p.syncAllCloudData(); })) return;
    if (favoritesSyncer_) favoritesSyncer_->synchronize();
    if (recentlySyncer_) recentlySyncer_->synchronize();
}

void OVLUserDataProvider::syncCloudDataWithNotification(const cloud::CloudNotification& notification)
{
    // The notification is captured by copy because the caller's reference may be gone when the
    // queued call runs.
    if (handedToMainQueue([notification](OVLUserDataProvider& p) { p.syncCloudDataWithNotification(notification); }))
        return;
    if (notification.notificationType != cloud::NotificationType::RecordZone || !notification.recordZoneID) return;
    const std::string& zone = notification.recordZoneID->zoneName;
    if (favoritesSyncer_ && favoritesSyncer_->recordZoneName() == zone) favoritesSyncer_->synchronize();
    if (recentlySyncer_ && recentlySyncer_->recordZoneName() == zone) recentlySyncer_->synchronize();
}

bool OVLUserDataProvider::saveUserDataWithError(foundation::Error* error)
{
    bool allSaved = true;
    foundation::Error failure;
    // Tests the members, not the accessors: an accessor would load an item nobody has used just to
    // write it back.
    if (recentlyWatched_) recordResult(saveUserRecentlyWatchedDataWithError(&failure), failure, allSaved, error);
    if (favorites_) recordResult(saveUserFavoritesDataWithError(&failure), failure, allSaved, error);
    if (artifacts_) recordResult(saveUserArtifactsDataWithError(&failure), failure, allSaved, error);
    return allSaved;
}

bool OVLUserDataProvider::saveUserDataForUserDataProviderModel(const std::shared_ptr<foundation::Object>& model,
                                                               foundation::Error* error)
{
    // Compares addresses, not contents, so an equal copy does not match. The accessors may load an
    // item during the search. A null model skips all three tests, is logged and returns true.
    if (model && model == std::static_pointer_cast<foundation::Object>(recentlyWatchedVideosQueue()))
        return saveUserRecentlyWatchedDataWithError(error);
    if (model && model == std::static_pointer_cast<foundation::Object>(favoriteVideosQueue()))
        return saveUserFavoritesDataWithError(error);
    if (model && model == std::static_pointer_cast<foundation::Object>(artifactsUserData()))
        return saveUserArtifactsDataWithError(error);
    foundation::logf("saveUserDataForUserDataProviderModel - non-supported model object = %p",
                     static_cast<const void*>(model.get()));
    return true;
}

bool OVLUserDataProvider::saveQueue(const std::shared_ptr<OVLVideoQueueModel>& queue,
                                    const std::shared_ptr<OVLVideoQueueCloudSync>& syncer, foundation::Error* error)
{
    bool allSaved = true;
    foundation::Error failure;
    // The ovl:: prefix is needed: the member function of the same name would otherwise hide the
    // free function.
    recordResult(ovl::saveUserDataItem(*queue, environment_.userDataDirectory, &failure), failure, allSaved, error);
    if (syncer) recordResult(syncer->saveSyncStateModelUserDataWithError(&failure), failure, allSaved, error);
    return allSaved;
}

bool OVLUserDataProvider::saveUserRecentlyWatchedDataWithError(foundation::Error* error)
{
    return saveQueue(recentlyWatchedVideosQueue(), recentlySyncer_, error);
}

bool OVLUserDataProvider::saveUserFavoritesDataWithError(foundation::Error* error)
{
    return saveQueue(favoriteVideosQueue(), favoritesSyncer_, error);
}

bool OVLUserDataProvider::saveUserArtifactsDataWithError(foundation::Error* error)
{
    return ovl::saveUserDataItem(*artifactsUserData(), environment_.userDataDirectory, error);
}

bool OVLUserDataProvider::saveUserDataItem(const OVLUserDataProtocol& item, foundation::Error* error)
{
    // Being static, this looks up the group container itself and does not use a provider's
    // environment. With no container the empty path makes the save fail with the no-directory
    // error.
    auto container = OVLLocalURLs::ovl_applicationGroupSharedDirectoryURL();
    return ovl::saveUserDataItem(item, container ? container->string() : std::string(), error);
}

}  // namespace ovl
