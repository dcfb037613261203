#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/data/data_api_client.h"
#include "services/data/feed_dictionary.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/object.h"

namespace ovl {

class OVLDataAPISynchronizer;

inline constexpr const char* kOVLAppUpdateRequiredNotification = "kOVLAppUpdateRequiredNotification";
inline constexpr const char* kOVLFeedDictionaryRecommendedCollectionIDKey = "OVLFeedDictionaryRecommendedCollectionID";

// The synchroniser's owner, which parses the feeds (the catalogue store).
class OVLDataAPISynchronizerDelegate {
public:
    virtual ~OVLDataAPISynchronizerDelegate() = default;
    // Sent before feed files that the dictionary no longer lists are removed.
    virtual void synchronizerWillRemoveOrphanedData(OVLDataAPISynchronizer& synchronizer) = 0;
    // The entry's new file is in place at its applicationGroupLocalURL: parse
    // it and answer whether that worked.
    virtual bool synchronizerDidSuccessfullyLoadFeedListEntry(OVLDataAPISynchronizer& synchronizer,
                                                              OVLFeedListEntry& entry) = 0;
};

// What a background fetch came to.
enum class OVLBackgroundFetchResult { NewData = 0, NoData = 1, Failed = 2 };

// Keeps the local copies of the phone catalogue's feeds current: fetches the
// feed dictionary, removes feed files it no longer lists, downloads the feeds
// whose checksums changed and has the delegate parse each one. A checksum is
// remembered only for a copy that parsed. The entries' states show the way;
// "feedDictionary" is observable. Main thread only.
class OVLDataAPISynchronizer : public foundation::Object, public OVLDataAPIClientDelegate {
    FOUNDATION_OBJECT(OVLDataAPISynchronizer)
public:
    using Completion = std::function<void(bool success, const std::optional<foundation::Error>& error)>;

    // Becomes the shared client's delegate and synchronises again whenever the
    // application is about to enter the foreground.
    static std::shared_ptr<OVLDataAPISynchronizer> create();

    const std::shared_ptr<OVLFeedDictionary>& feedDictionary() const { return feedDictionary_; }
    void setDelegate(std::weak_ptr<OVLDataAPISynchronizerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::map<std::uint64_t, std::shared_ptr<OVLFeedListEntry>>& downloadingFeedsDictionary() const
    {
        return downloadingFeedsDictionary_;
    }

    // The dictionary, then the downloads; the completion runs once the states
    // are set and the downloads started.
    void updateAllFeedDataWithFeedDictionaryCompletionHandler(Completion completion);
    void updateFeedDictionaryWithCompletionHandler(Completion completion);
    // Background fetch: starts background downloads of the changed feeds and
    // reports new data once one of them arrived and parsed.
    void performFetchWithCompletionHandler(std::function<void(OVLBackgroundFetchResult)> completion);

    bool loadFeedDictionaryWithJSONObject(const foundation::Value& json, std::optional<foundation::Error>* error);
    void downloadFeedData();
    void removeOrphanedFeedData();
    FeedListEntries feedListEntriesNeedingDownload() const;
    FeedListEntries feedListEntriesCurrentlyUpToDate() const;
    std::shared_ptr<OVLFeedListEntry> feedListEntryForRemoteURL(const std::string& url) const;
    void handleDownloadedFeedListEntry(OVLFeedListEntry& entry, const std::filesystem::path& temporaryFileLocation);
    void handleDownloadFailureForFeedListEntry(OVLFeedListEntry& entry, const foundation::Error& error);

    // Forgets every stored checksum.
    void purgeCachedData();
    static void resetFeedUserDefaults();

    static std::string errorDomain();
    static constexpr std::int64_t kDictionaryNotAnObjectError = 1;
    static constexpr std::int64_t kDictionaryListsNoFeedsError = 2;
    // A downloaded feed whose MD5 checksum is not the one the dictionary lists.
    static constexpr std::int64_t kFeedChecksumMismatchError = 3;
    // A dictionary with members that cannot be read as their types
    // (OVLFeedDictionary::unreadableMembers): the one in use stays.
    static constexpr std::int64_t kDictionaryUnreadableError = 4;

    void dataAPIClientDownloadWithIDDidUpdateTotalBytesWritten(OVLDataAPIClient& client, std::uint64_t taskID,
                                                               std::int64_t totalBytesWritten,
                                                               std::int64_t totalBytesExpectedToWrite) override;
    void dataAPIClientDownloadWithIDDidFinishWithFileAtURL(OVLDataAPIClient& client, std::uint64_t taskID,
                                                           const std::filesystem::path& file,
                                                           const std::string& originURL) override;
    void dataAPIClientDownloadWithIDDidFailWithError(OVLDataAPIClient& client, std::uint64_t taskID,
                                                     const foundation::Error& error,
                                                     const std::string& originURL) override;

    OVLDataAPISynchronizer() = default;

private:
    struct BackgroundFetch {
        std::set<std::string> pendingURLs;
        bool anyLoaded = false;
        std::function<void(OVLBackgroundFetchResult)> completion;
    };

    bool needsDownload(const OVLFeedListEntry& entry) const;
    std::shared_ptr<OVLFeedListEntry> matchFor(std::uint64_t taskID, const std::string& originURL) const;
    void endRegistration(std::uint64_t taskID, const std::shared_ptr<OVLFeedListEntry>& match);
    void backgroundDownloadEnded(const std::string& originURL, bool loaded);
    std::shared_ptr<OVLDataAPISynchronizerDelegate> delegate() const { return delegate_.lock(); }

    std::shared_ptr<OVLFeedDictionary> feedDictionary_;
    std::weak_ptr<OVLDataAPISynchronizerDelegate> delegate_;
    std::map<std::uint64_t, std::shared_ptr<OVLFeedListEntry>> downloadingFeedsDictionary_;
    std::vector<std::shared_ptr<BackgroundFetch>> backgroundFetches_;
    foundation::NotificationToken foregroundObservation_;
};

// The three-hour interval of the tablet interface's own data update.
struct OVLDataUpdateUtilities {
    static constexpr const char* kLastDataUpdateTimestampKey = "kOVLLastDataUpdateTimestampUserDefaultsKey";
    static constexpr double kDataUpdateInterval = 10800;
    // True without a stamp, or strictly more than three hours after it.
    static bool shouldCheckForDataUpdate();
    static void setDataUpdateTimestamp();
    // Makes the next check answer true: the tablet's data folder has just
    // been installed from the package.
    static void clearDataUpdateTimestamp();
};

}  // namespace ovl
