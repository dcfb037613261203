/*
 * Keeps local feed files in step with a remote feed dictionary. A fetched dictionary is checked
 * and swapped in, orphaned files go, and outdated feeds are downloaded; each finished file is
 * compared with its listed MD5, put in place, offered to the delegate for loading and then
 * recorded in user defaults or rolled back. Foreground and background downloads end in the same
 * client callbacks, where the task identifier and original URL lead back to the entry. A separate
 * list tracks which URLs each background fetch still waits for, and the entry lists stay empty
 * until a dictionary is loaded.
 */
#include "services/data/data_api_synchronizer.h"

#include <system_error>

#include "services/data/data_integrity_reporter.h"
#include "services/data/data_settings.h"
#include "services/data/feed_settings_utility.h"
#include "services/data/local_urls.h"
#include "services/data/settings_url.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/log.h"
#include "platform/foundation/md5.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/object_class.h"
#include "platform/foundation/user_defaults.h"

namespace ovl {

using foundation::Error;
using foundation::Value;

namespace {

namespace fs = std::filesystem;

foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

const char* text(const std::string& s) { return s.c_str(); }

// Where the last good copy waits while a new one is being parsed.
fs::path previousCopyOf(const fs::path& file) { return fs::path(file.string() + ".previous"); }

// Why a downloaded body is not the feed the dictionary lists, or nothing.
std::optional<std::string> checksumProblem(const OVLFeedListEntry& entry, const fs::path& body)
{
    // A feed listed without a checksum has nothing to be compared with, so its body is accepted at
    // this step.
    if (!entry.md5()) return std::nullopt;
    Error readError;
    const auto bytes = foundation::readFile(body.string(), &readError);
    if (!bytes) return "the download cannot be read: " + readError.description();
    const std::string actual = foundation::md5Hex(*bytes);
    // The listed digest is lowercased before the comparison, so a dictionary that writes "9A0F..."
    // matches a computed "9a0f...".
    if (foundation::lowercased(*entry.md5()) == actual) return std::nullopt;
    return "its MD5 checksum is " + actual + ", the feed dictionary lists " + *entry.md5();
}

// A previous copy still beside its file means the process ended while a new
// copy was being parsed: the good copy goes back in place.
void restoreInterruptedCopies()
{
    const auto container = OVLLocalURLs::ovl_applicationGroupSharedDirectoryURL();
    if (!container) return;
    std::error_code error;
    // With an error code the iterator does not throw when the directory cannot be opened; it
    // equals the end iterator and the loop does not run.
    for (const auto& item : fs::directory_iterator(*container, error)) {
        const fs::path& path = item.path();
        if (path.extension() != ".previous" || !path.filename().string().starts_with("OVLFeed")) continue;
        std::optional<Error> moveError;
        // stem() drops the last extension alone: "OVLFeed1.json.previous" goes back to
        // "OVLFeed1.json" in the same directory. A failed move is logged and the remaining files
        // are still tried.
        if (!ovl_moveItemAtURL(path, path.parent_path() / path.stem(), true, &moveError))
            foundation::logf("File move error: %s", text(moveError->description()));
    }
}

}  // namespace

const foundation::ClassInfo& OVLDataAPISynchronizer::staticClassInfo()
{
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<OVLDataAPISynchronizer>("OVLDataAPISynchronizer", foundation::Object::staticClassInfo())
            .readonly("feedDictionary", &OVLDataAPISynchronizer::feedDictionary, &OVLDataAPISynchronizer::feedDictionary_)
            .build();
    return info;
}

std::shared_ptr<OVLDataAPISynchronizer> OVLDataAPISynchronizer::create()
{
    // Comes first, before the client can deliver a download, so that an interrupted copy is back
    // in place before anything judges or replaces the feed files.
    restoreInterruptedCopies();
    auto synchronizer = std::make_shared<OVLDataAPISynchronizer>();
    // The client keeps a weak reference, so the caller must hold on to the returned pointer; once
    // it is released, downloads report to nobody.
    OVLDataAPIClient::sharedAPIClient()->setDelegate(synchronizer);
    std::weak_ptr<OVLDataAPISynchronizer> weak = synchronizer;
    // The observation is stored in the synchronizer itself, hence the weak capture: the callback
    // must not keep its own owner alive.
    synchronizer->foregroundObservation_ = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(foundation::UIApplicationWillEnterForegroundNotification), nullptr,
        [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) self->updateAllFeedDataWithFeedDictionaryCompletionHandler(nullptr);
        });
    return synchronizer;
}

std::string OVLDataAPISynchronizer::errorDomain()
{
    return OVLDataSettings::shared().bundleIdentifier + ".OVLDataAPISynchronizer";
}

void OVLDataAPISynchronizer::updateFeedDictionaryWithCompletionHandler(Completion completion)
{
    const std::string url = OVLFeedSettingsUtility::feedDictionaryURL().value_or(OVLFeedDictionary::remoteURL());
    std::weak_ptr<OVLDataAPISynchronizer> weak = std::static_pointer_cast<OVLDataAPISynchronizer>(shared_from_this());
    OVLDataAPIClient::sharedAPIClient()->fetchJSONObjectFromURL(
        url, "Fetching Feed Dictionary",
        [weak, completion](const Value& json, const std::optional<Error>& error) {
            auto self = weak.lock();
            // If the synchronizer is gone when the answer arrives, nothing is loaded and the
            // completion is not called.
            if (!self) return;
            // Starts as the fetch error and is overwritten by the loading step if that refuses the
            // dictionary, so one variable carries either reason to the completion.
            std::optional<Error> outcome = error;
            const bool loaded = !error && self->loadFeedDictionaryWithJSONObject(json, &outcome);
            if (completion) completion(loaded, loaded ? std::nullopt : outcome);
        });
}

bool OVLDataAPISynchronizer::loadFeedDictionaryWithJSONObject(const Value& json, std::optional<Error>* error)
{
    // All the refusals below return before feedDictionary_ is touched, so after a false result the
    // earlier dictionary stays in use.
    if (!json.isDictionary()) {
        if (error) *error = Error::withDescription(errorDomain(), kDictionaryNotAnObjectError,
                                                   "The feed dictionary is not a JSON object");
        return false;
    }
    auto dictionary = OVLFeedDictionary::initWithDictionary(json);
    // A dictionary listing nothing would have every local feed file removed
    // as an orphan: it is refused and everything stays as it was.
    if (dictionary->feedListEntries().empty()) {
        if (error) *error = Error::withDescription(errorDomain(), kDictionaryListsNoFeedsError,
                                                   "The feed dictionary lists no feeds");
        return false;
    }
    // A dictionary that drops a mistyped entry would have that feed's good
    // copy removed as an orphan: it is refused as a whole.
    if (const auto& unreadable = dictionary->unreadableMembers(); !unreadable.empty()) {
        std::string members;
        // Builds a quoted list for the message: members a and b become "a", "b".
        for (const auto& member : unreadable) members += (members.empty() ? "\"" : ", \"") + member + "\"";
        const std::string summary = "The feed dictionary is refused: " + members + " cannot be read as its type";
        OVLDataIntegrityReporter::sharedReporter().reportIssue(summary, OVLDataIntegrityIssueTypeAttribute, 2, nullptr,
                                                               Value());
        if (error) *error = Error::withDescription(errorDomain(), kDictionaryUnreadableError, summary);
        return false;
    }
    // The field is assigned directly, so observers of "feedDictionary" are told by hand, with one
    // call on either side of the assignment.
    willChangeValueForKey("feedDictionary");
    feedDictionary_ = dictionary;
    didChangeValueForKey("feedDictionary");
    // Posted after the swap, so that an observer reading feedDictionary gets the new one. A
    // required update does not count as a failure: the result is still true and the feeds are
    // still downloaded.
    if (dictionary->requiresApplicationUpdate(OVLDataSettings::shared().applicationVersion))
        foundation::NotificationCenter::defaultCenter().post(kOVLAppUpdateRequiredNotification, shared_from_this());
    return true;
}

void OVLDataAPISynchronizer::updateAllFeedDataWithFeedDictionaryCompletionHandler(Completion completion)
{
    std::weak_ptr<OVLDataAPISynchronizer> weak = std::static_pointer_cast<OVLDataAPISynchronizer>(shared_from_this());
    updateFeedDictionaryWithCompletionHandler([weak, completion](bool success, const std::optional<Error>& error) {
        auto self = weak.lock();
        if (!self) return;
        // Downloads are merely started here. The completion that follows tells whether the
        // dictionary was loaded, not whether the feeds have arrived.
        if (success) self->downloadFeedData();
        else if (error) foundation::logf("Feed Dictionary Update Error: %s", text(error->description()));
        if (completion) completion(success, error);
    });
}

bool OVLDataAPISynchronizer::needsDownload(const OVLFeedListEntry& entry) const
{
    // The stored checksum is the listed text as it stood at the last successful load, so the
    // comparison is exact: a dictionary that changes "ab" to "AB" causes a new download. A feed
    // without a listed checksum is fetched on each update.
    const auto stored = defaults().stringForKey(entry.feedChecksumUserDefaultsKey());
    if (!entry.md5() || !stored || *stored != *entry.md5()) return true;
    // A remembered checksum speaks for a file: without the file it means nothing.
    const auto file = entry.applicationGroupLocalURL();
    std::error_code ignored;
    // A missing container path, or a file whose existence cannot be determined, counts as needing
    // a download.
    return !file || !fs::exists(*file, ignored);
}

FeedListEntries OVLDataAPISynchronizer::feedListEntriesNeedingDownload() const
{
    FeedListEntries entries;
    // Computed afresh from user defaults and the disk at each call, so the answer can change while
    // downloads finish. A caller that needs a fixed list must keep the returned one.
    if (!feedDictionary_) return entries;
    for (auto& entry : feedDictionary_->feedListEntries())
        if (needsDownload(*entry)) entries.push_back(entry);
    return entries;
}

FeedListEntries OVLDataAPISynchronizer::feedListEntriesCurrentlyUpToDate() const
{
    FeedListEntries entries;
    if (!feedDictionary_) return entries;
    for (auto& entry : feedDictionary_->feedListEntries())
        if (!needsDownload(*entry)) entries.push_back(entry);
    return entries;
}

void OVLDataAPISynchronizer::downloadFeedData()
{
    // Must come before the lists are computed: it can drop remembered checksums of recommended
    // feeds, and those feeds then have to show up as needing a download.
    removeOrphanedFeedData();
    const FeedListEntries needing = feedListEntriesNeedingDownload();
    // Entries that are already current never pass through a download, so they are given their
    // loaded state here.
    for (auto& entry : feedListEntriesCurrentlyUpToDate()) entry->setState(OVLAPIDownloadableStateLoaded);
    auto client = OVLDataAPIClient::sharedAPIClient();
    for (auto& entry : needing) {
        // Both states are set in turn, so the entry passes through "needs update" before it is
        // shown as updating.
        entry->setState(OVLAPIDownloadableStateNeedsUpdate);
        entry->setState(OVLAPIDownloadableStateUpdating);
        const std::uint64_t taskID = client->downloadFileFromURL(entry->remoteURL(), "Downloading " + entry->name().value_or(""));
        // Progress reports carry nothing but the task identifier, so this registration is how they
        // find their entry.
        downloadingFeedsDictionary_[taskID] = entry;
    }
}

void OVLDataAPISynchronizer::removeOrphanedFeedData()
{
    // The listener is told before anything is removed, and also when no dictionary is loaded and
    // nothing will be.
    if (auto listener = delegate()) listener->synchronizerWillRemoveOrphanedData(*this);
    if (!feedDictionary_) return;

    const std::int64_t collectionID = feedDictionary_->recommendedFeedCollectionID();
    // When the recommended collection changes, the values remembered under the "Recommended"
    // prefix are dropped, since they describe the former collection. Storing the new identifier
    // keeps this from happening again at the next update.
    if (defaults().integerForKey(kOVLFeedDictionaryRecommendedCollectionIDKey) != collectionID) {
        ovl_removeUserDefaultsWithPrefix(defaults(),
                                         OVLFeedListEntry::userDefaultsKeyPrefixWithParentName("Recommended"));
        defaults().setInteger(kOVLFeedDictionaryRecommendedCollectionIDKey, collectionID);
    }

    // Holds the full paths of the listed feeds. They are compared as paths with the directory
    // entries below, so both must be built from the same container directory.
    std::set<fs::path> keep;
    for (auto& entry : feedDictionary_->feedListEntries())
        if (auto file = entry->applicationGroupLocalURL()) keep.insert(*file);
    const auto container = OVLLocalURLs::ovl_applicationGroupSharedDirectoryURL();
    if (!container) return;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(*container, error)) {
        const fs::path& path = item.path();
        const std::string name = path.filename().string();
        // An unlisted "OVLFeed7.json" is removed. "OVLFeed7.json.previous" has the extension
        // ".previous" and is spared, as it may be the last good copy, and files without the
        // "OVLFeed" prefix are not touched.
        if (name.starts_with(".") || !name.starts_with("OVLFeed") || path.extension() != ".json" || keep.contains(path))
            continue;
        // The error code keeps one file that cannot be removed from ending the sweep with an
        // exception.
        std::error_code removal;
        fs::remove(path, removal);
        if (removal) foundation::logf("Orphaned file removal error: %s", text(removal.message()));
    }
}

std::shared_ptr<OVLFeedListEntry> OVLDataAPISynchronizer::feedListEntryForRemoteURL(const std::string& url) const
{
    if (!feedDictionary_) return nullptr;
    // If several entries share a URL, the first in dictionary order is returned.
    for (auto& entry : feedDictionary_->feedListEntries())
        if (entry->remoteURL() == url) return entry;
    return nullptr;
}

std::shared_ptr<OVLFeedListEntry> OVLDataAPISynchronizer::matchFor(std::uint64_t taskID, const std::string& originURL) const
{
    auto registered = downloadingFeedsDictionary_.find(taskID);
    // The number alone is not proof, so the URL has to agree as well: if task 5 is registered for
    // a.json and a report for task 5 names b.json, b.json is looked up instead. That lookup also
    // serves background downloads, which are not registered. A registered entry is preferred even
    // if a newer dictionary has since been loaded.
    if (registered != downloadingFeedsDictionary_.end() && registered->second->remoteURL() == originURL)
        return registered->second;
    return feedListEntryForRemoteURL(originURL);
}

void OVLDataAPISynchronizer::endRegistration(std::uint64_t taskID, const std::shared_ptr<OVLFeedListEntry>& match)
{
    auto registered = downloadingFeedsDictionary_.find(taskID);
    // Erased only if the number still belongs to this very entry, so a background download that
    // happens to share it leaves the foreground registration alone.
    if (registered != downloadingFeedsDictionary_.end() && registered->second == match)
        downloadingFeedsDictionary_.erase(registered);
}

void OVLDataAPISynchronizer::dataAPIClientDownloadWithIDDidUpdateTotalBytesWritten(OVLDataAPIClient&, std::uint64_t taskID,
                                                                                   std::int64_t totalBytesWritten,
                                                                                   std::int64_t totalBytesExpectedToWrite)
{
    auto registered = downloadingFeedsDictionary_.find(taskID);
    // Background downloads are not registered and so show no progress on their entry.
    if (registered == downloadingFeedsDictionary_.end()) return;
    const auto& progress = registered->second->progress();
    // The expected total is passed on as it comes, including the negative value that means it is
    // unknown.
    progress->setTotalUnitCount(totalBytesExpectedToWrite);
    progress->setCompletedUnitCount(totalBytesWritten);
}

void OVLDataAPISynchronizer::dataAPIClientDownloadWithIDDidFinishWithFileAtURL(OVLDataAPIClient&, std::uint64_t taskID,
                                                                               const fs::path& file,
                                                                               const std::string& originURL)
{
    // The shared_ptr keeps the entry alive through the handling, even if a listener loads another
    // dictionary meanwhile.
    auto match = matchFor(taskID, originURL);
    bool loaded = false;
    if (match) {
        handleDownloadedFeedListEntry(*match, file);
        // The handler returns nothing; the state it leaves on the entry is the result.
        loaded = match->state() == OVLAPIDownloadableStateLoaded;
        endRegistration(taskID, match);
    }
    // Called even when no entry matches. A feed dropped from the dictionary during its download
    // would otherwise leave a background fetch waiting for that URL.
    backgroundDownloadEnded(originURL, loaded);
}

void OVLDataAPISynchronizer::dataAPIClientDownloadWithIDDidFailWithError(OVLDataAPIClient&, std::uint64_t taskID,
                                                                         const Error& error, const std::string& originURL)
{
    if (auto match = matchFor(taskID, originURL)) {
        handleDownloadFailureForFeedListEntry(*match, error);
        endRegistration(taskID, match);
    }
    backgroundDownloadEnded(originURL, false);
}

void OVLDataAPISynchronizer::handleDownloadFailureForFeedListEntry(OVLFeedListEntry& entry, const Error& error)
{
    // In this order: a change of state clears the error.
    entry.setState(OVLAPIDownloadableStateFailure);
    entry.setError(error);
}

void OVLDataAPISynchronizer::handleDownloadedFeedListEntry(OVLFeedListEntry& entry, const fs::path& temporaryFileLocation)
{
    // From here the entry ends as loaded or failed before the method returns. All the work is
    // synchronous because the temporary file is gone once the client's callback is over.
    entry.setState(OVLAPIDownloadableStatePostProcessing);
    const auto target = entry.applicationGroupLocalURL();
    if (!target) {
        foundation::log("File move error: no application group container");
        entry.setState(OVLAPIDownloadableStateFailure);
        return;
    }
    // A body that is not the listed feed (damaged on the way, or served from a
    // stale cache) is never stored under the listed checksum.
    if (auto problem = checksumProblem(entry, temporaryFileLocation)) {
        foundation::logf("Feed checksum error: %s", text(entry.name().value_or("") + ": " + *problem));
        entry.setState(OVLAPIDownloadableStateFailure);
        entry.setError(Error::withDescription(errorDomain(), kFeedChecksumMismatchError,
                                              "The download of feed [" + entry.name().value_or("") + "] is damaged: " +
                                                  *problem));
        return;
    }
    // The last good copy steps aside until the new one has parsed, and comes
    // back when it does not: a broken feed never replaces a working one.
    const fs::path previous = previousCopyOf(*target);
    std::error_code code;
    // Read before the move and remembered, because afterwards the target no longer tells whether
    // there is a copy to bring back.
    const bool hadCopy = fs::exists(*target, code);
    std::optional<Error> moveError;
    if (hadCopy && !ovl_moveItemAtURL(*target, previous, true, &moveError)) {
        foundation::logf("File move error: %s", text(moveError->description()));
        entry.setState(OVLAPIDownloadableStateFailure);
        return;
    }
    auto restorePrevious = [&] {
        std::optional<Error> restoreError;
        if (hadCopy) {
            if (!ovl_moveItemAtURL(previous, *target, true, &restoreError))
                foundation::logf("File move error: %s", text(restoreError->description()));
        } else {
            // Without an earlier copy, undoing means removing the new file, so that a feed that
            // failed to load is not left behind.
            fs::remove(*target, code);
        }
    };
    if (!ovl_moveItemAtURL(temporaryFileLocation, *target, true, &moveError)) {
        foundation::logf("File move error: %s", text(moveError->description()));
        restorePrevious();
        entry.setState(OVLAPIDownloadableStateFailure);
        return;
    }
    auto listener = delegate();
    // The file is in place before the listener is asked, and the listener's answer alone decides
    // success. With no listener the feed counts as not loaded and is rolled back.
    if (listener && listener->synchronizerDidSuccessfullyLoadFeedListEntry(*this, entry)) {
        // The old copy goes before the new checksum is recorded. In the other order, a process
        // ending in between would restore the old file at the next start while the new checksum
        // vouched for it. Ending after this line merely costs another download.
        fs::remove(previous, code);
        defaults().setString(entry.feedChecksumUserDefaultsKey(), entry.md5().value_or(""));
        defaults().setDate(entry.feedDownloadDateUserDefaultsKey(), foundation::Date::now());
        entry.setState(OVLAPIDownloadableStateLoaded);
    } else {
        // The restored copy keeps its checksum, so it stays in use after a
        // restart and the next synchronisation tries the new feed again;
        // without a copy to restore, the checksum speaks for nothing.
        restorePrevious();
        if (!hadCopy) defaults().removeObjectForKey(entry.feedChecksumUserDefaultsKey());
        entry.setState(OVLAPIDownloadableStateFailure);
    }
    defaults().synchronize();
}

void OVLDataAPISynchronizer::performFetchWithCompletionHandler(std::function<void(OVLBackgroundFetchResult)> completion)
{
    std::weak_ptr<OVLDataAPISynchronizer> weak = std::static_pointer_cast<OVLDataAPISynchronizer>(shared_from_this());
    // Unlike a foreground update, this removes no orphans and leaves the entries' states alone
    // until a download ends. The dictionary comes over the foreground session, the feeds over the
    // background one.
    updateFeedDictionaryWithCompletionHandler([weak, completion](bool success, const std::optional<Error>& error) {
        auto self = weak.lock();
        if (!self) return;
        auto report = [&completion](OVLBackgroundFetchResult result) {
            if (completion) completion(result);
        };
        if (!success) {
            if (error) foundation::logf("Feed Dictionary Update Error: %s", text(error->description()));
            report(OVLBackgroundFetchResult::Failed);
            return;
        }
        const FeedListEntries needing = self->feedListEntriesNeedingDownload();
        if (needing.empty()) {
            report(OVLBackgroundFetchResult::NoData);
            return;
        }
        // New data is reported only once a download has arrived and parsed;
        // when every download fails, the fetch failed.
        auto fetch = std::make_shared<BackgroundFetch>();
        fetch->completion = completion;
        // A set, so two entries with the same URL lead to one download and one awaited end.
        for (auto& entry : needing) fetch->pendingURLs.insert(entry->remoteURL());
        // Registered before the downloads start, so that no end can go uncounted.
        self->backgroundFetches_.push_back(fetch);
        auto client = OVLDataAPIClient::sharedAPIClient();
        // Loops over a copy, because a download that ends erases its URL from pendingURLs, which
        // would invalidate an iterator into the original.
        for (const auto& url : std::set<std::string>(fetch->pendingURLs)) client->backgroundDownloadFileFromURL(url);
    });
}

void OVLDataAPISynchronizer::backgroundDownloadEnded(const std::string& originURL, bool loaded)
{
    std::vector<std::shared_ptr<BackgroundFetch>> finished;
    for (auto& fetch : backgroundFetches_) {
        // One ended download counts for every fetch that waits for its URL, including a foreground
        // download of the same address. Fetches not waiting for it are passed over.
        if (fetch->pendingURLs.erase(originURL) == 0) continue;
        // One success is enough: if a.json loads and b.json fails, the fetch reports new data once
        // both have ended; if both fail, it reports failure.
        fetch->anyLoaded = fetch->anyLoaded || loaded;
        if (fetch->pendingURLs.empty()) finished.push_back(fetch);
    }
    // Finished fetches leave the list before any completion runs, so a completion may start
    // another fetch without disturbing a loop over this list. The finished vector keeps them alive
    // until then.
    std::erase_if(backgroundFetches_, [](const auto& fetch) { return fetch->pendingURLs.empty(); });
    for (auto& fetch : finished) {
        if (fetch->completion)
            fetch->completion(fetch->anyLoaded ? OVLBackgroundFetchResult::NewData : OVLBackgroundFetchResult::Failed);
    }
}

void OVLDataAPISynchronizer::purgeCachedData() { resetFeedUserDefaults(); }

void OVLDataAPISynchronizer::resetFeedUserDefaults()
{
    // Only user defaults are cleared; the feed files stay on disk.
    ovl_removeUserDefaultsWithPrefix(defaults(),
                                     OVLFeedListEntry::userDefaultsKeyPrefixWithParentName("") + "_");
}

bool OVLDataUpdateUtilities::shouldCheckForDataUpdate()
{
    const auto stamp = defaults().dateForKey(kLastDataUpdateTimestampKey);
    // With no recorded time a check is due at once. Otherwise it is due strictly after the
    // interval has passed, not at the exact moment, and a recorded time in the future puts it off
    // accordingly.
    if (!stamp) return true;
    return foundation::Date::now() > stamp->addingTimeInterval(kDataUpdateInterval);
}

void OVLDataUpdateUtilities::setDataUpdateTimestamp()
{
    defaults().setDate(kLastDataUpdateTimestampKey, foundation::Date::now());
    defaults().synchronize();
}

void OVLDataUpdateUtilities::clearDataUpdateTimestamp()
{
    // Removing the time makes the next shouldCheckForDataUpdate return true.
    defaults().removeObjectForKey(kLastDataUpdateTimestampKey);
    defaults().synchronize();
}

}  // namespace ovl
