/*
 * Reinstalls the shipped data over an older installation and checks that the viewer's favourites,
 * history and channel settings survive. The fixture prepares a package folder and a documents
 * folder; start() runs the installer and then the data update on them, and
 * expectTheViewersDataKept() reads the result back through the provider and the settings file. The
 * interrupted tests first let a child process run the installer on the same folders up to one
 * step, so start() meets what that process left on disk. The last test looks at whether a refresh
 * follows a reinstall.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "lmcode/source/message_center.h"
#include "lmcode/source/sqlite.h"
#include "lmcode/source/xml.h"
#include "services/data/data_api_synchronizer.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/user_defaults.h"
#include "tablet/data/data_loader.h"
#include "tablet/data/file_mover.h"
#include "tablet/data/store.h"
#include "tablet/data/viewer_settings.h"
#include "tests/tablet/data/main_thread_clock.h"
#include "tests/tablet/data/temp_folder.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/channel-service/tablet_feeds.h"

namespace {

namespace fs = std::filesystem;
using ovl::OVLDataUpdateUtilities;
using Step = OVL::FileMover::InstallStep;

// Without the variable the result is empty, and the existence check in SetUp then fails with its
// hint unless the root folder happens to hold such a database.
std::string shippedFolder()
{
    const char* bin = std::getenv("OVL_BIN_DIR");
    return bin ? std::string(bin) + "/../tablet-resources/data" : std::string();
}

std::optional<foundation::Date> refreshMark()
{
    return foundation::UserDefaults::standard().dateForKey(OVLDataUpdateUtilities::kLastDataUpdateTimestampKey);
}

// The build's package over an installation of an older data version whose
// catalogue holds the viewer's three favourites and two recently watched
// videos, and whose settings hold the viewer's channel; user defaults and
// the viewer's queues of the test's own.
class ReinstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(shippedFolder() + "/OVLdb.sqlite")) << "run through ctest after a build";
        // Package and installation begin as the same files. The version text lowered to 0.9 below
        // is what makes the installed copy the older one.
        fs::copy(shippedFolder(), package.path() + "data");
        fs::copy(shippedFolder(), documents.path() + "data");
        lm::XMLDocument settings;
        ASSERT_TRUE(settings.read(installedSettings()));
        settings.getRootNode().getChild("version").setInnerString("0.9");
        ASSERT_TRUE(settings.write(installedSettings()));
        // Has to follow the write above: that document was read before the viewer's values went
        // in, and writing it later would remove them again.
        ASSERT_TRUE(OVL::Data::applyViewerSettings(installedSettings(), {"Channel 4", "Cable Co"}));

        lm::Sqlite database;
        ASSERT_TRUE(database.open(documents.path() + "data/OVLdb.sqlite", false));
        // Takes ids from the shipped catalogue, so that the viewer's rows refer to videos it
        // really has; the ordering makes them the same five on each run.
        for (const lm::Dictionary& row : database.query("SELECT id FROM videos ORDER BY id LIMIT 5").rows)
            videos.push_back(std::int32_t(row.getInt64("id")));
        ASSERT_EQ(videos.size(), 5u);
        int second = 0;
        // Videos 0 to 2 become favourites and 3 to 4 recently watched. The seconds run on from 0
        // to 4 over both tables, so times and ids rise together and the expected order is the same
        // by either. The text has room for one digit, so more than ten rows would need another
        // format.
        for (auto [table, from, to] : {std::tuple{"favorites", 0, 3}, std::tuple{"recentlyWatched", 3, 5}})
            for (int i = from; i < to; ++i)
                ASSERT_TRUE(database
                                .query(std::string("INSERT INTO ") + table + " (id, timestamp) VALUES (?, ?)",
                                       {videos[i], "2026-03-01 10:00:0" + std::to_string(second++)})
                                .error.empty());

        ::setenv("OVL_HOME", (home.path() + "home").c_str(), 1);
        // The home folder is set before the reset, so that the defaults created anew are the
        // test's own and hold no refresh mark from elsewhere.
        foundation::UserDefaults::resetStandard();
        ovl::OVLUserDataProvider::Environment environment;
        environment.userDataDirectory = home.path() + "user";
        fs::create_directories(environment.userDataDirectory);
        provider = ovl::OVLUserDataProvider::initWithEnvironment(environment);
        store.setUserDataProvider(provider);
    }
    void TearDown() override
    {
        ::unsetenv("OVL_HOME");
        // Resets again once the variable is gone, or the next test could go on with the defaults
        // of this one.
        foundation::UserDefaults::resetStandard();
    }

    std::string installedSettings() const { return documents.path() + "data/settings.xml"; }

    // The installer in a process of its own that ends (as a crash would,
    // without unwinding or flushing) at the step; false unless it ended
    // there. Not a fork of this process: a copy of it could inherit a lock
    // (SQLite's, the allocator's) that another of its threads held.
    bool reinstallEndingAt(Step step)
    {
        const char* bin = std::getenv("OVL_BIN_DIR");
        if (!bin) return false;
        const std::string program = std::string(bin) + "/reinstall-step";
        const std::string stepText = std::to_string(static_cast<int>(step));
        // The paths are kept in named strings because the argument list holds bare pointers into
        // them, which must stay valid until the spawn. The casts are needed for the parameter type
        // alone: posix_spawn does not change the arguments.
        const std::string packageFolder = package.path(), documentsFolder = documents.path();
        char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(packageFolder.c_str()),
                                   const_cast<char*>(documentsFolder.c_str()), const_cast<char*>(stepText.c_str()),
                                   nullptr};
        pid_t child = 0;
        if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;
        int status = 0;
        // Counts just a normal exit with status 0. A signal or another exit code gives false, so a
        // failure elsewhere in the child is not taken for the planned end.
        return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // A start: the installer, then the data update on the demo service, what
    // it hands to the main queue run.
    void start()
    {
        // The worker functions are called directly, one after the other, because the update has to
        // work on the installed files and not on those the installer is about to replace.
        OVL::FileMover(package.path(), documents.path()).workerFunc();
        store.feedDictionaryAddress = service.baseURL() + channel_service::kTabletDictionaryPath;
        OVL::Data::Loader loader(store);
        loader.workerFunc();
        clock.runMainQueue();
        lm::MessageCenter::update();
    }

    void expectTheViewersDataKept()
    {
        EXPECT_EQ(provider->favoriteVideosQueue()->ascendingVideoModelIDs(),
                  (std::vector<std::int32_t>{videos[0], videos[1], videos[2]}));
        EXPECT_EQ(provider->recentlyWatchedVideosQueue()->ascendingVideoModelIDs(),
                  (std::vector<std::int32_t>{videos[3], videos[4]}));
        const OVL::Data::ViewerSettings settings = OVL::Data::readViewerSettings(installedSettings());
        EXPECT_EQ(settings.channel, "Channel 4");
        EXPECT_EQ(settings.provider, "Cable Co");
        lm::XMLDocument installed, shipped;
        // A fatal failure here leaves this function but not the test that called it.
        ASSERT_TRUE(installed.read(installedSettings()));
        ASSERT_TRUE(shipped.read(package.path() + "data/settings.xml"));
        // Equal versions show that the new settings file arrived; the channel checks above would
        // also pass if the old file had simply stayed.
        EXPECT_EQ(installed.getRootNode().getChild("version").getInnerString(),
                  shipped.getRootNode().getChild("version").getInnerString());
        // The file that carries the viewer's rows across the reinstall has to be gone once the
        // reinstall is complete.
        EXPECT_FALSE(fs::exists(documents.path() + "reinstall-viewer-data.json"));
    }

    // Members are destroyed in reverse order, so with the clock first the main run loop is reset
    // after the store and the provider have gone.
    MainThreadClock clock;
    TempFolder package;
    TempFolder documents;
    TempFolder home;
    channel_service::ChannelServiceProcess service;
    std::shared_ptr<ovl::OVLUserDataProvider> provider;
    // Takes its path from the documents folder, which therefore has to be declared before it.
    OVL::Data::Store store{documents.path()};
    std::vector<std::int32_t> videos;
};

TEST_F(ReinstallTest, AReinstallCarriesTheViewersFavouritesHistoryAndChannel)
{
    start();
    expectTheViewersDataKept();
}

struct Interruption {
    const char* name;
    Step step;
};

// Found by GoogleTest through the argument's namespace; without it a failure would print the
// parameter as raw bytes.
void PrintTo(const Interruption& interruption, std::ostream* out) { *out << interruption.name; }

class InterruptedReinstallTest : public ReinstallTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedReinstallTest, TheNextStartFinishesItWithTheViewersData)
{
    // If the child did not end at the step, the start below would be an ordinary reinstall and
    // would prove nothing about interruption.
    ASSERT_TRUE(reinstallEndingAt(GetParam().step));
    start();
    expectTheViewersDataKept();
}

// Each entry stops the installer at a different point, including the one where the data folder is
// gone and the copy has not been made. The lambda's text becomes part of the test's name, so it
// may hold letters, digits and underscores but no spaces.
INSTANTIATE_TEST_SUITE_P(Steps, InterruptedReinstallTest,
                         ::testing::Values(Interruption{"AfterReadingTheRows", Step::ViewerDataRead},
                                           Interruption{"AfterKeepingTheRows", Step::ViewerDataKept},
                                           Interruption{"AfterRemovingTheFolder", Step::DataFolderRemoved},
                                           Interruption{"AfterTheCopy", Step::FilesCopied},
                                           Interruption{"AfterTheSettings", Step::SettingsInstalled}),
                         [](const auto& interruption) { return std::string(interruption.param.name); });

// The mark of a refresh ten minutes before the reinstall would hold the
// package's catalogue and schedule for almost three hours.
TEST_F(ReinstallTest, AReinstallTenMinutesAfterARefreshIsFollowedByARefresh)
{
    const foundation::Date tenMinutesAgo = foundation::Date::now().addingTimeInterval(-600);
    foundation::UserDefaults::standard().setDate(OVLDataUpdateUtilities::kLastDataUpdateTimestampKey, tenMinutesAgo);
    start();
    ASSERT_TRUE(refreshMark());
    // A later mark shows that the update ran to the point of recording itself. The service's list
    // of requests then shows that the catalogue feed was really fetched.
    EXPECT_GT(refreshMark()->timeIntervalSince1970(), tenMinutesAgo.timeIntervalSince1970());
    const auto requests = service.controlQuery("/_control/requests")["requests"];
    std::vector<std::string> paths;
    for (const auto& request : requests.asArray()) paths.push_back(request["path"].asString());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/feeds/ox/product/feeds/shows.json"), paths.end())
        << "the catalogue was not refreshed";
}

}  // namespace
