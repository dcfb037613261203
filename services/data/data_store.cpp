/*
 * Creates the catalogue store and connects it to its synchroniser, user data and indexer.
 * sharedDataStore goes through create to setUp, which registers the store as the synchroniser's
 * delegate, starts its observations and publishes it as the catalogue lookup. The accessors here
 * hop to the main thread, so the fields they read need no lock of their own. willChange and
 * didChange share gettersRunning_ with GetterScope to decide whether observers hear of a change.
 */
#include "services/data/data_store.h"

#include <mutex>

#include "services/data/data_settings.h"
#include "services/data/data_store_indexer.h"
#include "services/data/main_thread_call.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/log.h"
#include "platform/foundation/object_class.h"

namespace ovl {

namespace {

std::mutex& sharedMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<OVLDataStore>& sharedSlot()
{
    static auto* slot = new std::shared_ptr<OVLDataStore>();
    return *slot;
}

}  // namespace

const foundation::ClassInfo& OVLDataStore::staticClassInfo()
{
    using C = OVLDataStore;
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLDataStore", foundation::Object::staticClassInfo())
            .readonly("videoDataLoaded", &C::videoDataLoaded, &C::videoDataLoaded_)
            .readonly("tagDataLoaded", &C::tagDataLoaded, &C::tagDataLoaded_)
            .build();
    return info;
}

std::shared_ptr<OVLDataStore> OVLDataStore::sharedDataStore()
{
    {
        std::lock_guard lock(sharedMutex());
        // The lock ends with this block, before the hop to the main thread. Held across it, a
        // waiting worker would block the main thread, which takes the same mutex in make.
        if (auto& slot = sharedSlot()) return slot;
    }
    // The store is made on the main thread (its observations and the
    // synchroniser belong there); a worker that asks first waits for it.
    auto make = [] {
        std::lock_guard lock(sharedMutex());
        auto& slot = sharedSlot();
        // Checked again because two workers can both have found the slot empty; the second then
        // gets the first one's store. The mutex is not recursive, so nothing called while the
        // store is made here may ask for sharedDataStore.
        if (!slot) {
            slot = create(OVLDataAPISynchronizer::create(), OVLUserDataProvider::sharedUserDataProvider());
            // Without indexing on the device the store has no indexer.
            if (auto indexer = OVLDataStoreIndexer::initWithDataStore(slot)) slot->setDataIndexer(indexer);
        }
        return slot;
    };
    return callOnMainThread(make);
}

void OVLDataStore::resetSharedDataStore()
{
    std::lock_guard lock(sharedMutex());
    // Drops only the slot's reference: other holders keep the old store alive, and the next
    // sharedDataStore call makes a new one.
    sharedSlot().reset();
}

foundation::OperationQueue& OVLDataStore::queue()
{
    static auto* operations = new foundation::OperationQueue();
    return *operations;
}

std::string OVLDataStore::errorDomain() { return OVLDataSettings::shared().bundleIdentifier + ".DataStore"; }

std::shared_ptr<OVLDataStore> OVLDataStore::create(std::shared_ptr<OVLDataAPISynchronizer> synchronizer,
                                                   std::shared_ptr<OVLUserDataProvider> userData)
{
    return callOnMainThread([&] {
        auto store = std::make_shared<OVLDataStore>();
        // Kept out of the constructor because shared_from_this works only once a shared_ptr owns
        // the store.
        store->setUp(std::move(synchronizer), std::move(userData));
        return store;
    });
}

void OVLDataStore::setUp(std::shared_ptr<OVLDataAPISynchronizer> synchronizer,
                         std::shared_ptr<OVLUserDataProvider> userData)
{
    resetCachedModels();
    synchronizer_ = std::move(synchronizer);
    synchronizer_->setDelegate(std::static_pointer_cast<OVLDataStore>(shared_from_this()));
    userData_ = std::move(userData);
    // The store owns these observations, so a strong pointer in their blocks would keep it alive
    // through itself.
    std::weak_ptr<OVLDataStore> weak = std::static_pointer_cast<OVLDataStore>(shared_from_this());
    standingObservations_.observe(shared_from_this(), "videoDataLoaded", foundation::ObservingOptions::New,
                                  [weak](const foundation::Change& change) {
                                      auto store = weak.lock();
                                      // Only a change to true starts cloud sync; a change back to
                                      // false is ignored.
                                      if (store && change.newValue == foundation::Value(true))
                                          store->userData_->enableCloudSync();
                                  });
    // A new feed dictionary gives every failed lazy load a file to read again,
    // also when the synchronisation that brought it finds no feed changed.
    standingObservations_.observe(synchronizer_, "feedDictionary", foundation::ObservingOptions::New,
                                  [weak](const foundation::Change&) {
                                      if (auto store = weak.lock()) store->failedLazyLoads_.clear();
                                  });
    observeQueues();
    setCatalogueLookup(this);
}

OVLDataStore::~OVLDataStore()
{
    // A newer store may have taken over the lookup. If B was set up after A, destroying A leaves B
    // registered.
    if (catalogueLookup() == this) setCatalogueLookup(nullptr);
}

std::shared_ptr<OVLDataStoreIndexing> OVLDataStore::dataIndexer() const
{
    return callOnMainThread([&] { return dataIndexer_; });
}

void OVLDataStore::setDataIndexer(std::shared_ptr<OVLDataStoreIndexing> indexer)
{
    callOnMainThread([&] { dataIndexer_ = std::move(indexer); });
}

bool OVLDataStore::videoDataLoaded() const
{
    return callOnMainThread([&] { return videoDataLoaded_; });
}

bool OVLDataStore::tagDataLoaded() const
{
    return callOnMainThread([&] { return tagDataLoaded_; });
}

OVLDataStore::GetterScope::GetterScope(OVLDataStore& owner, const char* name) : store(owner), key(name)
{
    // A nested scope for the same key inserts nothing, so only the outermost one removes the key
    // when it ends.
    inserted = store.gettersRunning_.insert(key).second;
}

OVLDataStore::GetterScope::~GetterScope()
{
    if (inserted) store.gettersRunning_.erase(key);
}

void OVLDataStore::willChange(const char* key)
{
    // While a getter for this key runs, a change it makes, such as loading the value, is not
    // announced. Both calls of a pair must fall on the same side of a GetterScope, or observers
    // get one without the other.
    if (!gettersRunning_.count(std::string_view(key))) willChangeValueForKey(key);
}

void OVLDataStore::didChange(const char* key)
{
    if (!gettersRunning_.count(std::string_view(key))) didChangeValueForKey(key);
}

}  // namespace ovl
