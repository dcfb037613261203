/*
 * Runs the tablet's data loader on the test thread over a copy of the shipped data and checks the
 * broadcast progress, the refresh mark and the shows loaded. SetUp builds the folders and the
 * store; runLoader then does the worker's whole job and delivers its messages, so the listener's
 * list is complete when it returns. The dictionary address picks the path: a local channel service
 * that answers, or a port where nothing does. The last test skips the loader and updates the store
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "lmcode/source/message_center.h"
#include "lmcode/source/object.h"
#include "tests/tablet/data/main_thread_clock.h"
#include "services/data/data_api_synchronizer.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/user_defaults.h"
#include "tablet/data/data_loader.h"
#include "tablet/data/globals.h"
#include "tests/tablet/data/temp_folder.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/channel-service/tablet_feeds.h"

namespace {

using ovl::OVLDataUpdateUtilities;

// What the loading scene hears: "mode N" and "pct F" in delivery order.
class LoadingListener : public lm::Object {
public:
    LoadingListener()
    {
        lm::MessageCenter::addSubscriber(OVL::introModeChangeMessage, this);
        lm::MessageCenter::addSubscriber(OVL::introPctChangeMessage, this);
    }
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object*) override
    {
        std::ostringstream line;
        // Two messages are subscribed, so whatever is not a mode change is a pct change. Default
        // stream formatting drops a trailing ".0": 1.0 is heard as "pct 1", as the expected lists
        // spell it.
        if (message == OVL::introModeChangeMessage) line << "mode " << dictionary.getInt("mode");
        else line << "pct " << dictionary.getFloat("pct");
        heard.push_back(line.str());
    }
    std::vector<std::string> heard;
};

std::string shippedFolder()
{
    const char* bin = std::getenv("OVL_BIN_DIR");
    // Without OVL_BIN_DIR the folder is empty text and the first assertion of SetUp ends the test.
    return bin ? std::string(bin) + "/../tablet-resources/data" : std::string();
}

// The shipped data installed in a documents folder, user defaults of the
// test's own, and a store with its own user-data provider.
class DataLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(shippedFolder() + "/OVLdb.sqlite")) << "run through ctest after a build";
        // With no options the copy creates the target folder and takes the files directly inside
        // the source, not its subfolders.
        std::filesystem::copy(shippedFolder(), folder.path() + "data");
        std::filesystem::create_directories(folder.path() + "user");
        ::setenv("OVL_HOME", (folder.path() + "home").c_str(), 1);
        // Comes after OVL_HOME is set, so defaults opened for another home are not carried into
        // this test. TearDown keeps the same order.
        foundation::UserDefaults::resetStandard();
        ovl::OVLUserDataProvider::Environment environment;
        environment.userDataDirectory = folder.path() + "user";
        store.setUserDataProvider(ovl::OVLUserDataProvider::initWithEnvironment(environment));
    }
    void TearDown() override
    {
        ::unsetenv("OVL_HOME");
        foundation::UserDefaults::resetStandard();
    }
    // Runs the loader's job here and delivers what it broadcast.
    void runLoader(const std::string& dictionaryAddress, lm::ThreadCenter::Worker*& notifyCheck)
    {
        store.feedDictionaryAddress = dictionaryAddress;
        auto* loader = new OVL::Data::Loader(store);
        loader->setNotify(&listener);
        // Called directly instead of being started as a thread, so the job has ended before the
        // queue is run below.
        loader->workerFunc();
        // The loader is handed out alive because tests read its notify target; each caller deletes
        // it.
        notifyCheck = loader;
        // The queue runs before the message center's update, so messages sent by queued work are
        // delivered as well.
        clock.runMainQueue();
        lm::MessageCenter::update();
    }
    std::optional<foundation::Date> refreshMark() const
    {
        return foundation::UserDefaults::standard().dateForKey(OVLDataUpdateUtilities::kLastDataUpdateTimestampKey);
    }

    MainThreadClock clock;
    TempFolder folder;
    LoadingListener listener;
    // Declared after folder because its initializer reads folder.path(), and members are built in
    // declaration order.
    OVL::Data::Store store{folder.path()};
};

// The steps 0.2, 0.3 and 0.4 belong to the catalogue refresh; the list below jumps from 0.1 to
// 0.5.
const std::vector<std::string> withRefresh = {"mode 0", "pct 0.1", "pct 0.2", "pct 0.3", "pct 0.4", "pct 0.5",
                                              "mode 1", "pct 0.7", "pct 0.9", "mode 2", "pct 1"};
const std::vector<std::string> withoutRefresh = {"mode 0", "pct 0.1", "pct 0.5", "mode 1",
                                                 "pct 0.7", "pct 0.9", "mode 2", "pct 1"};

TEST_F(DataLoaderTest, AFirstStartRefreshesTheCatalogueAndMarksTheRefresh)
{
    channel_service::ChannelServiceProcess service;
    lm::ThreadCenter::Worker* loader = nullptr;
    runLoader(service.baseURL() + channel_service::kTabletDictionaryPath, loader);
    EXPECT_EQ(listener.heard, withRefresh);
    EXPECT_TRUE(refreshMark());
    EXPECT_EQ(loader->getNotify(), &listener);
    EXPECT_FALSE(store.allShows().empty());
    delete loader;
}

TEST_F(DataLoaderTest, ARefreshTwoHoursAgoLoadsWithoutDownloadingTheCatalogue)
{
    channel_service::ChannelServiceProcess service;
    foundation::Date twoHoursAgo = foundation::Date::now().addingTimeInterval(-7200);
    foundation::UserDefaults::standard().setDate(OVLDataUpdateUtilities::kLastDataUpdateTimestampKey, twoHoursAgo);
    lm::ThreadCenter::Worker* loader = nullptr;
    runLoader(service.baseURL() + channel_service::kTabletDictionaryPath, loader);
    EXPECT_EQ(listener.heard, withoutRefresh);
    ASSERT_TRUE(refreshMark());
    // An equal time shows that the old mark was left in place, not written anew by this run.
    EXPECT_DOUBLE_EQ(refreshMark()->timeIntervalSince1970(), twoHoursAgo.timeIntervalSince1970());
    delete loader;
}

TEST_F(DataLoaderTest, ARequiredApplicationUpdateShowsTheNoticeAndSendsNoCompletion)
{
    channel_service::ChannelServiceProcess service({"--minimum-version", "9.0"});
    lm::ThreadCenter::Worker* loader = nullptr;
    runLoader(service.baseURL() + channel_service::kTabletDictionaryPath, loader);
    // The notice is the sole message: the demand for an update is met before "mode 0" and the
    // first pct are sent.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"mode 5"}));
    // The cleared target is what keeps the completion from being sent; a finished load leaves the
    // listener set.
    EXPECT_EQ(loader->getNotify(), nullptr);
    EXPECT_TRUE(store.allShows().empty());
    delete loader;
}

TEST_F(DataLoaderTest, AnUnreachableDictionaryStartsFromTheShippedDataWithoutAMark)
{
    lm::ThreadCenter::Worker* loader = nullptr;
    runLoader("http://127.0.0.1:1/feeds/ox/product/3267/3.0/dictionary.json", loader);
    EXPECT_EQ(listener.heard, withoutRefresh);
    EXPECT_EQ(store.feedMap(), nullptr);
    EXPECT_GT(store.allShows().size(), 50u);
    EXPECT_FALSE(refreshMark());
    delete loader;
}

TEST_F(DataLoaderTest, ARefreshWhoseFeedsCannotBeReadSetsNoMark)
{
    auto feedMap = std::make_unique<lm::Dictionary>();
    feedMap->set(OVL::showsFeed, std::string("http://127.0.0.1:1/shows.json"));
    feedMap->set(OVL::seriesFeed, std::string("http://127.0.0.1:1/series.json"));
    store.setFeedMap(std::move(feedMap));
    // The feed map is already set, so the refresh is attempted and both downloads fail. The
    // installed catalogue still supplies the shows counted below.
    store.update();
    EXPECT_FALSE(refreshMark());
    EXPECT_GT(store.allShows().size(), 50u);
}

}  // namespace
