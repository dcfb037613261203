#include "platform/cloud/device.h"

#include <random>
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

void Device::open(std::optional<std::string> account)
{
    std::shared_ptr<AccountStore> store;
    std::unique_ptr<DatabaseFileWatcher> watcher;
    if (account) {
        foundation::Error error;
        if (!foundation::createDirectory(cloudDirectory_, &error))
            foundation::logf(foundation::LogLevel::Error, "[Device open] %s", error.description().c_str());
        try {
            store = std::make_shared<AccountStore>(storePath(*account));
            std::weak_ptr<Device> weak = std::static_pointer_cast<Device>(shared_from_this());
            watcher = std::make_unique<DatabaseFileWatcher>(store->path(), [weak] {
                if (auto device = weak.lock()) device->checkForRemoteChanges();
            });
        } catch (const detail::SqliteError& failure) {
            foundation::logf(foundation::LogLevel::Error, "[Device open] %s", failure.what());
            store = nullptr;
        }
    }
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
    AccountStatus status = account() ? AccountStatus::Available : AccountStatus::NoAccount;
    foundation::DispatchQueue::global().async([status, completion = std::move(completion)] { completion(status, std::nullopt); });
}

void Device::setRemoteNotificationHandler(RemoteNotificationHandler handler)
{
    std::lock_guard lock(mutex_);
    pushHandler_ = std::move(handler);
}

std::shared_ptr<AccountStore> Device::store() const
{
    std::lock_guard lock(mutex_);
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
