/*
 * Keeps a device's account, store and watcher together and turns other devices' commits into
 * pushes. Opening an account records the latest change number as the starting point; the watcher,
 * a peer's commit in this process or a retry then leads to checkForRemoteChanges, which reads on
 * from that number and queues the handler on the main queue. Account state is guarded by mutex_,
 * push progress by pushMutex_ and the process-wide device list by registryMutex. Watchers are
 * destroyed with these locks released, because their threads may be waiting for one.
 */
#include "platform/cloud/device.h"

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "platform/cloud/account_store.h"
#include "platform/cloud/postgres_account_store.h"
#include "platform/cloud/remote_notification.h"
#include "platform/cloud/retry_delay.h"
#include "platform/cloud/sqlite_account_store.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/standard_directories.h"
#include "platform/foundation/user_defaults.h"

namespace cloud {

namespace {

// Guards both the device list and the current device. The list holds weak pointers, so being
// registered does not keep a device alive.
std::mutex registryMutex;
std::vector<std::weak_ptr<Device>>& liveDevices()
{
    static std::vector<std::weak_ptr<Device>> devices;
    return devices;
}

std::shared_ptr<Device>& currentDevice()
{
    static std::shared_ptr<Device> device;
    return device;
}

// Sixteen hex digits, drawn anew for each Device object. The store compares this identifier to
// tell a device's own changes from those of others.
std::string randomIdentifier()
{
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string out;
    for (int i = 0; i < 16; ++i) out += "0123456789abcdef"[digit(source)];
    return out;
}

}  // namespace

std::shared_ptr<Device> Device::make(std::string cloudDirectory, std::optional<std::string> account)
{
    return make(std::make_shared<SqliteBackend>(std::move(cloudDirectory)), std::move(account));
}

std::shared_ptr<Device> Device::make(std::shared_ptr<const StoreBackend> backend, std::optional<std::string> account)
{
    std::shared_ptr<Device> device(new Device(std::move(backend), randomIdentifier()));
    {
        std::lock_guard lock(registryMutex);
        auto& devices = liveDevices();
        std::erase_if(devices, [](const auto& weak) { return weak.expired(); });
        devices.push_back(device);
    }
    // Opening has to wait until a shared_ptr owns the device, since openStore calls
    // shared_from_this.
    device->open(std::move(account));
    return device;
}

std::shared_ptr<Device> Device::current()
{
    std::lock_guard lock(registryMutex);
    auto& device = currentDevice();
    if (!device) {
        // Creation and opening both happen under the registry lock, so two threads asking first at
        // the same moment get the same, already opened device.
        device.reset(new Device(backendFromSettings(), randomIdentifier()));
        liveDevices().push_back(device);
        device->open("default");
    }
    return device;
}

void Device::setCurrent(std::shared_ptr<Device> device)
{
    std::lock_guard lock(registryMutex);
    currentDevice() = std::move(device);
}

std::string Device::defaultCloudDirectory()
{
    return foundation::standardDirectoryPath(foundation::StandardDirectory::ApplicationData) + "/cloud";
}

std::shared_ptr<const StoreBackend> Device::backendFromSettings()
{
    auto address = foundation::UserDefaults::standard().stringForKey(kCloudDatabaseAddressKey);
    if (!address || address->empty()) return std::make_shared<SqliteBackend>(defaultCloudDirectory());
    // The back-end receives a lookup function, so no password is read from the keychain at this
    // point.
    return std::make_shared<PostgresBackend>(*address, [](const std::string& account) {
        return foundation::Keychain::shared().password(kCloudDatabaseKeychainService, account);
    });
}

Device::Device(std::shared_ptr<const StoreBackend> backend, std::string identifier)
    : backend_(std::move(backend)), identifier_(std::move(identifier))
{
}

Device::~Device()
{
    std::unique_ptr<ChangeWatcher> watcher;
    {
        std::lock_guard lock(mutex_);
        watcher = std::move(watcher_);
    }
}

std::optional<std::string> Device::account() const
{
    std::lock_guard lock(mutex_);
    return account_;
}

// A store with its watcher, or nothing.
std::pair<std::shared_ptr<AccountStore>, std::unique_ptr<ChangeWatcher>> Device::openStore(const std::string& account)
{
    auto store = backend_->open(account);
    if (!store) return {};
    // The device owns the watcher, so a strong pointer in the callback would form a cycle and
    // neither would ever be released.
    std::weak_ptr<Device> weak = std::static_pointer_cast<Device>(shared_from_this());
    auto watcher = store->watchChanges([weak] {
        if (auto device = weak.lock()) device->checkForRemoteChanges();
    });
    return {std::move(store), std::move(watcher)};
}

void Device::open(std::optional<std::string> account)
{
    std::shared_ptr<AccountStore> store;
    std::unique_ptr<ChangeWatcher> watcher;
    if (account) std::tie(store, watcher) = openStore(*account);
    std::int64_t latest = 0;
    if (store) {
        try {
            // Changes made before the opening count as seen: with the latest number at 40, another
            // device's change 41 can cause a push but 1 to 40 cannot. If the read fails, the
            // number stays 0 and the next look starts at the beginning of the history.
            latest = store->latestSequence();
        } catch (const StoreError&) {
        }
    }
    // Declared ahead of the locks so that the old watcher ends after both are released; its thread
    // may be inside checkForRemoteChanges, which needs them.
    std::unique_ptr<ChangeWatcher> previous;
    {
        std::lock_guard lock(mutex_);
        account_ = std::move(account);
        store_ = std::move(store);
        previous = std::move(watcher_);
        watcher_ = std::move(watcher);
        lastOpenAttempt_ = std::chrono::steady_clock::now();
    }
    std::lock_guard push(pushMutex_);
    lastSeenSequence_ = latest;
}

void Device::postIdentityChange()
{
    foundation::NotificationCenter::defaultCenter().post(kCloudIdentityDidChangeNotification, shared_from_this());
}

void Device::signIn(const std::string& account)
{
    if (this->account() == account) return;
    open(account);
    // Posted after the switch and with no lock held, so observers can call account() or store()
    // and find the new state.
    postIdentityChange();
}

void Device::signOut()
{
    if (!this->account()) return;
    open(std::nullopt);
    postIdentityChange();
}

// Nothing can also mean that the database is out of reach, so callers that need to know about a
// sign-out should ask account().
std::optional<IdentityToken> Device::ubiquityIdentityToken() const
{
    auto current = store();
    if (!current || withholdsIdentityToken_) return std::nullopt;
    try {
        return IdentityToken(current->identity());
    } catch (const StoreError&) {
        return std::nullopt;
    }
}

void Device::requestAccountStatus(std::function<void(AccountStatus, std::optional<CloudError>)> completion)
{
    if (dropsAccountStatusAnswers_) return;
    std::weak_ptr<Device> weak = std::static_pointer_cast<Device>(shared_from_this());
    foundation::DispatchQueue::global().async([weak, completion = std::move(completion)] {
        auto device = weak.lock();
        // A device destroyed before the block runs still gets an answer, reported as no account.
        if (!device || !device->account()) {
            completion(AccountStatus::NoAccount, std::nullopt);
        } else if (!device->store()) {
            // Signed in, but the account's database cannot be reached now.
            completion(AccountStatus::CouldNotDetermine,
                       CloudError::make(CloudErrorCode::ServiceUnavailable, "The account's database cannot be opened"));
        } else {
            completion(AccountStatus::Available, std::nullopt);
        }
    });
}

void Device::setRemoteNotificationHandler(RemoteNotificationHandler handler)
{
    std::lock_guard lock(mutex_);
    pushHandler_ = std::move(handler);
}

// A file that could not be opened is tried again, at most twice a second.
std::shared_ptr<AccountStore> Device::store() const
{
    std::optional<std::string> account;
    {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        // After a failed attempt at 0 ms, a call at 300 ms returns null at once and one at 600 ms
        // tries again. The time is noted before unlocking, so threads arriving meanwhile do not
        // open the database too.
        if (store_ || !account_ || now - lastOpenAttempt_ < std::chrono::milliseconds(500)) return store_;
        lastOpenAttempt_ = now;
        account = account_;
    }
    auto [store, watcher] = const_cast<Device*>(this)->openStore(*account);
    if (!store) return nullptr;
    std::unique_ptr<ChangeWatcher> previous;
    std::lock_guard lock(mutex_);
    // The lock was released while opening, so the account may have changed or another thread may
    // have stored its own result; the store opened here is then dropped.
    if (account_ != account || store_) return store_;
    store_ = store;
    previous = std::move(watcher_);
    watcher_ = std::move(watcher);
    return store_;
}

void Device::didCommitChanges()
{
    auto mine = store();
    if (!mine) return;
    std::vector<std::shared_ptr<Device>> others;
    {
        // Strong pointers are collected under the lock and used after it, because store() and the
        // look can both take time on the database.
        std::lock_guard lock(registryMutex);
        for (const auto& weak : liveDevices())
            if (auto device = weak.lock(); device && device.get() != this) others.push_back(std::move(device));
    }
    for (const auto& device : others) {
        auto theirs = device->store();
        if (theirs && theirs->location() == mine->location()) device->checkForRemoteChanges();
    }
}

foundation::Date Device::now() const { return foundation::Date::now().addingTimeInterval(clockOffset_); }

void Device::checkForRemoteChanges()
{
    auto current = store();
    if (!current) return;
    RemoteNotificationHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = pushHandler_;
    }
    std::vector<foundation::Dictionary> pushes;
    {
        // Held across the query so that looks started by the watcher, a peer or a retry run one
        // after another and do not push the same changes twice.
        std::lock_guard lock(pushMutex_);
        try {
            std::int64_t latest = lastSeenSequence_;
            // From 40, with others' changes 41 and 42 in one zone, latest becomes 42 and each
            // matching subscription gets one push, not two. Without a handler the number still
            // advances, so a handler set later is not told of these changes.
            auto zones = current->zonesChangedByOthers(lastSeenSequence_, identifier_, latest);
            if (!zones.empty() && handler)
                for (const auto& subscription : current->subscriptions())
                    if (subscription.shouldSendContentAvailable &&
                        std::find(zones.begin(), zones.end(), subscription.zoneID) != zones.end())
                        pushes.push_back(remoteNotificationDictionary(subscription));
            // Reached only when both store calls succeeded; after an exception the old number
            // stays and the next look covers the same changes again.
            lastSeenSequence_ = latest;
            checkRetryDelay_ = 0;
        } catch (const StoreError& error) {
            foundation::logf(foundation::LogLevel::Error, "[Device checkForRemoteChanges] %s", error.what());
            // One retry is pending at a time; failures that come before it runs neither add
            // another nor lengthen the delay.
            if (!checkRetryScheduled_) {
                checkRetryScheduled_ = true;
                checkRetryDelay_ = nextRetryDelay(checkRetryDelay_);
                retryCheckForRemoteChanges(checkRetryDelay_);
            }
        }
    }
    for (auto& userInfo : pushes) foundation::MainQueue::async([handler, userInfo] { handler(userInfo); });
}

void Device::retryCheckForRemoteChanges(double delay)
{
    std::weak_ptr<Device> weak = std::static_pointer_cast<Device>(shared_from_this());
    foundation::MainQueue::after(delay, [weak] {
        // The timer fires on the main queue, but the look reads the database, so it moves to a
        // background queue.
        foundation::DispatchQueue::global().async([weak] {
            auto device = weak.lock();
            if (!device) return;
            const bool reachable = device->networkAvailable_ && device->account();
            {
                std::lock_guard lock(device->pushMutex_);
                // Cleared before the look so that a new failure can schedule the next retry. The
                // lock must be released first, since the look takes the same mutex.
                device->checkRetryScheduled_ = false;
                // With no network or account the chain of retries ends here, and a later failure
                // starts again from the shortest delay.
                if (!reachable) device->checkRetryDelay_ = 0;
            }
            if (reachable) device->checkForRemoteChanges();
        });
    });
}

}  // namespace cloud
