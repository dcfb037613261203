/*
 * Opens a private copy of the data folder from the build and checks that the store can work from
 * it alone. The copy goes into a temporary folder beside an empty user folder, a store and a user
 * data provider are set up over the two, and the catalogue is loaded once. The checks then use
 * lower bounds for most lists, so that the shipped content can grow without breaking them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "services/data/user_data_provider.h"
#include "tablet/data/globals.h"
#include "tablet/data/store.h"
#include "tests/tablet/data/temp_folder.h"

namespace {

// The data folder the build writes into build/tablet-resources.
std::string shippedFolder()
{
    // Without the variable the result is an empty string, the database path becomes
    // "/OVLdb.sqlite", and the first assertion stops the test with its hint about ctest.
    const char* bin = std::getenv("OVL_BIN_DIR");
    return bin ? std::string(bin) + "/../tablet-resources/data" : std::string();
}

TEST(ShippedTabletData, AFreshCopyWorksWithoutNetwork)
{
    ASSERT_TRUE(std::filesystem::exists(shippedFolder() + "/OVLdb.sqlite")) << "run through ctest after a build";
    TempFolder documents;
    // The store works on the copy, so anything it writes while loading stays out of the build's
    // output.
    std::filesystem::copy(shippedFolder(), documents.path() + "data");
    std::filesystem::create_directories(documents.path() + "user");

    OVL::Data::Store store(documents.path());
    ovl::OVLUserDataProvider::Environment environment;
    environment.userDataDirectory = documents.path() + "user";
    store.setUserDataProvider(ovl::OVLUserDataProvider::initWithEnvironment(environment));
    ASSERT_TRUE(store.loadCatalogue());

    EXPECT_GT(store.allShows().size(), 50u);
    EXPECT_GT(store.allSeries().size(), 3u);
    EXPECT_GE(store.playlists().size(), 3u);
    EXPECT_EQ(store.playlists()[0].name, "Featured");
    EXPECT_FALSE(store.showListPicks().empty());
    EXPECT_FALSE(store.homeBackgrounds().empty());
    EXPECT_FALSE(store.artifacts().empty());
    // This one is an assertion because the next line dereferences the schedule.
    ASSERT_NE(store.schedule(), nullptr);
    EXPECT_GE(store.schedule()->airings().size(), 7u);
    for (const char* element : {"version", "forceUpdate"}) EXPECT_FALSE(store.settingValue(element).empty()) << element;
    EXPECT_EQ(store.settingValue("isFirstLaunch"), "0");
    EXPECT_EQ(store.channelFinderChannel(), "");
    // Every video's still has a folder on the image server.
    for (const Show* show : store.allShows())
        for (const Video* video : show->videos) EXPECT_FALSE(video->imageURL(640, 360).empty()) << video->id;
}

}  // namespace
