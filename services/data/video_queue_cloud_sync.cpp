/*
 * Keeps a dated queue of videos in step with a zone of the account's private cloud database, one
 * record per video. Start-up loads the saved sync state, checks the account, then finds or creates
 * the zone and its subscription; after that a run pushes pending versions and pulls what changed
 * in the zone. Local edits reach the sync state through the queue observer, and answers from the
 * server reach it through the same merge; results go back to the queue in main-queue blocks. The
 * sync state, zone and run flags are guarded by internalSyncDispatchQueue_, while work on the
 * video queue itself is posted to the main queue. Callbacks hold the syncer weakly, so a late
 * answer finds nothing once it is gone.
 */
#include "services/data/video_queue_cloud_sync.h"

#include <cmath>
#include <cstdlib>

#include "services/data/entry_milliseconds.h"
#include "services/data/local_urls.h"
#include "services/data/user_data_file.h"
#include "platform/cloud/record_operations.h"
#include "platform/cloud/retry_delay.h"
#include "platform/cloud/zone_operations.h"
#include "platform/foundation/base64.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/number_from_text.h"

namespace ovl {

using cloud::CloudError;
using cloud::CloudErrorCode;

namespace {

// Written as a date but compared as whole milliseconds: versionOfRecord converts it on the way in
// and recordForSave on the way out, so both sides of a comparison have the same precision.
constexpr const char* kDateField = "date";
// A removed video keeps its record as a removal: "date" is when it was
// removed and "removed" is 1, so that a save with an earlier date loses.
constexpr const char* kRemovedField = "removed";
// Both settings are in seconds and shared by all syncers of the process. They are atomic because a
// check on another thread may read them while a setter runs.
std::atomic<double> accountCheckTimeout{30.0};
// 30.0 * 24 * 3600 is 2,592,000 seconds, thirty days.
std::atomic<double> removalRetentionSeconds{30.0 * 24 * 3600};

// Account checks of every syncer, one at a time.
foundation::SerialQueue& accountCheckQueue()
{
    // Created on first use and then shared. A running check suspends this queue and its end
    // resumes it, so a check that never finished would hold up the checks of all the other syncers
    // too.
    static foundation::SerialQueue queue("ovlvideoqueuecloudsync.internal.async");
    return queue;
}

// Takes the picture of the queue that change detection and the first push work from. An entry
// without a date, or with one that does not fit a millisecond count, is left out and so is not
// offered to the zone.
std::map<std::int32_t, std::int64_t> entryMillisecondsOf(const OVLVideoQueueModel& queue)
{
    std::map<std::int32_t, std::int64_t> entries;
    for (auto videoID : queue.ascendingVideoModelIDs())
        if (auto date = queue.dateForID(videoID))
            if (auto milliseconds = millisecondsOf(*date)) entries[videoID] = *milliseconds;
    return entries;
}

// Nothing for a record without a date a millisecond count holds.
std::optional<OVLQueueEntryVersion> versionOfRecord(const cloud::Record& record)
{
    // A record with no "removed" field, or with 0 in it, reads as a queued entry. With a date of
    // 5000 ms and "removed" 1 the result is {5000, true}; without the field it is {5000, false}.
    auto date = record.objectForKey(kDateField).getDate();
    if (!date) return std::nullopt;
    auto milliseconds = millisecondsOf(*date);
    if (!milliseconds) return std::nullopt;
    auto removed = record.objectForKey(kRemovedField).getInteger();
    return OVLQueueEntryVersion{*milliseconds, removed && *removed != 0};
}

// The failures a later try may get through: the connection, not the request.
bool isLostConnection(const CloudError& error)
{
    // Decides whether a failed run is handed to retryRunLater. With other codes the same request
    // would probably fail again, so the run just ends.
    return error.code == CloudErrorCode::NetworkUnavailable || error.code == CloudErrorCode::ServiceUnavailable;
}

// The format needs exactly two string places, the operation first and the error second; callers
// that pass their own must keep that order.
void logError(const char* operation, const CloudError& error, const char* format = "%s - unhandled error %s")
{
    foundation::logf(foundation::LogLevel::Error, format, operation, error.description().c_str());
}

}  // namespace

// Applies to checks that begin afterwards: the time-out is read when a check arms its timer, and
// once more when a failed check schedules its next try.
void OVLVideoQueueCloudSync::setAccountStatusTimeout(double seconds) { accountCheckTimeout = seconds; }
double OVLVideoQueueCloudSync::accountStatusTimeout() { return accountCheckTimeout; }
void OVLVideoQueueCloudSync::setRemovalRetention(double seconds) { removalRetentionSeconds = seconds; }
double OVLVideoQueueCloudSync::removalRetention() { return removalRetentionSeconds; }

// Construction and start are separate steps because start() calls weak_from_this(), which yields a
// usable pointer only once a shared_ptr owns the object. Called from the constructor, it would
// give the observers empty pointers and they would never fire.
std::shared_ptr<OVLVideoQueueCloudSync> OVLVideoQueueCloudSync::initWithContainerIdentifier(
    const std::string& containerIdentifier, const std::string& recordZoneName, const std::string& recordType,
    const std::shared_ptr<OVLVideoQueueModel>& videoQueue, Environment environment)
{
    std::shared_ptr<OVLVideoQueueCloudSync> syncer(new OVLVideoQueueCloudSync(
        containerIdentifier, recordZoneName, recordType, videoQueue, std::move(environment)));
    syncer->start();
    return syncer;
}

// container_ is built from the members containerIdentifier_ and environment_, since the parameters
// have been moved from by then. Members are initialised in the order of their declaration, so
// those two must stay declared before container_. The video queue is not owned: uses of it lock
// videoQueueModel_ first and cope with its being gone.
OVLVideoQueueCloudSync::OVLVideoQueueCloudSync(std::string containerIdentifier, std::string recordZoneName,
                                               std::string recordType,
                                               const std::shared_ptr<OVLVideoQueueModel>& videoQueue,
                                               Environment environment)
    : containerIdentifier_(std::move(containerIdentifier)),
      recordZoneName_(std::move(recordZoneName)),
      recordType_(std::move(recordType)),
      environment_(std::move(environment)),
      container_(cloud::Container::containerWithIdentifier(
          containerIdentifier_, environment_.device ? environment_.device : cloud::Device::current())),
      videoQueueModel_(videoQueue)
{
}

// Operations still waiting or running are of no use without the syncer. A completion block that
// arrives all the same fails to lock its weak pointer and returns.
OVLVideoQueueCloudSync::~OVLVideoQueueCloudSync() { operationQueue_.cancelAllOperations(); }

// The order matters. The sync state is loaded before the token check, which compares against it,
// and the picture of the queue is taken before the observer is attached, so that entries already
// there are not taken for new ones. The account check may have been started by the token check
// already; the second request then returns at once.
void OVLVideoQueueCloudSync::start()
{
    loadSyncStateModelUserData();
    resetCloudSyncIfNeeded();
    std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();
    if (auto queue = videoQueueModel_.lock()) {
        seenEntryMilliseconds_ = entryMillisecondsOf(*queue);
        queueObserver_.observe(queue, "ascendingVideoModelIDs",
                               foundation::ObservingOptions::Old | foundation::ObservingOptions::New,
                               [weak](const foundation::Change& change) {
                                   if (auto self = weak.lock()) self->videoQueueDidChange(change);
                               });
    }
    // Limited to notifications from this container's own device object, so a change of identity on
    // another device object leaves this syncer alone.
    identityObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        cloud::kCloudIdentityDidChangeNotification, container_->device().get(),
        [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) self->icloudAccountAvailabilityChanged();
        });
    kickoffCheckAccountStatus();
}

std::filesystem::path OVLVideoQueueCloudSync::syncStateJSONURL() const
{
    // The same name and directory are used for loading, saving and the deletion in reset(), so all
    // three work on one file.
    return OVLLocalURLs::ovl_localUserDataURLWithName(syncStateName(), environment_.userDataDirectory);
}

// Runs on the internal queue so that no merge changes the state while it is written. Without a
// state, as between a reset and the reload, there is nothing to write and the result is true.
bool OVLVideoQueueCloudSync::saveSyncStateModelUserDataWithError(foundation::Error* error)
{
    bool saved = true;
    internalSyncDispatchQueue_.sync([&] {
        if (syncStateModel_) saved = saveUserDataItem(*syncStateModel_, environment_.userDataDirectory, error);
    });
    return saved;
}

void OVLVideoQueueCloudSync::loadSyncStateModelUserData()
{
    // Does nothing when a state is already in memory, so it can be called again after a reset. A
    // file that is missing or does not hold a dictionary gives a new state, stamped with the token
    // of the account signed in now; a later token check compares against that stamp.
    auto identity = container_->device()->ubiquityIdentityToken();
    internalSyncDispatchQueue_.sync([&] {
        if (syncStateModel_) return;
        if (auto file = loadUserDataFile(syncStateName(), environment_.userDataDirectory); file && file->isDictionary()) {
            syncStateModel_ = OVLObjectModel::initWithDictionary<OVLVideoQueueCloudSyncStateModel>(*file);
            return;
        }
        syncStateModel_ = OVLVideoQueueCloudSyncStateModel::initWithName(syncStateName());
        syncStateModel_->setUbiquityIdentityToken(identity);
    });
}

// Only a real change of account resets: tokens compare by value, and a token
// that is missing while the account is still available is a passing gap of
// the platform, not a sign-out.
void OVLVideoQueueCloudSync::resetCloudSyncIfNeeded()
{
    // The choice is made on the internal queue and carried out after leaving it. With stored token
    // A: current B resets, no current token asks for the account status, current A does nothing.
    // With no stored token, a current one is adopted, and if both are missing nothing happens.
    auto current = container_->device()->ubiquityIdentityToken();
    enum class Decision { Nothing, Reset, AskAccount, Adopt } decision = Decision::Nothing;
    internalSyncDispatchQueue_.sync([&] {
        if (!syncStateModel_) return;
        auto stored = syncStateModel_->ubiquityIdentityToken();
        if (stored && current && *stored != *current) decision = Decision::Reset;
        else if (stored && !current) decision = Decision::AskAccount;
        else if (!stored && current) {
            // The state was made while no token was to be had. It now belongs to this account, and
            // its contents are kept rather than reset.
            syncStateModel_->setUbiquityIdentityToken(current);
            decision = Decision::Adopt;
        }
    });
    switch (decision) {
    case Decision::Nothing: return;
    case Decision::Reset: reset(); return;
    case Decision::Adopt: kickoffCheckAccountStatus(); return;
    case Decision::AskAccount: {
        std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();
        container_->accountStatusWithCompletionHandler([weak](cloud::AccountStatus status, const auto&) {
            auto self = weak.lock();
            if (!self) return;
            if (status == cloud::AccountStatus::Available) {
                foundation::logf("%s - identity token unavailable while the account is available; keeping the sync state",
                                 self->recordZoneName_.c_str());
                return;
            }
            // The token is read a second time because it may have come back while the status was
            // being asked for. Only if it is still missing, with the account not available, does
            // the reset go ahead.
            if (!self->container_->device()->ubiquityIdentityToken()) self->reset();
        });
        return;
    }
    }
}

// Works in two stages. The internal queue first drops everything tied to the old account,
// including the state file; a main-queue block then empties the video queue, loads a new state and
// checks the account again. The file has to be gone before that load, or the old account's
// versions and change token would be read back in.
void OVLVideoQueueCloudSync::reset()
{
    internalSyncDispatchQueue_.sync([&] {
        // From here until the reload, the merge blocks find no state and skip their work, so an
        // answer still on its way from the old account cannot write into the new state during that
        // time.
        syncStateModel_ = nullptr;
        operationQueue_.cancelAllOperations();
        syncing_ = false;
        accountStatus_ = cloud::AccountStatus::CouldNotDetermine;
        // An empty recordZone_ is what makes isInitialized() false and lets initializeCloudKit run
        // again; until then synchronize() declines to start a run.
        recordZone_.reset();
        zoneSubscription_.reset();
        const std::string path = syncStateJSONURL().string();
        foundation::Error error;
        if (foundation::fileExists(path) && !foundation::removeItem(path, &error))
            foundation::logf("Removing JSON Error: %s", error.description().c_str());
    });
    std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();
    foundation::MainQueue::async([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto queue = self->videoQueueModel_.lock();
        if (queue) {
            // Without the flag the observer would take the emptying for the user removing every
            // video, and would queue removals that are then pushed to the zone of the next
            // account. The flag covers only notifications delivered while removeAllVideoModels()
            // runs.
            self->ignoreVideoQueueModelUpdates_ = true;
            queue->removeAllVideoModels();
            self->ignoreVideoQueueModelUpdates_ = false;
        }
        self->loadSyncStateModelUserData();
        // The emptied queue goes to its file at once, so that the previous
        // account's videos never come back under this one.
        if (queue && self->environment_.saveVideoQueue) self->environment_.saveVideoQueue(queue);
        self->kickoffCheckAccountStatus();
    });
}

// A check that times out is tried again after the time-out, one answered
// that the account's database cannot be opened now (another process creating
// it, a server restarting) with the back-off of retry_delay.h, and either
// whenever set-up is asked for meanwhile: a lost answer never leaves the
// syncer without an account status for the rest of the process.
void OVLVideoQueueCloudSync::kickoffCheckAccountStatus()
{
    // exchange() returns the old value, so of several callers at once just one goes on. The flag
    // is cleared when the check's handler runs, before a retry is scheduled or set-up is started.
    if (accountCheckInFlight_.exchange(true)) return;
    std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();
    checkAccountStatusWithCompletionHandler([weak](const std::optional<CloudError>& error) {
        auto self = weak.lock();
        if (!self) return;
        self->accountCheckInFlight_ = false;
        const bool unopenable = error && error->code == CloudErrorCode::ServiceUnavailable;
        // The back-off grows only while the answer stays ServiceUnavailable, and any other outcome
        // puts it back to 0. A time-out is reported as NetworkUnavailable, so it waits the plain
        // time-out instead, 30 seconds by default.
        self->accountRetryDelay_ = unopenable ? cloud::nextRetryDelay(self->accountRetryDelay_) : 0.0;
        if (error) {
            logError("kickoffCheckAccountStatus", *error, "%s - %s");
            foundation::MainQueue::after(unopenable ? self->accountRetryDelay_.load() : accountCheckTimeout.load(), [weak] {
                // Another check may have succeeded while this timer was waiting; a status that is
                // known by now makes the retry needless.
                if (auto syncer = weak.lock(); syncer && syncer->accountStatus_ == cloud::AccountStatus::CouldNotDetermine)
                    syncer->kickoffCheckAccountStatus();
            });
        } else if (self->accountStatus_ == cloud::AccountStatus::Available) {
            // accountStatus_ already holds the new answer, because the check stores the status
            // before it calls this handler. An answer without an error but with another status
            // starts no set-up and no retry here.
            self->initializeCloudKit();
        }
    });
}

// The handler is called at most once, and not at all if the syncer is gone before its turn on the
// shared queue comes. It runs on whichever thread delivers the answer or the time-out, so it must
// not assume the main thread.
void OVLVideoQueueCloudSync::checkAccountStatusWithCompletionHandler(
    std::function<void(const std::optional<CloudError>&)> handler)
{
    std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();
    accountCheckQueue().async([weak, handler = std::move(handler)] {
        auto self = weak.lock();
        if (!self) return;
        // Suspending from inside the running block holds back the checks queued behind it until
        // finish() resumes the queue. The test for a destroyed syncer comes first, since returning
        // after the suspension would leave the queue stopped.
        accountCheckQueue().suspend();
        // The answer or the time-out, whichever comes first, ends the check.
        auto answered = std::make_shared<std::atomic<bool>>(false);
        auto finish = [answered, weak, handler](std::optional<cloud::AccountStatus> status,
                                                const std::optional<CloudError>& error) {
            // Both the answer and the timer call finish, and the exchange lets just the first one
            // through. A second pass would resume the queue twice and report the same check again.
            if (answered->exchange(true)) return;
            // A time-out passes no status, so the last known one stays as it was. The queue is
            // resumed below even when the syncer is gone, because other syncers wait on it.
            if (auto syncer = weak.lock(); syncer && status) syncer->accountStatus_ = *status;
            handler(error);
            accountCheckQueue().resume();
        };
        self->container_->accountStatusWithCompletionHandler(
            [finish](cloud::AccountStatus status, const std::optional<CloudError>& error) { finish(status, error); });
        foundation::MainQueue::after(accountCheckTimeout, [finish] {
            finish(std::nullopt, CloudError::make(CloudErrorCode::NetworkUnavailable,
                                                  "The account status did not arrive in time"));
        });
    });
}

void OVLVideoQueueCloudSync::attachCloudOperation(const std::shared_ptr<foundation::Operation>& operation)
{
    // Operations that talk to the server need their database before they are added to the queue. A
    // plain operation, such as the closing one of the set-up, fails the cast and is left as it is.
    if (auto* databaseOperation = dynamic_cast<cloud::DatabaseOperation*>(operation.get()))
        databaseOperation->database = container_->privateCloudDatabase();
}

// Sets up the zone and its subscription as a chain of five operations, then starts the first run.
// It may be called again at any time: with the account status unknown it asks for a check, whose
// success leads back here, and with a set-up under way or a zone at hand it returns.
void OVLVideoQueueCloudSync::initializeCloudKit()
{
    if (accountStatus_ == cloud::AccountStatus::CouldNotDetermine) kickoffCheckAccountStatus();
    if (accountStatus_ != cloud::AccountStatus::Available) return;
    bool proceed = false;
    internalSyncDispatchQueue_.sync([&] {
        // Test and set happen in one block on the internal queue, so two callers cannot both build
        // the chain.
        if (initializing_ || recordZone_) return;
        initializing_ = true;
        proceed = true;
    });
    if (!proceed) return;

    std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();
    const cloud::ZoneID zone = zoneID();
    // All the operations are created before any runs, because the block of an earlier one fills in
    // the work of a later one: the zone fetch decides what the zone save saves, and the
    // subscription fetch does the same for the subscription save. An operation left unfilled has
    // nothing to save.
    auto fetchZones = std::make_shared<cloud::FetchRecordZonesOperation>(std::vector<cloud::ZoneID>{zone});
    auto modifyZones = std::make_shared<cloud::ModifyRecordZonesOperation>();
    auto fetchSubscriptions = cloud::FetchSubscriptionsOperation::fetchAllSubscriptionsOperation();
    auto modifySubscriptions = std::make_shared<cloud::ModifySubscriptionsOperation>();
    // Held weakly in the blocks, so that an operation does not keep alive another one that in turn
    // depends on it.
    std::weak_ptr<cloud::ModifyRecordZonesOperation> weakModifyZones = modifyZones;
    std::weak_ptr<cloud::ModifySubscriptionsOperation> weakModifySubscriptions = modifySubscriptions;

    // Three outcomes: the zone is found and kept, the zone is reported missing and its creation is
    // handed to the next operation, or something else failed and is logged, which leaves
    // recordZone_ empty. A missing zone shows up as a PartialFailure with ZoneNotFound for this
    // zone's key, so both codes are tested.
    fetchZones->fetchRecordZonesCompletionBlock = [weak, weakModifyZones, zone](const auto& zones, const auto& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!error) {
            if (auto it = zones.find(zone); it != zones.end())
                self->internalSyncDispatchQueue_.sync([&] { self->recordZone_ = it->second; });
        } else if (auto item = error->errorForItem(zone.key());
                   error->code == CloudErrorCode::PartialFailure && item && item->code == CloudErrorCode::ZoneNotFound) {
            // Still in time, as modifyZones depends on this operation and has not started yet.
            if (auto modify = weakModifyZones.lock()) modify->recordZonesToSave = {cloud::RecordZone{zone}};
        } else {
            logError("fetchRecordZonesOperation", *error);
        }
    };
    // At most one zone is ever asked for, so the first saved one is ours. When the zone existed
    // already, nothing was saved and the value from the fetch stays.
    modifyZones->modifyRecordZonesCompletionBlock = [weak](const auto& saved, const auto& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error) logError("modifyRecordZonesOperation", *error);
        if (!saved.empty()) self->internalSyncDispatchQueue_.sync([&] { self->recordZone_ = saved.front(); });
    };
    fetchSubscriptions->fetchSubscriptionCompletionBlock = [weak, weakModifySubscriptions, zone](const auto& all,
                                                                                                 const auto& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error) {
            logError("fetchSubscriptionsOperation", *error);
            return;
        }
        bool matched = false, initialised = false;
        self->internalSyncDispatchQueue_.sync([&] {
            // Without a zone there is nothing to subscribe to, so a failed zone step also skips
            // the subscription. An existing subscription is recognised by its zone and not by its
            // own identifier.
            initialised = self->recordZone_.has_value();
            if (!initialised) return;
            for (const auto& [id, subscription] : all)
                if (subscription.zoneID == zone) {
                    self->zoneSubscription_ = subscription;
                    matched = true;
                }
        });
        // Created only when the fetch succeeded and showed none for this zone; a failed fetch
        // returned earlier, so it cannot lead to a second subscription. For a zone named "Queue"
        // the identifier is "QueueSubscription".
        if (initialised && !matched)
            if (auto modify = weakModifySubscriptions.lock())
                modify->subscriptionsToSave = {cloud::Subscription{zone.zoneName + "Subscription", zone, 0, true}};
    };
    modifySubscriptions->modifySubscriptionsCompletionBlock = [](const auto&, const auto& error) {
        if (error) logError("modifySubscriptionsOperation", *error);
    };
    auto finished = std::make_shared<foundation::Operation>([weak](foundation::Operation&) {
        auto self = weak.lock();
        if (!self) return;
        // Initialised and syncing in one step: nobody sees the syncer idle
        // before its first run has started.
        self->internalSyncDispatchQueue_.sync([&] {
            // Cleared whether or not a zone was obtained, so that after a failure a later call of
            // initializeCloudKit can try again; synchronize() then merely logs that there is no
            // zone.
            self->initializing_ = false;
            // synchronize() enters internalSyncDispatchQueue_ itself, so this call relies on the
            // queue letting a block that already runs on it enter again.
            self->synchronize();
        });
    });

    // The chain is strictly one after another: fetch zone, save zone, fetch subscriptions, save
    // subscription, finish. Each block relies on what the one before it has stored or filled in.
    modifyZones->addDependency(fetchZones);
    fetchSubscriptions->addDependency(modifyZones);
    modifySubscriptions->addDependency(fetchSubscriptions);
    finished->addDependency(modifySubscriptions);
    // Nothing starts until all five operations have their database and are in the queue.
    operationQueue_.setSuspended(true);
    for (const std::shared_ptr<foundation::Operation>& operation :
         std::initializer_list<std::shared_ptr<foundation::Operation>>{fetchZones, modifyZones, fetchSubscriptions,
                                                                       modifySubscriptions, finished}) {
        attachCloudOperation(operation);
        operationQueue_.addOperation(operation);
    }
    operationQueue_.setSuspended(false);
}

// Compares the queue with what the syncer saw of it last: new and re-dated
// entries become queued versions, entries gone become removals dated now.
// The syncer's own changes only move the picture.
void OVLVideoQueueCloudSync::videoQueueDidChange(const foundation::Change&)
{
    // For example, with {5: 1000, 7: 2000} seen last and {5: 1500, 9: 3000} now, video 5 is a
    // re-dated entry, 9 a new one and 7 a removal dated by the device's clock.
    auto queue = videoQueueModel_.lock();
    if (!queue) return;
    std::map<std::int32_t, std::int64_t> now = entryMillisecondsOf(*queue);
    // The change came from the syncer itself, applying merged versions or emptying the queue.
    // Recording it as a local change would send the server's own data back as an edit; not
    // updating the picture would make the next real change report it late.
    if (ignoreVideoQueueModelUpdates_) {
        seenEntryMilliseconds_ = std::move(now);
        return;
    }
    struct LocalChange {
        std::int32_t videoID;
        OVLQueueEntryVersion version;
        // True when a video entered or left the queue, false when only its date moved; the merge
        // is told which of the two it was.
        bool toggle;
    };
    std::vector<LocalChange> changes;
    for (const auto& [videoID, milliseconds] : now)
        if (auto seen = seenEntryMilliseconds_.find(videoID); seen == seenEntryMilliseconds_.end())
            changes.push_back({videoID, OVLQueueEntryVersion{milliseconds, false}, true});
        else if (seen->second != milliseconds)
            changes.push_back({videoID, OVLQueueEntryVersion{milliseconds, false}, false});
    // Entries a queue at its bound dropped are out of sight only: they stay
    // queued in the merge and come back when a newer entry goes.
    const bool trimmed = queue->maximumEntryCount() > 0 && now.size() >= queue->maximumEntryCount();
    // Taken from the container's device, the same clock that dates records pulled without a usable
    // date. All removals found in one change share this date.
    const auto removalMilliseconds = millisecondsOf(container_->device()->now()).value_or(0);
    // With a bound of 50, a video missing from a queue that still holds 50 entries counts as
    // dropped by the bound, while one missing from a queue of 49 counts as removed.
    for (const auto& [videoID, milliseconds] : seenEntryMilliseconds_)
        if (!trimmed && !now.contains(videoID))
            changes.push_back({videoID, OVLQueueEntryVersion{removalMilliseconds, true}, true});
    seenEntryMilliseconds_ = std::move(now);
    if (changes.empty()) return;
    // Filled by the merge with the videos whose queue entry has to be brought in line with the
    // merged state. It is applied after the internal queue is left, in a main-queue block of its
    // own.
    std::vector<std::int32_t> reverted;
    internalSyncDispatchQueue_.sync([&] {
        if (!syncStateModel_) return;
        OVLVideoQueueMerge merge(*syncStateModel_, collector(reverted));
        for (const auto& change : changes) merge.localChange(change.videoID, change.version, change.toggle);
    });
    applyMergedVersionsOnMainQueue(std::move(reverted));
    // Starts a run for the new versions. If one is going on already, this only asks for another to
    // follow it.
    synchronize();
}

bool OVLVideoQueueCloudSync::pendingSyncChangesAvailable()
{
    bool pending = false;
    internalSyncDispatchQueue_.sync([&] {
        // Either list is enough: entries to add or re-date, or removals. The end of a pull uses
        // this to see whether local changes came in while the run was busy.
        pending = syncStateModel_ && (!syncStateModel_->toSyncAddedChangedVideoIDs().empty() ||
                                      !syncStateModel_->toSyncRemovedVideoIDs().empty());
    });
    return pending;
}

cloud::RecordID OVLVideoQueueCloudSync::recordIDForVideoID(std::int32_t videoID) const
{
    // The record name is the video's number in decimal, 42 becoming "42". Two devices queuing the
    // same video therefore write to the same record, which is what lets the server report a
    // conflict between them.
    return cloud::RecordID{std::to_string(videoID), zoneID()};
}

std::int32_t OVLVideoQueueCloudSync::videoIDForRecordID(const cloud::RecordID& recordID)
{
    // The reverse of recordIDForVideoID. strtol gives 0 for a name that does not begin with a
    // number.
    return static_cast<std::int32_t>(std::strtol(recordID.recordName.c_str(), nullptr, 10));
}

// Builds on the system fields kept from the server when there are any, so the record stands for
// the one already stored there; otherwise it is a new one. The date comes from the queue as it is
// now, and a video that is not queued gets no date set here.
cloud::Record OVLVideoQueueCloudSync::recordForVideoID(std::int32_t videoID)
{
    std::optional<foundation::Date> date;
    if (auto queue = videoQueueModel_.lock()) date = queue->dateForID(videoID);
    std::optional<cloud::Record> stored;
    internalSyncDispatchQueue_.sync([&] {
        if (syncStateModel_) stored = syncStateModel_->recordFromCloudKitStateForVideoID(videoID);
    });
    cloud::Record record = stored ? *stored : cloud::Record(recordType_, recordIDForVideoID(videoID));
    if (date) record.setObject(kDateField, foundation::Value(*date));
    return record;
}

// Works only from the save it is given and not from the queue or the sync state, so the record
// matches the version the merge chose even if the queue has changed since. System fields that
// cannot be decoded lead to a new record.
cloud::Record OVLVideoQueueCloudSync::recordForSave(const OVLVideoQueueMerge::Save& save) const
{
    std::optional<cloud::Record> stored;
    if (save.encodedSystemFields)
        if (auto data = foundation::base64Decode(*save.encodedSystemFields))
            stored = cloud::Record::fromSystemFields(*data);
    cloud::Record record = stored ? *stored : cloud::Record(recordType_, recordIDForVideoID(save.videoID));
    record.setObject(kDateField, foundation::Value(dateOfMilliseconds(save.version.milliseconds)));
    // The empty value clears the field for a queued entry. A video that was removed and then added
    // again would otherwise still carry the 1 and be read as removed by the other devices.
    record.setObject(kRemovedField, save.version.removed ? foundation::Value(1) : foundation::Value());
    return record;
}

// The single way into a run; syncing_ stays true from here until the push and pull are over, so
// runs never overlap. The run itself starts on the main queue, because it begins by reading the
// video queue.
void OVLVideoQueueCloudSync::synchronize()
{
    bool start = false;
    internalSyncDispatchQueue_.sync([&] {
        if (!recordZone_) {
            foundation::logf("%s has not been initialized", recordZoneName_.c_str());
            return;
        }
        if (syncing_) {
            // A push that arrives while a run is going on may tell of a change
            // the run's pull has already passed: one more run follows.
            syncRequestedDuringRun_ = true;
            return;
        }
        syncing_ = true;
        // Requests made before this point are served by the run now starting; only later ones call
        // for a further run.
        syncRequestedDuringRun_ = false;
        start = true;
    });
    if (!start) return;
    std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();
    foundation::MainQueue::async([weak] {
        if (auto self = weak.lock()) self->collectRun();
    });
}

// Without a change token (the first run of this zone on this device) every
// entry of the queue is offered to the zone; the pull then brings what the
// zone holds, and the merge keeps the later date of each video.
void OVLVideoQueueCloudSync::collectRun()
{
    auto queue = videoQueueModel_.lock();
    if (!queue) {
        // syncing_ was set by synchronize(), so leaving without clearing it would turn every later
        // request into a mere note for a run that never ends.
        endRun();
        return;
    }
    const auto entries = entryMillisecondsOf(*queue);
    internalSyncDispatchQueue_.sync([&] {
        // With a change token the zone has been read before, and the versions recorded by the
        // observer are all there is to push.
        if (!syncStateModel_ || syncStateModel_->serverChangeToken()) return;
        // A pending version is not overwritten, as it may be newer than this picture of the queue.
        for (const auto& [videoID, milliseconds] : entries)
            if (!syncStateModel_->pendingVersion(videoID))
                syncStateModel_->setPendingVersion(videoID, OVLQueueEntryVersion{milliseconds, false});
    });
    // The limit on pushing again counts within one run, so each run starts from zero.
    internalSyncDispatchQueue_.sync([&] { consecutiveRepushes_ = 0; });
    modifyRecords();
}

void OVLVideoQueueCloudSync::endRun()
{
    internalSyncDispatchQueue_.sync([&] { syncing_ = false; });
}

// A run the connection failed under is run again with the back-off of
// retry_delay.h until one gets through, or the device is offline or signed
// out (becoming active, a push or a local change then start the next run).
void OVLVideoQueueCloudSync::retryRunLater()
{
    // Zero stands for "a retry is already scheduled", in which case the earlier timer serves this
    // failure too. Each failure in a row lengthens the wait through nextRetryDelay, and a
    // completed pull sets it back.
    double delay = 0;
    internalSyncDispatchQueue_.sync([&] {
        if (retryScheduled_) return;
        retryScheduled_ = true;
        retryDelay_ = cloud::nextRetryDelay(retryDelay_);
        delay = retryDelay_;
    });
    if (delay == 0) return;
    std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();
    foundation::MainQueue::after(delay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        const auto& device = self->container_->device();
        // Looked at when the timer fires and not when the run failed, since either may have
        // changed during the wait. If the network or the account is missing, the retries stop and
        // the back-off begins afresh next time.
        const bool reachable = device->isNetworkAvailable() && device->account();
        self->internalSyncDispatchQueue_.sync([&] {
            self->retryScheduled_ = false;
            if (!reachable) self->retryDelay_ = 0;
        });
        if (reachable) self->synchronize();
    });
}

std::function<void(std::int32_t, const OVLQueueEntryVersion&)> OVLVideoQueueCloudSync::collector(
    std::vector<std::int32_t>& videoIDs)
{
    // Keeps a reference to the vector, which must outlive the merge using this callback. Only the
    // number is collected, because the version to show is looked up again when it is applied; a
    // video listed twice does no harm, as the second pass finds its entry in place.
    return [&videoIDs](std::int32_t videoID, const OVLQueueEntryVersion&) { videoIDs.push_back(videoID); };
}

// The push half of a run. It sends whatever the merge has to save and goes on to the pull when the
// push succeeds, or straight away when there is nothing to send. After a partial failure it calls
// itself again, with the state corrected by the per-record answers.
void OVLVideoQueueCloudSync::modifyRecords()
{
    std::vector<cloud::Record> saves;
    std::vector<std::int32_t> reverted;
    internalSyncDispatchQueue_.sync([&] {
        if (!syncStateModel_) return;
        OVLVideoQueueMerge merge(*syncStateModel_, collector(reverted));
        for (const auto& save : merge.saves()) saves.push_back(recordForSave(save));
    });
    applyMergedVersionsOnMainQueue(std::move(reverted));
    if (saves.empty()) {
        fetchModifiedRecords();
        return;
    }
    // The list of deletions is empty: a removed video travels as a saved record with its removal
    // mark, so that other devices can compare its date.
    auto operation = std::make_shared<cloud::ModifyRecordsOperation>(std::move(saves), std::vector<cloud::RecordID>{});
    std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();

    // Deals with the records that failed; those of a successful push are merged together in the
    // completion block below. The state is corrected here, so that the next push has a version and
    // system fields the server can accept.
    operation->perRecordCompletionBlock = [weak](const cloud::Record& record, const std::optional<CloudError>& error) {
        auto self = weak.lock();
        if (!self || !error) return;
        const std::int32_t videoID = videoIDForRecordID(record.recordID());
        std::vector<std::int32_t> changed;
        if (error->code == CloudErrorCode::ServerRecordChanged && error->serverRecord) {
            const auto serverVersion = versionOfRecord(*error->serverRecord);
            // The system fields of the server's record are handed to the merge along with its
            // version, so that a further save can be built on the server's current record instead
            // of the outdated one.
            const auto fields = foundation::base64Encode(error->serverRecord->encodeSystemFields());
            self->internalSyncDispatchQueue_.sync([&] {
                if (self->syncStateModel_)
                    OVLVideoQueueMerge(*self->syncStateModel_, collector(changed))
                        .conflicted(videoID, serverVersion.value_or(OVLQueueEntryVersion{}), fields);
            });
        } else if (error->code == CloudErrorCode::UnknownItem) {
            // The record was deleted on the server since its system fields
            // were kept: it is saved as a new record.
            self->internalSyncDispatchQueue_.sync([&] {
                if (self->syncStateModel_)
                    OVLVideoQueueMerge(*self->syncStateModel_, collector(changed)).recordIsGone(videoID);
            });
        } else if (error->code != CloudErrorCode::BatchRequestFailed) {
            // BatchRequestFailed is not logged, because such a record failed only along with
            // another of its batch. Nothing is reported to the merge for it, so it remains to be
            // pushed.
            logError("perRecordCompletionBlock", *error);
        }
        self->applyMergedVersionsOnMainQueue(std::move(changed));
    };
    operation->modifyRecordsCompletionBlock = [weak](const std::vector<cloud::Record>& saved, const auto&,
                                                     const std::optional<CloudError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (!error) {
            std::vector<std::int32_t> changed;
            self->internalSyncDispatchQueue_.sync([&] {
                if (!self->syncStateModel_) return;
                OVLVideoQueueMerge merge(*self->syncStateModel_, collector(changed));
                // The version is read from the record that was saved and not from the state, where
                // a local change may have put a newer version during the push.
                for (const auto& record : saved)
                    if (auto version = versionOfRecord(record))
                        merge.saved(videoIDForRecordID(record.recordID()), *version,
                                    foundation::base64Encode(record.encodeSystemFields()));
            });
            self->applyMergedVersionsOnMainQueue(std::move(changed));
            self->fetchModifiedRecords();
            return;
        }
        // The request failed as a whole, so there are no single records to correct. The run ends
        // first, which leaves the way free for the later retry.
        if (error->code != CloudErrorCode::PartialFailure) {
            logError("modifyRecords", *error, "%s - error %s");
            self->endRun();
            if (isLostConnection(*error)) self->retryRunLater();
            return;
        }
        bool giveUp = false;
        // The count is raised before the comparison: with a limit of 3, the first three partial
        // failures push again and the fourth ends the run. This keeps two devices that go on
        // conflicting from holding the run for ever.
        self->internalSyncDispatchQueue_.sync([&] { giveUp = ++self->consecutiveRepushes_ > kMaximumConsecutiveRepushes; });
        if (giveUp) {
            logError("modifyRecords", *error, "%s - error %s");
            self->endRun();
            return;
        }
        self->modifyRecords();
    };
    attachCloudOperation(operation);
    operationQueue_.addOperation(operation);
}

// Brings each entry to what the merge holds for its video: the pending
// version when there is one, else the known one. Looked up when it runs, so a
// local change made in between is never overwritten. A bounded queue then
// shows the latest entries of the merged versions (OVLVideoQueueMerge::
// boundedEntries), so an entry it dropped comes back when a newer one goes.
void OVLVideoQueueCloudSync::applyMergedVersionsOnMainQueue(std::vector<std::int32_t> videoIDs)
{
    // With no videos listed there is still work for a bounded queue, whose visible entries may
    // have to change when a newer one went. An unbounded queue has nothing to do then.
    auto bounded = videoQueueModel_.lock();
    if (videoIDs.empty() && (!bounded || bounded->maximumEntryCount() == 0)) return;
    std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();
    foundation::MainQueue::async([weak, videoIDs = std::move(videoIDs)] {
        auto self = weak.lock();
        if (!self) return;
        auto queue = self->videoQueueModel_.lock();
        if (!queue) return;
        for (auto videoID : videoIDs) {
            std::optional<OVLQueueEntryVersion> target;
            self->internalSyncDispatchQueue_.sync([&] {
                if (!self->syncStateModel_) return;
                target = self->syncStateModel_->pendingVersion(videoID);
                if (!target) target = self->syncStateModel_->knownVersion(videoID);
            });
            // The state has no version of this video, so the entry is left as it is.
            if (!target) continue;
            const auto date = queue->dateForID(videoID);
            self->ignoreVideoQueueModelUpdates_ = true;
            // For a target of {2000, false}, a missing entry or one dated 1500 is set to 2000, and
            // one already at 2000 is left alone. A removal acts only if the entry exists. Leaving
            // matching entries untouched avoids needless change notifications.
            if (target->removed && date) queue->removeVideoWithID(videoID);
            else if (!target->removed && (!date || millisecondsOf(*date) != target->milliseconds))
                queue->addVideoWithID(videoID, dateOfMilliseconds(target->milliseconds));
            self->ignoreVideoQueueModelUpdates_ = false;
        }
        if (queue->maximumEntryCount() == 0) return;
        std::map<std::int32_t, std::int64_t> shown;
        self->internalSyncDispatchQueue_.sync([&] {
            if (!self->syncStateModel_) return;
            // This merge is only asked a question, so it gets no collector. The answer is worked
            // out after the loop above.
            shown = OVLVideoQueueMerge(*self->syncStateModel_, nullptr)
                        .boundedEntries(static_cast<std::size_t>(queue->maximumEntryCount()));
        });
        for (const auto& [videoID, milliseconds] : shown) {
            const auto date = queue->dateForID(videoID);
            if (date && millisecondsOf(*date) == milliseconds) continue;
            self->ignoreVideoQueueModelUpdates_ = true;
            queue->addVideoWithID(videoID, dateOfMilliseconds(milliseconds));
            self->ignoreVideoQueueModelUpdates_ = false;
        }
    });
}

// The pull half of a run, reading one batch of changes since the stored token; without a token it
// reads the zone from its beginning. When more is to come, it is called again from its own
// completion.
void OVLVideoQueueCloudSync::fetchModifiedRecords()
{
    std::optional<cloud::ServerChangeToken> token;
    internalSyncDispatchQueue_.sync([&] {
        if (syncStateModel_) token = syncStateModel_->serverChangeToken();
    });
    foundation::logf(foundation::LogLevel::Debug, "fetchModifiedRecords - serverChangeToken = %s",
                     token ? std::to_string(token->sequence()).c_str() : "(null)");
    auto operation = std::make_shared<cloud::FetchRecordChangesOperation>(zoneID(), token);
    std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();
    std::weak_ptr<cloud::FetchRecordChangesOperation> weakOperation = operation;

    operation->recordChangedBlock = [weak](const cloud::Record& record) {
        auto self = weak.lock();
        if (!self) return;
        const std::int32_t videoID = videoIDForRecordID(record.recordID());
        const auto version = versionOfRecord(record);
        const auto fields = foundation::base64Encode(record.encodeSystemFields());
        // Stands in as the date for a record that has none of its own. It is read before entering
        // the internal queue, to keep that block short.
        const auto now = millisecondsOf(self->container_->device()->now()).value_or(0);
        std::vector<std::int32_t> changed;
        self->internalSyncDispatchQueue_.sync([&] {
            if (!self->syncStateModel_) return;
            OVLVideoQueueMerge merge(*self->syncStateModel_, collector(changed));
            if (version) merge.pulled(videoID, *version, fields);
            else merge.pulledWithoutDate(videoID, fields, now);
            // Noted in the same block as the merge, so a reset cannot come between the two.
            self->noteReadInFullRead(videoID);
        });
        self->applyMergedVersionsOnMainQueue(std::move(changed));
    };
    // This is a record really deleted from the zone, unlike a removed video, whose record arrives
    // above with its removal mark. What it means for the entry is left to the merge.
    operation->recordWithIDWasDeletedBlock = [weak](const cloud::RecordID& recordID) {
        auto self = weak.lock();
        if (!self) return;
        const std::int32_t videoID = videoIDForRecordID(recordID);
        std::vector<std::int32_t> changed;
        self->internalSyncDispatchQueue_.sync([&] {
            if (self->syncStateModel_) OVLVideoQueueMerge(*self->syncStateModel_, collector(changed)).pulledDeletion(videoID);
        });
        self->applyMergedVersionsOnMainQueue(std::move(changed));
    };
    operation->fetchRecordChangesCompletionBlock = [weak, weakOperation](const auto& newToken,
                                                                         const std::optional<CloudError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error) {
            logError("fetchModifiedRecords", *error);
            const bool expired = error->code == CloudErrorCode::ChangeTokenExpired;
            // The operation is asked whether the expiry came from a purge, because that case needs
            // a full read whose end can tell which videos are gone.
            auto fetched = weakOperation.lock();
            const bool purged = expired && fetched && fetched->tokenWasPurged();
            // The zone's history was started again (its database replaced),
            // or records this device had not seen were purged: the next run
            // offers the whole queue and pulls the whole zone.
            self->internalSyncDispatchQueue_.sync([&] {
                if (expired && self->syncStateModel_) self->syncStateModel_->setServerChangeToken(std::nullopt);
                if (purged) self->beginFullReadAfterPurge();
                // Cleared in the same block as the token, so the synchronize() below starts a run
                // at once instead of only noting a request.
                self->syncing_ = false;
            });
            if (expired) self->synchronize();
            else if (isLostConnection(*error)) self->retryRunLater();
            return;
        }
        auto fetched = weakOperation.lock();
        const bool moreComing = fetched && fetched->moreComing();
        std::vector<std::int32_t> gone;
        self->internalSyncDispatchQueue_.sync([&] {
            if (!self->syncStateModel_) return;
            // Stored only after the records of this batch have been merged by their own blocks. A
            // pull broken off later goes on from here and does not read the batch again.
            self->syncStateModel_->setServerChangeToken(newToken);
            // Only the last batch can end a full read: before that, a video not read yet might
            // still come.
            if (!moreComing) gone = self->endFullReadAfterPurge();
        });
        self->applyMergedVersionsOnMainQueue(std::move(gone));
        // After the changes above have been applied on the main queue.
        foundation::MainQueue::async([weak, moreComing] {
            auto syncer = weak.lock();
            if (!syncer) return;
            // Saved after each batch, once the merged entries are in the queue, so the file keeps
            // up with the change token.
            if (auto queue = syncer->videoQueueModel_.lock(); queue && syncer->environment_.saveVideoQueue)
                syncer->environment_.saveVideoQueue(queue);
            if (moreComing) {
                // Part of the same run: syncing_ stays true, and requests arriving between batches
                // are noted for later.
                syncer->fetchModifiedRecords();
                return;
            }
            bool again = false;
            // Clearing syncing_ and reading the request flag belong in one block. A request that
            // comes before it is seen here, and one that comes after it finds no run going on and
            // starts its own, so none is lost.
            syncer->internalSyncDispatchQueue_.sync([&] {
                syncer->syncing_ = false;
                syncer->retryDelay_ = 0;
                again = syncer->syncRequestedDuringRun_;
            });
            // Old removals are purged only when nothing is left to send or fetch, so this does not
            // get in the way of a run that has to follow.
            if (again || syncer->pendingSyncChangesAvailable()) syncer->synchronize();
            else syncer->purgeExpiredRemovals();
        });
    };
    attachCloudOperation(operation);
    operationQueue_.addOperation(operation);
}

// True from the moment a run is accepted until its last batch has been applied or it has failed; a
// retry that is merely waiting does not count.
bool OVLVideoQueueCloudSync::isSyncing()
{
    bool syncing = false;
    internalSyncDispatchQueue_.sync([&] { syncing = syncing_; });
    return syncing;
}

bool OVLVideoQueueCloudSync::isInitializing()
{
    // True while the set-up chain is in progress, from the building of its operations until the
    // closing one has run.
    bool initializing = false;
    internalSyncDispatchQueue_.sync([&] { initializing = initializing_; });
    return initializing;
}

bool OVLVideoQueueCloudSync::isInitialized()
{
    // Having the zone is the measure, as that is all synchronize() asks for. A failed subscription
    // step does not change the answer, and a reset makes it false again.
    bool initialized = false;
    internalSyncDispatchQueue_.sync([&] { initialized = recordZone_.has_value(); });
    return initialized;
}

bool OVLVideoQueueCloudSync::hasZoneSubscription()
{
    bool has = false;
    internalSyncDispatchQueue_.sync([&] { has = zoneSubscription_.has_value(); });
    return has;
}

}  // namespace ovl
