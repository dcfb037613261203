#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/cloud/cloud_error.h"
#include "platform/cloud/tokens.h"
#include "platform/foundation/object.h"
#include "platform/foundation/value.h"

namespace cloud {

class AccountStore;
class ChangeWatcher;
class StoreBackend;

// Posted by a device (the sender) when the account it is signed in to
// changes: sign-in, sign-out, another account.
inline constexpr const char* kCloudIdentityDidChangeNotification = "CloudIdentityDidChangeNotification";

enum class AccountStatus : int { CouldNotDetermine = 0, Available = 1, Restricted = 2, NoAccount = 3 };

// The user default that names the PostgreSQL database of the cloud accounts
// ("postgresql://host:port/database", without user or password). Without it
// the accounts are SQLite files in the cloud directory.
inline constexpr const char* kCloudDatabaseAddressKey = "CloudDatabaseAddress";
// The keychain service under which each account's database password is kept
// (the keychain account is the cloud account's name).
inline constexpr const char* kCloudDatabaseKeychainService = "CloudDatabase";

// This installation as a device of the viewer's cloud account. Every device
// signed in to an account reaches the same database through its back-end:
// one SQLite file per account in the cloud directory (devices of one
// machine), or one PostgreSQL database for all accounts (devices of several
// machines), so two devices in one test, or two application instances, share
// the account's data.
//
// A change that another device saves in a zone with a content-available
// subscription reaches this device as a silent push: at once when the other
// device lives in this process, otherwise through the store's watcher (the
// SQLite file's data version, PostgreSQL's LISTEN/NOTIFY). Pushes are handed
// to the remote-notification handler on the main queue.
class Device : public foundation::Object {
public:
    // A device signed in to `account`, or signed out: SQLite files in
    // `cloudDirectory`, or the given back-end.
    static std::shared_ptr<Device> make(std::string cloudDirectory, std::optional<std::string> account);
    static std::shared_ptr<Device> make(std::shared_ptr<const StoreBackend> backend,
                                        std::optional<std::string> account);
    // The application's device, made on first use: the back-end the user
    // defaults name (kCloudDatabaseAddressKey) or else the default cloud
    // directory, signed in to the account "default".
    static std::shared_ptr<Device> current();
    // Replaces the application's device (tests); null makes a new one on next use.
    static void setCurrent(std::shared_ptr<Device> device);
    // "cloud" in the application's data directory.
    static std::string defaultCloudDirectory();
    // The back-end the settings choose, as for current().
    static std::shared_ptr<const StoreBackend> backendFromSettings();

    ~Device() override;

    const std::string& identifier() const { return identifier_; }
    std::optional<std::string> account() const;

    // Both post kCloudIdentityDidChangeNotification when the account changes.
    void signIn(const std::string& account);
    void signOut();

    // The identity of the signed-in account; nothing when signed out.
    std::optional<IdentityToken> ubiquityIdentityToken() const;
    // Answers once, on a background thread.
    void requestAccountStatus(std::function<void(AccountStatus, std::optional<CloudError>)> completion);

    using RemoteNotificationHandler = std::function<void(const foundation::Dictionary& userInfo)>;
    void setRemoteNotificationHandler(RemoteNotificationHandler handler);

    // The database of the signed-in account; null when signed out or when it
    // cannot be opened now (the reason is logged; a damaged file is set aside
    // and replaced; a locked file or an unreachable server is tried again on
    // a later call).
    std::shared_ptr<AccountStore> store() const;
    // Told by this device's operations after they changed the database.
    void didCommitChanges();

    // How many changes one fetch returns at most before it reports more coming.
    void setFetchChangesPageSize(int size) { pageSize_ = size; }
    int fetchChangesPageSize() const { return pageSize_; }

    // Conditions of the outside world, for tests and demos: no network (every
    // operation fails), account-status answers that never arrive, and the
    // identity token briefly unavailable while the account stays signed in.
    void setNetworkAvailable(bool available) { networkAvailable_ = available; }
    bool isNetworkAvailable() const { return networkAvailable_; }
    void setDropsAccountStatusAnswers(bool drops) { dropsAccountStatusAnswers_ = drops; }
    void setWithholdsIdentityToken(bool withholds) { withholdsIdentityToken_ = withholds; }
    // The device's clock: the system's, off by `seconds` (a device whose
    // clock is wrong, for tests and demos).
    void setClockOffset(double seconds) { clockOffset_ = seconds; }
    foundation::Date now() const;

    // Looks for changes of other devices and pushes for subscribed zones. The
    // changes count as seen only once their pushes are on their way; a look
    // that fails is tried again, a little later each time (up to
    // kMaximumRetryDelay seconds apart), until one succeeds or the network
    // or the account is gone.
    void checkForRemoteChanges();
    static constexpr double kFirstRetryDelay = 0.1;
    static constexpr double kMaximumRetryDelay = 5.0;

private:
    Device(std::shared_ptr<const StoreBackend> backend, std::string identifier);
    void open(std::optional<std::string> account);
    std::pair<std::shared_ptr<AccountStore>, std::unique_ptr<ChangeWatcher>> openStore(const std::string& account);
    void postIdentityChange();
    void retryCheckForRemoteChanges(double delay);

    const std::shared_ptr<const StoreBackend> backend_;
    const std::string identifier_;
    mutable std::mutex mutex_;
    std::optional<std::string> account_;
    mutable std::shared_ptr<AccountStore> store_;
    mutable std::unique_ptr<ChangeWatcher> watcher_;
    mutable std::chrono::steady_clock::time_point lastOpenAttempt_;
    RemoteNotificationHandler pushHandler_;
    std::mutex pushMutex_;
    std::int64_t lastSeenSequence_ = 0;
    double checkRetryDelay_ = 0;  // after the latest failed look; 0 once one succeeded
    bool checkRetryScheduled_ = false;
    std::atomic<int> pageSize_{200};
    std::atomic<bool> networkAvailable_{true};
    std::atomic<bool> dropsAccountStatusAnswers_{false};
    std::atomic<bool> withholdsIdentityToken_{false};
    std::atomic<double> clockOffset_{0};
};

}  // namespace cloud
