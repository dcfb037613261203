/*
 * Runs the file mover from a temporary package folder to a temporary documents folder and checks
 * when the shipped data is installed, replaced or left alone. The version element in the two
 * settings.xml files decides: equal versions change nothing, while a missing or different one
 * installs the shipped data. A reinstall has to carry over the viewer's channel, provider,
 * favorites and recently watched rows, so those tests fill the old installation first and read it
 * back afterwards. The mover's worker function is called directly and has finished when install()
 * returns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/user_defaults.h"
#include "tablet/data/file_mover.h"
#include "tablet/data/kept_viewer_data.h"
#include "tablet/data/viewer_settings.h"
#include "lmcode/source/sqlite.h"
#include "tests/tablet/data/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The version comes in as a whole element, so a test can leave it out or add others beside it.
// Channel and provider start empty.
std::string settingsText(const std::string& versionElement)
{
    return "<root>" + versionElement +
           "<channelFinder><channel></channel><provider></provider></channelFinder></root>";
}

// A catalogue with the viewer's two legacy tables and the rows given.
void makeCatalogue(const std::string& path, const std::vector<std::pair<std::string, int>>& rows)
{
    lm::Sqlite database;
    ASSERT_TRUE(database.open(path, false));
    // The timestamp is the primary key of this table, so two favorites with the same stamp would
    // clash.
    database.query("CREATE TABLE favorites (id INTEGER, timestamp DATETIME DEFAULT CURRENT_TIMESTAMP PRIMARY KEY)");
    database.query("CREATE TABLE recentlyWatched (id INTEGER PRIMARY KEY, timestamp DATETIME DEFAULT CURRENT_TIMESTAMP)");
    int second = 0;
    for (const auto& [table, id] : rows) {
        // Each row gets the next second, 10:00:00 and then 10:00:01, which keeps stamps distinct
        // and in the order given. The single digit allows for ten rows.
        std::string stamp = "2026-03-01 10:00:0" + std::to_string(second++);
        ASSERT_TRUE(database.query("INSERT INTO " + table + " (id, timestamp) VALUES (?, ?)", {id, stamp}).error.empty());
    }
}

std::vector<int> catalogueIds(const std::string& path, const std::string& table)
{
    lm::Sqlite database;
    std::vector<int> ids;
    // A catalogue that cannot be opened gives an empty list, the same as an empty table.
    if (!database.open(path, false)) return ids;
    // Sorted by time rather than id, so a comparison also covers the order of the stamps.
    for (const lm::Dictionary& row : database.query("SELECT id FROM " + table + " ORDER BY timestamp").rows)
        ids.push_back(int(row.getInt64("id")));
    return ids;
}

// A package with the shipped data folder (version 2) and a documents folder.
class FileMoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("OVL_HOME", (home.path() + "home").c_str(), 1);
        foundation::UserDefaults::resetStandard();
        package.write("data/settings.xml", settingsText("<version>2</version>"));
        package.write("data/featured.json", "{\"promotion\": []}");
        package.write("data/.DS_Store", "hidden");
        // The shipped catalogue has both tables without rows, so ids found after a reinstall come
        // from the old installation.
        makeCatalogue(package.path() + "data/OVLdb.sqlite", {});
    }

    void TearDown() override
    {
        ::unsetenv("OVL_HOME");
        foundation::UserDefaults::resetStandard();
    }

    void install()
    {
        OVL::FileMover mover(package.path(), documents.path());
        mover.workerFunc();
    }

    bool installed(const std::string& relative) const { return fs::exists(documents.path() + relative); }

    TempFolder package;
    TempFolder documents;
    TempFolder home;
};

TEST_F(FileMoverTest, FirstStartInstallsEveryShippedFileAndTheSettingsFile)
{
    install();
    EXPECT_TRUE(installed("data/featured.json"));
    EXPECT_TRUE(installed("data/OVLdb.sqlite"));
    // The hidden file in the package's data folder is not part of what gets installed.
    EXPECT_FALSE(installed("data/.DS_Store"));
    EXPECT_FALSE(installed("data/settings.xml.installing"));
    EXPECT_EQ(documents.read("data/settings.xml"), package.read("data/settings.xml"));
    // The package has no images folder; the mover creates these itself.
    for (const char* folder : {"images", "images/ShowImages", "images/BackgroundImages"})
        EXPECT_TRUE(fs::is_directory(documents.path() + folder)) << folder;
}

TEST_F(FileMoverTest, AFileLeftByAnInterruptedInstallationIsReplaced)
{
    // There is no settings.xml beside the broken file, so the folder counts as not installed and
    // the half-written text is overwritten.
    documents.write("data/featured.json", "{\"promotion\": [1, 2");
    install();
    EXPECT_EQ(documents.read("data/featured.json"), "{\"promotion\": []}");
}

TEST_F(FileMoverTest, TheSameVersionLeavesTheInstalledDataAlone)
{
    // The extra isFirstLaunch element makes this text differ from the shipped one, so a needless
    // copy of the settings would show.
    std::string settings = settingsText("<version>2</version><isFirstLaunch>0</isFirstLaunch>");
    documents.write("data/settings.xml", settings);
    documents.write("data/featured.json", "installed copy");
    install();
    EXPECT_EQ(documents.read("data/featured.json"), "installed copy");
    EXPECT_EQ(documents.read("data/settings.xml"), settings);
    // The mover goes by the version and does not look for missing files: neither the catalogue nor
    // the image folders are added.
    EXPECT_FALSE(installed("data/OVLdb.sqlite"));
    EXPECT_FALSE(installed("images"));
}

struct InstalledVersion {
    const char* name;
    std::string element;
};

// Lets gtest print the case's name in its messages in place of the raw bytes of the struct.
void PrintTo(const InstalledVersion& version, std::ostream* out) { *out << version.name; }

class FileMoverReinstallTest : public FileMoverTest, public ::testing::WithParamInterface<InstalledVersion> {};

TEST_P(FileMoverReinstallTest, ReinstallsTheShippedDataKeepingTheViewersData)
{
    std::string installedSettings = documents.write("data/settings.xml", settingsText(GetParam().element));
    ASSERT_TRUE(OVL::Data::applyViewerSettings(installedSettings, {"Channel 4", "Cable Co"}));
    // Absent from the package, so it shows whether the old data folder is cleared or merely copied
    // over.
    documents.write("data/retired.json", "a feed the package no longer ships");
    documents.write("images/ShowImages/101.png", "downloaded");
    makeCatalogue(documents.path() + "data/OVLdb.sqlite", {{"favorites", 12}, {"favorites", 7}, {"recentlyWatched", 30}});

    install();

    EXPECT_FALSE(installed("data/retired.json"));
    EXPECT_TRUE(installed("data/featured.json"));
    // Downloaded images lie outside the data folder and survive the reinstall.
    EXPECT_EQ(documents.read("images/ShowImages/101.png"), "downloaded");
    OVL::Data::ViewerSettings kept = OVL::Data::readViewerSettings(installedSettings);
    EXPECT_EQ(kept.channel, "Channel 4");
    EXPECT_EQ(kept.provider, "Cable Co");
    // The settings are the shipped ones with the viewer's values put in; keeping the old file
    // whole would leave the old version there.
    EXPECT_NE(documents.read("data/settings.xml").find("<version>2</version>"), std::string::npos);
    // 12 was stored one second before 7. Rows with new stamps or sorted by id could come back as
    // 7, 12.
    EXPECT_EQ(catalogueIds(documents.path() + "data/OVLdb.sqlite", "favorites"), (std::vector<int>{12, 7}));
    EXPECT_EQ(catalogueIds(documents.path() + "data/OVLdb.sqlite", "recentlyWatched"), (std::vector<int>{30}));
}

// Versions must match exactly as text: "2 " is not "2" and leads to a reinstall. The names become
// part of the test names, where gtest accepts no spaces.
INSTANTIATE_TEST_SUITE_P(Versions, FileMoverReinstallTest,
                         ::testing::Values(InstalledVersion{"Older", "<version>1</version>"},
                                           InstalledVersion{"Missing", ""},
                                           InstalledVersion{"TrailingSpace", "<version>2 </version>"}),
                         [](const auto& version) { return std::string(version.param.name); });

TEST_F(FileMoverTest, ANewPackageWithoutTheViewersChoicesKeepsItsOwnSettings)
{
    documents.write("data/settings.xml", settingsText("<version>1</version>"));
    install();
    // With channel and provider empty there is nothing to put in, and the shipped file must arrive
    // unchanged to the last character.
    EXPECT_EQ(documents.read("data/settings.xml"), package.read("data/settings.xml"));
}

TEST_F(FileMoverTest, WhenTheViewersDataCannotBeKeptTheOldInstallationStaysAsItWas)
{
    const std::string settings = settingsText("<version>1</version>");
    documents.write("data/settings.xml", settings);
    makeCatalogue(documents.path() + "data/OVLdb.sqlite", {{"favorites", 12}});
    // A folder stands where the mover wants to write its file of kept viewer data, so that write
    // fails.
    fs::create_directories(documents.path() + "reinstall-viewer-data.json");
    install();
    EXPECT_EQ(documents.read("data/settings.xml"), settings);
    // The failure stops the mover before it installs anything; going on would lose favorite 12
    // with the old catalogue.
    EXPECT_FALSE(installed("data/featured.json"));
    EXPECT_EQ(catalogueIds(documents.path() + "data/OVLdb.sqlite", "favorites"), (std::vector<int>{12}));
}

TEST_F(FileMoverTest, KeptRowsOfOtherTablesAreLeftOut)
{
    // The second row names a table that is not one of the viewer's two. It is dropped, while the
    // channel and the first row are still read.
    const std::string file = documents.write(
        "kept.json", R"({"channel": "Channel 4", "rows": [{"table": "favorites", "id": 12, "timestamp": "2026-03-01 10:00:00"},
                     {"table": "videos; DROP TABLE videos", "id": 1, "timestamp": null}]})");
    const auto kept = OVL::readKeptViewerData(file);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->settings.channel, "Channel 4");
    ASSERT_EQ(kept->legacy.rows.size(), 1u);
    EXPECT_EQ(kept->legacy.rows[0].table, "favorites");
    EXPECT_EQ(kept->legacy.rows[0].id, lm::SqliteValue(std::int64_t(12)));
    // A file that does not exist gives no value at all, which differs from kept data without rows.
    EXPECT_FALSE(OVL::readKeptViewerData(documents.path() + "none.json"));
}

}  // namespace
