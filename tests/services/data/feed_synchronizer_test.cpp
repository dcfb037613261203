/*
 * Runs the feed synchronizer against a channel service process on a loopback address and checks
 * the files, the stored checksums and the feed states it leaves. A synchronisation loads the feed
 * dictionary, downloads the feeds whose listed checksum differs from the stored one, and gives
 * each new file to the delegate to parse. Many tests sync once for a good baseline, then change or
 * break the tags feed through the service's control commands and sync again. Where requests are
 * counted, the log must be cleared after the baseline, or its downloads would count as well.
 */
#include "services/data/data_api_synchronizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "services/data/feed_settings_utility.h"
#include "services/data/local_urls.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/json.h"
#include "platform/foundation/url.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "tests/services/data/data_test_environment.h"
#include "tests/platform/net/loopback_server.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

using namespace ovl;
using foundation::Value;
namespace fs = std::filesystem;

// The feed that tests change or break. The show feed, left alone, serves as the comparison that
// shows other feeds are unaffected.
constexpr const char* kTagsPath = "/feeds/ov/mobile/feeds/tags.json";

// Parses each new feed file as JSON, as the catalogue store would.
class ParsingDelegate : public OVLDataAPISynchronizerDelegate {
public:
    void synchronizerWillRemoveOrphanedData(OVLDataAPISynchronizer&) override { ++orphanNotices; }
    bool synchronizerDidSuccessfullyLoadFeedListEntry(OVLDataAPISynchronizer&, OVLFeedListEntry& entry) override
    {
        parsed.push_back(entry.name().value_or(""));
        // The new copy must already lie at its final path when this is called, because it is read
        // from there. Returning false makes the synchronizer mark the feed failed and drop the new
        // copy.
        return static_cast<bool>(foundation::parseJson(test::readFile(*entry.applicationGroupLocalURL())));
    }
    int orphanNotices = 0;
    std::vector<std::string> parsed;
};

// One service for the whole suite (starting and stopping one takes seconds);
// each test begins with its faults and overrides cleared.
class FeedSynchronizerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared = new channel_service::ChannelServiceProcess({"--user", "viewer", "--password", "feed-pw"}); }
    static void TearDownTestSuite()
    {
        delete shared;
        shared = nullptr;
    }

    FeedSynchronizerTest() : service(*shared)
    {
        // A null body removes an override, so the service goes back to its own content. Contents
        // are compared with text read earlier in the same test, so it doesn't matter which
        // revision a bumpFeed in an earlier test left behind.
        service.control(Value::array({
            Value::dictionary({{"action", "clearFaults"}}),
            Value::dictionary({{"action", "setMinimumVersion"}, {"version", "1.0"}}),
            Value::dictionary({{"action", "setFeedBody"}, {"feed", kTagsPath}, {"body", nullptr}}),
            Value::dictionary({{"action", "setResponseBody"}, {"path", "/feeds/ov/mobile/3268/dictionary.json"}, {"body", nullptr}}),
            Value::dictionary({{"action", "clearRequests"}}),
        }));
        // Host and credentials are set before the synchronizer is created, so no request of its
        // own can go out with other values.
        OVLDataSettings::shared().channelWebHost = service.baseURL();
        OVLFeedSettingsUtility::setFeedDictionaryUsername("viewer", "feed-pw");
        synchronizer = OVLDataAPISynchronizer::create();
        synchronizer->setDelegate(delegate);
    }

    // A full synchronisation, until every download has ended.
    bool sync()
    {
        bool completed = false;
        bool success = false;
        synchronizer->updateAllFeedDataWithFeedDictionaryCompletionHandler(
            [&](bool ok, const std::optional<foundation::Error>&) {
                completed = true;
                success = ok;
            });
        // The handler reports on the dictionary, and feed downloads may still be running then, so
        // the wait also needs the list of downloading feeds to be empty. For the same reason the
        // result stays true when a single feed fails; tests look at that feed's state instead.
        EXPECT_TRUE(test::runUntil([&] { return completed && synchronizer->downloadingFeedsDictionary().empty(); }));
        return success;
    }

    OVLBackgroundFetchResult backgroundFetch()
    {
        std::optional<OVLBackgroundFetchResult> result;
        synchronizer->performFetchWithCompletionHandler([&](OVLBackgroundFetchResult r) { result = r; });
        EXPECT_TRUE(test::runUntil([&] { return result.has_value(); }));
        // If the wait ran out there is no result to read. The expectation above has already
        // recorded that, and Failed merely gives the caller a value.
        return result.value_or(OVLBackgroundFetchResult::Failed);
    }

    // The feed paths the service was asked for since the last clearRequests,
    // sorted, each once (a challenged request shows twice).
    std::vector<std::string> feedRequests()
    {
        std::set<std::string> paths;
        const Value log = service.controlQuery("/_control/requests");
        for (const auto& request : log["requests"].asArray()) {
            const std::string& path = request["path"].asString();
            // The dictionary itself lies under /feeds/ov/mobile/3268/, so this prefix leaves it
            // out. An empty result therefore means that no feed was downloaded, even though the
            // dictionary was requested.
            if (path.starts_with("/feeds/ov/mobile/feeds/")) paths.insert(path);
        }
        return {paths.begin(), paths.end()};
    }

    void control(std::initializer_list<std::pair<const std::string, Value>> command)
    {
        service.control(Value::dictionary(command));
    }

    // Looked up anew on each call, so after a sync the entry comes from the dictionary the
    // synchronizer holds at that moment and not from an earlier one.
    std::shared_ptr<OVLFeedListEntry> tags() const { return synchronizer->feedDictionary()->tagsFeed(); }
    static std::optional<std::string> storedChecksum(const OVLFeedListEntry& entry)
    {
        return foundation::UserDefaults::standard().stringForKey(entry.feedChecksumUserDefaultsKey());
    }

    static inline channel_service::ChannelServiceProcess* shared = nullptr;
    // Declared before the synchronizer, so it is destroyed after it.
    test::DataTestEnvironment environment;
    channel_service::ChannelServiceProcess& service;
    std::shared_ptr<ParsingDelegate> delegate = std::make_shared<ParsingDelegate>();
    std::shared_ptr<OVLDataAPISynchronizer> synchronizer;
};

TEST_F(FeedSynchronizerTest, FirstSyncWalksTheFeaturedFeedThroughItsStatesAndStoresEveryChecksum)
{
    std::vector<Value> featuredStates;
    // The observation starts before any dictionary is loaded, and its key path leads through the
    // dictionary. It must therefore pick up the entry when the dictionary appears and report state
    // 0 as well as the four steps after it.
    auto observation = synchronizer->observe("feedDictionary.featuredVideosFeed.state", foundation::ObservingOptions::New,
                                             [&](const foundation::Change& change) { featuredStates.push_back(change.newValue); });
    ASSERT_TRUE(sync());
    EXPECT_EQ(featuredStates, (std::vector<Value>{0, 1, 2, 3, 4}));
    const auto entries = synchronizer->feedDictionary()->feedListEntries();
    // Stops the test on a short list, since the loop below would pass without checking anything if
    // the list were empty.
    ASSERT_GE(entries.size(), 13u);
    EXPECT_EQ(entries.front()->state(), OVLAPIDownloadableStateLoaded);
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry->name().value_or(""));
        EXPECT_EQ(entry->state(), OVLAPIDownloadableStateLoaded);
        EXPECT_EQ(storedChecksum(*entry), entry->md5());
        EXPECT_TRUE(foundation::UserDefaults::standard().dateForKey(entry->feedDownloadDateUserDefaultsKey()));
        EXPECT_TRUE(fs::exists(*entry->applicationGroupLocalURL()));
        // Progress is counted in bytes, so a finished feed has completed exactly as many units as
        // its file is long.
        EXPECT_EQ(entry->progress()->completedUnitCount(), static_cast<std::int64_t>(fs::file_size(*entry->applicationGroupLocalURL())));
    }
    // The delegate is asked once for each entry; a feed parsed twice or skipped would change this
    // count.
    EXPECT_EQ(delegate->parsed.size(), entries.size());
    EXPECT_TRUE(OVLDataAPIClient::sharedAPIClient()->activeTasks()->empty());
}

TEST_F(FeedSynchronizerTest, SecondSyncDownloadsNothingAndAChangedChecksumOnlyThatFeed)
{
    ASSERT_TRUE(sync());
    // Drops the requests of the first sync, so the log holds only what the second one asks for.
    control({{"action", "clearRequests"}});
    ASSERT_TRUE(sync());
    EXPECT_TRUE(feedRequests().empty());
    // A feed that needs no download still has to reach the loaded state, because observers wait
    // for that state and not for a transfer.
    for (const auto& entry : synchronizer->feedDictionary()->feedListEntries())
        EXPECT_EQ(entry->state(), OVLAPIDownloadableStateLoaded);

    // Bumping gives the feed a new body and with it a new listed checksum, so tags becomes the one
    // feed that no longer matches its stored checksum.
    control({{"action", "bumpFeed"}, {"feed", kTagsPath}});
    control({{"action", "clearRequests"}});
    const std::string before = test::readFile(*tags()->applicationGroupLocalURL());
    ASSERT_TRUE(sync());
    EXPECT_EQ(feedRequests(), (std::vector<std::string>{kTagsPath}));
    EXPECT_EQ(tags()->state(), OVLAPIDownloadableStateLoaded);
    EXPECT_EQ(storedChecksum(*tags()), tags()->md5());
    EXPECT_NE(test::readFile(*tags()->applicationGroupLocalURL()), before);
}

TEST_F(FeedSynchronizerTest, ChangedRecommendedCollectionDownloadsEveryRecommendedPlaylist)
{
    ASSERT_TRUE(sync());
    // The stored collection ID now differs from the one in the dictionary while every feed's
    // checksum still matches. The ID alone must make the recommended playlists due for download.
    foundation::UserDefaults::standard().setInteger(kOVLFeedDictionaryRecommendedCollectionIDKey, 987654);
    control({{"action", "clearRequests"}});
    ASSERT_TRUE(sync());
    std::vector<std::string> expected;
    for (const auto& entry : *synchronizer->feedDictionary()->recommendedFeedEntries())
        expected.push_back(foundation::Url::parse(entry->remoteURL())->path());
    // An empty expectation would equal an empty request log, and the test would pass without a
    // single download.
    ASSERT_FALSE(expected.empty());
    // feedRequests returns its paths sorted, so the expected ones need the same order.
    std::ranges::sort(expected);
    EXPECT_EQ(feedRequests(), expected);
    // The sync must store the dictionary's ID over the planted one; otherwise the playlists would
    // be downloaded again every time.
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey(kOVLFeedDictionaryRecommendedCollectionIDKey),
              synchronizer->feedDictionary()->recommendedFeedCollectionID());
}

TEST_F(FeedSynchronizerTest, EnteringTheForegroundSynchronisesAgain)
{
    // Nothing here calls the synchronizer. The notification alone has to start the sync, and it is
    // the first one, so the dictionary may still be absent while waiting.
    foundation::NotificationCenter::defaultCenter().post(std::string(foundation::UIApplicationWillEnterForegroundNotification));
    ASSERT_TRUE(test::runUntil([&] {
        return synchronizer->feedDictionary() &&
               synchronizer->feedDictionary()->featuredVideosFeed()->state() == OVLAPIDownloadableStateLoaded;
    }));
}

TEST_F(FeedSynchronizerTest, TruncatedDownloadLeavesThePreviousCopyAndMarksTheFeedFailed)
{
    ASSERT_TRUE(sync());
    const std::string good = test::readFile(*tags()->applicationGroupLocalURL());
    const auto goodChecksum = storedChecksum(*tags());
    control({{"action", "bumpFeed"}, {"feed", kTagsPath}});
    // The bump is needed as well as the fault: with an unchanged checksum the feed would not be
    // requested and the fault would never take effect.
    control({{"action", "setFault"}, {"path", kTagsPath}, {"body", "truncate"}});
    // The dictionary loads normally, so the sync as a whole succeeds although the tags feed fails.
    ASSERT_TRUE(sync());
    EXPECT_EQ(tags()->state(), OVLAPIDownloadableStateFailure);
    ASSERT_TRUE(tags()->error());
    EXPECT_TRUE(net::isURLError(*tags()->error(), net::URLErrorCode::NetworkConnectionLost)) << tags()->error()->description();
    EXPECT_EQ(test::readFile(*tags()->applicationGroupLocalURL()), good);
    // The old checksum has to stay with the old file. Storing the new one would make the old copy
    // look current, and the feed would not be fetched again.
    EXPECT_EQ(storedChecksum(*tags()), goodChecksum);
    EXPECT_EQ(synchronizer->feedDictionary()->showFeed()->state(), OVLAPIDownloadableStateLoaded);
}

TEST_F(FeedSynchronizerTest, FeedThatFailsToParseNeverReplacesTheLastGoodCopy)
{
    ASSERT_TRUE(sync());
    const std::string good = test::readFile(*tags()->applicationGroupLocalURL());
    const auto goodChecksum = storedChecksum(*tags());
    // The body arrives whole and passes the checksum test, so it is the delegate's parse that
    // refuses it.
    control({{"action", "setFeedBody"}, {"feed", kTagsPath}, {"body", "{\"tags\": [oops"}});
    ASSERT_TRUE(sync());
    EXPECT_EQ(tags()->state(), OVLAPIDownloadableStateFailure);
    // A refused parse leaves the error empty, unlike a failed transfer: the state is the only sign
    // of it.
    EXPECT_FALSE(tags()->error());
    EXPECT_EQ(test::readFile(*tags()->applicationGroupLocalURL()), good);
    // The good copy waits under the ".previous" name while the new one is parsed. After a refusal
    // it must be moved back, leaving nothing under that name.
    EXPECT_FALSE(fs::exists(tags()->applicationGroupLocalURL()->string() + ".previous"));
    // The good copy keeps its checksum, which differs from the listed one, so
    // the next synchronisation tries the feed again.
    EXPECT_EQ(storedChecksum(*tags()), goodChecksum);
    control({{"action", "clearRequests"}});
    ASSERT_TRUE(sync());
    EXPECT_EQ(feedRequests(), (std::vector<std::string>{kTagsPath}));
    EXPECT_EQ(tags()->state(), OVLAPIDownloadableStateFailure);
    // Once the service lists the good feed again, the kept copy is current.
    control({{"action", "setFeedBody"}, {"feed", kTagsPath}, {"body", nullptr}});
    control({{"action", "clearRequests"}});
    ASSERT_TRUE(sync());
    // The listed checksum equals the stored one again, so the feed turns from failed to loaded
    // without a request.
    EXPECT_TRUE(feedRequests().empty());
    EXPECT_EQ(tags()->state(), OVLAPIDownloadableStateLoaded);
}

// A changed feed whose download misbehaves: the good copy and its checksum
// stay unless a whole, matching body arrived.
TEST_F(FeedSynchronizerTest, MisbehavingDownloadsOfAChangedFeedKeepTheGoodCopy)
{
    // The arrives field says whether the new copy should be accepted. An empty errorCode on a
    // failing case means that some error must be set but its code is not compared.
    struct Case {
        const char* name;
        Value fault;
        bool arrives;
        std::optional<std::int64_t> errorCode;
    };
    // The "cut" body is reported as a checksum mismatch, whereas the "truncate" fault used earlier
    // is reported as a lost connection. The two reach the synchronizer by different routes, and
    // both must keep the good copy.
    const Case cases[] = {
        {"delay", Value::dictionary({{"delayMs", 400}}), true, std::nullopt},
        {"drop", Value::dictionary({{"drop", true}}), false, std::nullopt},
        {"cut", Value::dictionary({{"body", "cut"}}), false, OVLDataAPISynchronizer::kFeedChecksumMismatchError},
        {"wrong checksum", Value::dictionary({{"wrongChecksum", true}}), false,
         OVLDataAPISynchronizer::kFeedChecksumMismatchError},
        {"404", Value::dictionary({{"status", 404}}), false, OVLDataAPIClient::kInvalidHTTPStatusCodeError},
    };
    ASSERT_TRUE(sync());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again on every pass, because the "delay" case succeeds and so replaces the good
        // copy for the cases after it.
        const std::string good = test::readFile(*tags()->applicationGroupLocalURL());
        const auto goodChecksum = storedChecksum(*tags());
        control({{"action", "clearFaults"}});
        // Every case needs a fresh bump. After "delay" the stored checksum is current again, and
        // the next fault would meet no download.
        control({{"action", "bumpFeed"}, {"feed", kTagsPath}});
        // The cases are const, so the action and path that make up a full command are added to a
        // copy.
        Value fault = c.fault;
        fault.asDictionary()["action"] = "setFault";
        fault.asDictionary()["path"] = kTagsPath;
        service.control(fault);
        ASSERT_TRUE(sync());
        if (c.arrives) {
            EXPECT_EQ(tags()->state(), OVLAPIDownloadableStateLoaded);
            EXPECT_NE(test::readFile(*tags()->applicationGroupLocalURL()), good);
            EXPECT_EQ(storedChecksum(*tags()), tags()->md5());
            continue;
        }
        EXPECT_EQ(tags()->state(), OVLAPIDownloadableStateFailure);
        ASSERT_TRUE(tags()->error());
        if (c.errorCode) {
            EXPECT_EQ(tags()->error()->code(), *c.errorCode) << tags()->error()->description();
        }
        EXPECT_EQ(test::readFile(*tags()->applicationGroupLocalURL()), good);
        EXPECT_EQ(storedChecksum(*tags()), goodChecksum);
        EXPECT_EQ(synchronizer->feedDictionary()->showFeed()->state(), OVLAPIDownloadableStateLoaded);
    }
}

// The process ended while a new copy was being parsed: the next start puts
// the good copy back before anything reads it.
TEST_F(FeedSynchronizerTest, AnInterruptedParseLeavesTheGoodCopyAfterARestart)
{
    ASSERT_TRUE(sync());
    const auto file = *tags()->applicationGroupLocalURL();
    const std::string good = test::readFile(file);
    // Builds by hand the state in the middle of a parse: the good copy set aside, the new one
    // under the real name. The new text is valid JSON, so the restore can't depend on the file
    // being unreadable.
    fs::rename(file, file.string() + ".previous");
    test::writeFile(file, "{\"tags\": null}");
    // Creating the synchronizer must be enough to restore the file; no sync is started and no
    // delegate is set on it.
    auto restarted = OVLDataAPISynchronizer::create();
    EXPECT_EQ(test::readFile(file), good);
    EXPECT_FALSE(fs::exists(file.string() + ".previous"));
}

TEST_F(FeedSynchronizerTest, FirstCopyThatFailsToParseLeavesThePackagedCopyInUse)
{
    const std::string packaged = OVLLocalURLs::ovl_feedFileName("Orvandelyte Tags");
    // The packaged copy gets the file name derived from the feed's name, which is how localURL
    // finds it when the container has no file.
    test::writeFile(environment.includedData() / packaged, "{\"packaged\":true}");
    control({{"action", "setFeedBody"}, {"feed", kTagsPath}, {"body", "not json"}});
    ASSERT_TRUE(sync());
    EXPECT_EQ(tags()->state(), OVLAPIDownloadableStateFailure);
    // On a first download there is no earlier copy to put back, so the refused file has to be
    // removed. If it stayed, localURL would prefer it to the packaged one.
    EXPECT_FALSE(fs::exists(*tags()->applicationGroupLocalURL()));
    EXPECT_EQ(*tags()->localURL(), environment.includedData() / packaged);
}

TEST_F(FeedSynchronizerTest, RememberedChecksumWithoutItsFileCountsAsChanged)
{
    ASSERT_TRUE(sync());
    // Only the file goes; the checksum stays in the defaults and still matches the listed one. A
    // comparison of checksums alone would skip the feed and leave it without a file.
    fs::remove(*tags()->applicationGroupLocalURL());
    control({{"action", "clearRequests"}});
    ASSERT_TRUE(sync());
    EXPECT_EQ(feedRequests(), (std::vector<std::string>{kTagsPath}));
    EXPECT_TRUE(fs::exists(*tags()->applicationGroupLocalURL()));
}

TEST_F(FeedSynchronizerTest, NewerRequiredVersionIsAnnouncedOncePerLoadAndFeedsStillDownload)
{
    int notices = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        kOVLAppUpdateRequiredNotification, nullptr, [&](const foundation::Notification& n) {
            ++notices;
            // The synchronizer posts itself as the object, so observers can tell which one raised
            // the notice.
            EXPECT_EQ(n.object.get(), synchronizer.get());
        });
    ASSERT_TRUE(sync());
    EXPECT_EQ(notices, 0);
    // The required version of 1.0 gave no notice above; 99.1 is beyond the running version and
    // must give exactly one for this load.
    control({{"action", "setMinimumVersion"}, {"version", "99.1"}});
    ASSERT_TRUE(sync());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(synchronizer->feedDictionary()->featuredVideosFeed()->state(), OVLAPIDownloadableStateLoaded);
}

TEST_F(FeedSynchronizerTest, OrphanedFeedFilesGoAndOtherFilesStay)
{
    const auto container = *OVLLocalURLs::ovl_applicationGroupSharedDirectoryURL();
    // This name has the OVLFeed_ prefix but belongs to no feed in the dictionary, which makes it
    // an orphan. The two files below have other prefixes, and the clean-up must not touch them.
    test::writeFile(container / "OVLFeed_Retired Feed.json", "{}");
    test::writeFile(container / "OVLUserData_Favorites.json", "{}");
    test::writeFile(container / "OVLWatchKitData.json", "{}");
    ASSERT_TRUE(sync());
    EXPECT_EQ(delegate->orphanNotices, 1);
    EXPECT_FALSE(fs::exists(container / "OVLFeed_Retired Feed.json"));
    EXPECT_TRUE(fs::exists(container / "OVLUserData_Favorites.json"));
    EXPECT_TRUE(fs::exists(container / "OVLWatchKitData.json"));
}

TEST_F(FeedSynchronizerTest, DictionaryFailuresLeaveEverythingAsItWas)
{
    ASSERT_TRUE(sync());
    // Kept as a pointer, so the comparison below asks for the same dictionary object and not just
    // an equal one.
    const auto dictionary = synchronizer->feedDictionary();
    const std::string good = test::readFile(*tags()->applicationGroupLocalURL());
    // Three ways to fail: valid JSON with an array at the top, a dictionary that lists no feeds,
    // and text that isn't JSON.
    for (const char* body : {"[1, 2]", "{\"dictionary\": {}}", "not json"}) {
        SCOPED_TRACE(body);
        control({{"action", "setResponseBody"}, {"path", "/feeds/ov/mobile/3268/dictionary.json"}, {"body", body}});
        std::optional<foundation::Error> error;
        bool completed = false;
        synchronizer->updateAllFeedDataWithFeedDictionaryCompletionHandler(
            [&](bool ok, const std::optional<foundation::Error>& e) {
                completed = true;
                EXPECT_FALSE(ok);
                error = e;
            });
        ASSERT_TRUE(test::runUntil([&] { return completed; }));
        EXPECT_TRUE(error);
        EXPECT_EQ(synchronizer->feedDictionary(), dictionary);
        EXPECT_EQ(test::readFile(*tags()->applicationGroupLocalURL()), good);
    }
}

TEST_F(FeedSynchronizerTest, BackgroundFetchReportsNewDataOnlyWhenDataArrived)
{
    ASSERT_TRUE(sync());
    EXPECT_EQ(backgroundFetch(), OVLBackgroundFetchResult::NoData);

    control({{"action", "bumpFeed"}, {"feed", kTagsPath}});
    // The dictionary still loads here. One changed feed that can't be downloaded is enough for the
    // fetch to report a failure.
    control({{"action", "setFault"}, {"path", kTagsPath}, {"status", 500}});
    EXPECT_EQ(backgroundFetch(), OVLBackgroundFetchResult::Failed);

    control({{"action", "clearFaults"}});
    const std::string before = test::readFile(*tags()->applicationGroupLocalURL());
    // There is no second bump: the failed attempt left the old checksum in place, so the feed is
    // still due and now arrives as new data.
    EXPECT_EQ(backgroundFetch(), OVLBackgroundFetchResult::NewData);
    EXPECT_NE(test::readFile(*tags()->applicationGroupLocalURL()), before);
    EXPECT_EQ(storedChecksum(*tags()), tags()->md5());

    control({{"action", "setFault"}, {"path", "/feeds/ov/mobile/3268/dictionary.json"}, {"status", 500}});
    EXPECT_EQ(backgroundFetch(), OVLBackgroundFetchResult::Failed);
}

TEST(FeedSynchronizerCredentials, WrongPasswordFailsTheDictionaryAndTouchesNothing)
{
    test::DataTestEnvironment environment;
    channel_service::ChannelServiceProcess service({"--user", "viewer", "--password", "feed-pw"});
    OVLDataSettings::shared().channelWebHost = service.baseURL();
    OVLFeedSettingsUtility::setFeedDictionaryUsername("viewer", "not-the-pw");
    auto synchronizer = OVLDataAPISynchronizer::create();
    std::optional<foundation::Error> error;
    bool completed = false;
    synchronizer->updateAllFeedDataWithFeedDictionaryCompletionHandler([&](bool ok, const std::optional<foundation::Error>& e) {
        completed = true;
        EXPECT_FALSE(ok);
        error = e;
    });
    ASSERT_TRUE(test::runUntil([&] { return completed; }));
    ASSERT_TRUE(error);
    // Refused once with the credential, the challenge is given up and the 401 stands.
    EXPECT_EQ(error->code(), OVLDataAPIClient::kInvalidHTTPStatusCodeError);
    EXPECT_NE(error->localizedDescription().find("401"), std::string::npos);
    // No dictionary had been loaded before, and the refused request must not leave an empty one
    // behind.
    EXPECT_FALSE(synchronizer->feedDictionary());
}

// The feed password goes to the feed host alone: a dictionary that lists a feed
// on a second host, which challenges too and logs whether credentials came,
// never gets it sent there.
TEST(FeedSynchronizerCredentials, APasswordNeverReachesASecondHost)
{
    test::DataTestEnvironment environment;
    // A second loopback address makes this a different host and not just another port. It takes
    // the same user and password, so credentials sent there by mistake would work and the feed
    // would load.
    channel_service::ChannelServiceProcess other({"--bind", "127.0.0.2", "--user", "viewer", "--password", "feed-pw"});
    channel_service::ChannelServiceProcess service({"--user", "viewer", "--password", "feed-pw"});
    // Fetches the service's own dictionary with a plain client, so that only the address of the
    // tags feed has to be changed and the other feeds still load.
    httplib::Client client(service.address(), service.port());
    client.set_basic_auth("viewer", "feed-pw");
    const auto answer = client.Get("/feeds/ov/mobile/3268/dictionary.json");
    ASSERT_TRUE(answer && answer->status == 200);
    Value dictionary = *foundation::parseJson(answer->body).value;
    auto& tagsEntry = dictionary.asDictionary()["dictionary"].asDictionary()["tagsFeed"].asDictionary();
    tagsEntry["url"] = other.baseURL() + kTagsPath;
    service.control(Value::dictionary({{"action", "setResponseBody"},
                                       {"path", "/feeds/ov/mobile/3268/dictionary.json"},
                                       {"body", foundation::writeJson(dictionary)}}));

    OVLDataSettings::shared().channelWebHost = service.baseURL();
    OVLFeedSettingsUtility::setFeedDictionaryUsername("viewer", "feed-pw");
    auto delegate = std::make_shared<ParsingDelegate>();
    auto synchronizer = OVLDataAPISynchronizer::create();
    synchronizer->setDelegate(delegate);
    bool completed = false;
    // Set from ok, so a dictionary that fails to load runs into the wait's limit instead of
    // passing as finished.
    synchronizer->updateAllFeedDataWithFeedDictionaryCompletionHandler(
        [&](bool ok, const std::optional<foundation::Error>&) { completed = ok; });
    ASSERT_TRUE(test::runUntil([&] { return completed && synchronizer->downloadingFeedsDictionary().empty(); }));
    EXPECT_EQ(synchronizer->feedDictionary()->showFeed()->state(), OVLAPIDownloadableStateLoaded);
    EXPECT_EQ(synchronizer->feedDictionary()->tagsFeed()->state(), OVLAPIDownloadableStateFailure);
    const Value log = other.controlQuery("/_control/requests")["requests"];
    // The second host must have been asked at least once; with an empty log the loop below would
    // prove nothing.
    ASSERT_GE(log.size(), 1u);
    for (const auto& request : log.asArray()) {
        EXPECT_EQ(request["path"], Value(kTagsPath));
        EXPECT_FALSE(request["authorization"].asBool());
    }
}

TEST(DataUpdateUtilities, ThreeHoursMustHavePassed)
{
    test::DataTestEnvironment environment;
    auto& defaults = foundation::UserDefaults::standard();
    // With no timestamp stored yet, a check is due.
    EXPECT_TRUE(OVLDataUpdateUtilities::shouldCheckForDataUpdate());
    OVLDataUpdateUtilities::setDataUpdateTimestamp();
    EXPECT_FALSE(OVLDataUpdateUtilities::shouldCheckForDataUpdate());
    // Three hours are 10800 seconds. At 10790 the check is not yet due, and the ten seconds left
    // over allow for a slow run; at 10801 it is due, and time spent in the test only adds to that.
    defaults.setDate(OVLDataUpdateUtilities::kLastDataUpdateTimestampKey, foundation::Date::now().addingTimeInterval(-10790));
    EXPECT_FALSE(OVLDataUpdateUtilities::shouldCheckForDataUpdate());
    defaults.setDate(OVLDataUpdateUtilities::kLastDataUpdateTimestampKey, foundation::Date::now().addingTimeInterval(-10801));
    EXPECT_TRUE(OVLDataUpdateUtilities::shouldCheckForDataUpdate());
}

}  // namespace
