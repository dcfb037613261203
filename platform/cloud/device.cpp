#include "platform/cloud/device.h"

#include <filesystem>
#include <random>
#include <tuple>
#include <vector>

#include "platform/cloud/account_store.h"
#include "platform/cloud/database_file_watcher.h"
#include "platform/cloud/remote_notification.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/standard_directories.h"

namespace cloud {

namespace {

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

std::string randomIdentifier()
{
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string out;
    for (int i = 0; i < 16; ++i) out += "0123456789abcdef"[digit(source)];
    return out;
}

// An account name as a file name: letters, digits, "-", "_" and "." stay,
// every other byte becomes "%XX", so no name reaches outside the directory.
std::string fileNameOfAccount(const std::string& account)
{
    std::string out;
    for (unsigned char c : account) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || (c == '.' && !out.empty());
        if (plain) {
            out += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<Device> Device::make(std::string cloudDirectory, std::optional<std::string> account)
{
    std::shared_ptr<Device> device(new Device(std::move(cloudDirectory), randomIdentifier()));
    {
        std::lock_guard lock(registryMutex);
        auto& devices = liveDevices();
        std::erase_if(devices, [](const auto& weak) { return weak.expired(); });
        devices.push_back(device);
    }
    device->open(std::move(account));
    return device;
}

std::shared_ptr<Device> Device::current()
{
    std::lock_guard lock(registryMutex);
    auto& device = currentDevice();
    if (!device) {
        device.reset(new Device(defaultCloudDirectory(), randomIdentifier()));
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

Device::Device(std::string cloudDirectory, std::string identifier)
    : cloudDirectory_(std::move(cloudDirectory)), identifier_(std::move(identifier))
{
}

Device::~Device()
{
    std::unique_ptr<DatabaseFileWatcher> watcher;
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

std::string Device::storePath(const std::string& account) const
{
    return cloudDirectory_ + "/" + fileNameOfAccount(account) + ".sqlite";
}

namespace {

// The account's file, opened or created. A file that is not a database, or
// is damaged, is set aside as "<file>.corrupt" (with its journal files) and
// the account starts again from a new file of the same identity; the devices
// push what they hold again. A file that stays locked gives nothing now and
// is tried again on the next use.
std::shared_ptr<AccountStore> openAccountStore(const std::string& path)
{
    try {
        return std::make_shared<AccountStore>(path);
    } catch (const detail::SqliteError& failure) {
        foundation::logf(foundation::LogLevel::Error, "[Device open] %s", failure.what());
        if (!failure.isCorruption()) return nullptr;
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        if (std::filesystem::exists(path + suffix, ec))
            std::filesystem::rename(path + suffix, path + ".corrupt" + suffix, ec);
    }
    foundation::logf(foundation::LogLevel::Error, "[Device open] %s set aside as %s.corrupt", path.c_str(),
                     path.c_str());
    try {
        return std::make_shared<AccountStore>(path);
    } catch (const detail::SqliteError& failure) {
        foundation::logf(foundation::LogLevel::Error, "[Device open] %s", failure.what());
        return nullptr;
    }
}

}  // namespace

// A store with its watcher, or nothing.
std::pair<std::shared_ptr<AccountStore>, std::unique_ptr<DatabaseFileWatcher>> Device::openStore(
    const std::string& account)
{
    foundation::Error error;
    if (!foundation::createDirectory(cloudDirectory_, &error))
        foundation::logf(foundation::LogLevel::Error, "[Device open] %s", error.description().c_str());
    auto store = openAccountStore(storePath(account));
    if (!store) return {};
    std::weak_ptr<Device> weak = std::static_pointer_cast<Device>(shared_from_this());
    auto watcher = std::make_unique<DatabaseFileWatcher>(store->path(), [weak] {
        if (auto device = weak.lock()) device->checkForRemoteChanges();
    });
    return {std::move(store), std::move(watcher)};
}

void Device::open(std::optional<std::string> account)
{
    std::shared_ptr<AccountStore> store;
    std::unique_ptr<DatabaseFileWatcher> watcher;
    if (account) std::tie(store, watcher) = openStore(*account);
    std::int64_t latest = 0;
    if (store) {
        try {
            latest = store->latestSequence();
        } catch (const detail::SqliteError&) {
        }
    }
    std::unique_ptr<DatabaseFileWatcher> previous;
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
    postIdentityChange();
}

void Device::signOut()
{
    if (!this->account()) return;
    open(std::nullopt);
    postIdentityChange();
}

std::optional<IdentityToken> Device::ubiquityIdentityToken() const
{
    auto current = store();
    if (!current || withholdsIdentityToken_) return std::nullopt;
    try {
        return IdentityToken(current->identity());
    } catch (const detail::SqliteError&) {
        return std::nullopt;
    }
}

void Device::requestAccountStatus(std::function<void(AccountStatus, std::optional<CloudError>)> completion)
{
    if (dropsAccountStatusAnswers_) return;
    std::weak_ptr<Device> weak = std::static_pointer_cast<Device>(shared_from_this());
    foundation::DispatchQueue::global().async([weak, completion = std::move(completion)] {
        auto device = weak.lock();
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
        if (store_ || !account_ || now - lastOpenAttempt_ < std::chrono::milliseconds(500)) return store_;
        lastOpenAttempt_ = now;
        account = account_;
    }
    auto [store, watcher] = const_cast<Device*>(this)->openStore(*account);
    if (!store) return nullptr;
    std::unique_ptr<DatabaseFileWatcher> previous;
    std::lock_guard lock(mutex_);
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
        std::lock_guard lock(registryMutex);
        for (const auto& weak : liveDevices())
            if (auto device = weak.lock(); device && device.get() != this) others.push_back(std::move(device));
    }
    for (const auto& device : others) {
        auto theirs = device->store();
        if (theirs && theirs->path() == mine->path()) device->checkForRemoteChanges();
    }
}

void Device::checkForRemoteChanges()
{
    auto current = store();
    if (!current) return;
    RemoteNotificationHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = pushHandler_;
    }
    std::lock_guard lock(pushMutex_);
    try {
        std::int64_t latest = lastSeenSequence_;
        auto zones = current->zonesChangedByOthers(lastSeenSequence_, identifier_, latest);
        lastSeenSequence_ = latest;
        if (zones.empty() || !handler) return;
        for (const auto& subscription : current->subscriptions()) {
            if (!subscription.shouldSendContentAvailable) continue;
            if (std::find(zones.begin(), zones.end(), subscription.zoneID) == zones.end()) continue;
            auto userInfo = remoteNotificationDictionary(subscription);
            foundation::MainQueue::async([handler, userInfo] { handler(userInfo); });
        }
    } catch (const detail::SqliteError& error) {
        foundation::logf(foundation::LogLevel::Error, "[Device checkForRemoteChanges] %s", error.what());
    }
}

}  // namespace cloud
