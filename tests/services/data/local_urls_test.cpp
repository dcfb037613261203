/*
 * Pins down the file names and directories used for feeds, user data and interstitial videos, and
 * the rules for moving a file onto another. Each test sets up its own data environment and
 * compares the returned paths with that environment's directories. The feed test depends on its
 * order: it looks a feed up before and after writing the shared copy, and clears the group
 * identifier last.
 */
#include "services/data/local_urls.h"

#include <gtest/gtest.h>

#include "services/data/data_settings.h"
#include "platform/foundation/file_error.h"
#include "tests/services/data/data_test_environment.h"

namespace {

using ovl::OVLLocalURLs;
namespace fs = std::filesystem;

TEST(LocalURLs, FeedFileNamesAndTheIncludedFallback)
{
    ovl::test::DataTestEnvironment environment;
    struct Case {
        const char* name;
        const char* file;
    };
    // Spaces become underscores; apostrophes, slashes, colons and dots are dropped; the signs in
    // the fourth case stay. Each character outside ASCII turns into one underscore, so é, the
    // space and the cup give the three after Caf. With slashes and dots gone, a name is always a
    // single path component.
    for (const Case& c : std::vector<Case>{
             {"Orvandelyte Editor's Pick Featured Videos", "OVLFeed_Orvandelyte_Editors_Pick_Featured_Videos.json"},
             {"Video List", "OVLFeed_Video_List.json"},
             {"a/b:c", "OVLFeed_abc.json"},
             {"$+=~_-", "OVLFeed_$+=~_-.json"},
             {"Café ☕", "OVLFeed_Caf___.json"},
             {"../../etc/passwd", "OVLFeed_etcpasswd.json"},
         }) {
        EXPECT_EQ(OVLLocalURLs::ovl_feedFileName(c.name), c.file) << c.name;
    }
    const auto group = *OVLLocalURLs::ovl_applicationGroupSharedDirectoryURL();
    // With false the shared path is returned even though no file is there yet, which suits a
    // caller about to write it. The default form falls back to the included data until the shared
    // file exists, as the next three checks show.
    EXPECT_EQ(*OVLLocalURLs::ovl_localFeedURLWithName("Shows", false), group / "OVLFeed_Shows.json");
    EXPECT_EQ(*OVLLocalURLs::ovl_localFeedURLWithName("Shows"), environment.includedData() / "OVLFeed_Shows.json");
    ovl::test::writeFile(group / "OVLFeed_Shows.json", "{}");
    EXPECT_EQ(*OVLLocalURLs::ovl_localFeedURLWithName("Shows"), group / "OVLFeed_Shows.json");

    EXPECT_EQ(*OVLLocalURLs::ovl_localUserDataURLWithName("Favorites"), group / "OVLUserData_Favorites.json");
    EXPECT_EQ(OVLLocalURLs::ovl_watchKitJSONDataURL()->filename(), "OVLWatchKitData.json");
    // Without a group identifier there is no shared directory, and the feed lookup then gives no
    // value at all instead of the included path. The setting is shared, so this has to follow the
    // checks that need the directory.
    ovl::OVLDataSettings::shared().applicationGroupIdentifier.clear();
    EXPECT_FALSE(OVLLocalURLs::ovl_applicationGroupSharedDirectoryURL());
    EXPECT_FALSE(OVLLocalURLs::ovl_localFeedURLWithName("Shows"));
}

TEST(LocalURLs, InterstitialFilesStayInTheirDirectories)
{
    ovl::test::DataTestEnvironment environment;
    EXPECT_EQ(OVLLocalURLs::ovl_cachedInterstitialAssetURLForVideoID(0).filename(), "0.mp4");
    EXPECT_EQ(OVLLocalURLs::ovl_cachedInterstitialAssetURLForVideoID(-12).filename(), "-12.mp4");
    EXPECT_TRUE(fs::is_directory(OVLLocalURLs::ovl_interstitialCacheDirectory()));
    // The flag picks the directory: false for the downloaded files, true for the included ones.
    // Spaces become underscores here too, while the hyphen and the ampersand stay.
    const auto downloaded = OVLLocalURLs::ovl_defaultInterstitialURLForCategory("Sci-Fi & Fantasy", false);
    EXPECT_EQ(downloaded, OVLLocalURLs::ovl_defaultInterstitialDirectory() / "Sci-Fi_&_Fantasy.mp4");
    // A category from a feed never names a path outside the directory.
    const auto sneaky = OVLLocalURLs::ovl_defaultInterstitialURLForCategory("../../escape", true);
    EXPECT_EQ(sneaky.parent_path(), OVLLocalURLs::ovl_includedDefaultInterstitialDirectory());
}

TEST(MoveOrReplace, ReplacesOnlyWhenAsked)
{
    ovl::test::DataTestEnvironment environment;
    const auto source = environment.home() / "source.json";
    const auto target = environment.home() / "target.json";
    ovl::test::writeFile(source, "new");
    ovl::test::writeFile(target, "old");
    std::optional<foundation::Error> error;
    // Without permission to replace, an existing target makes the move fail with an error, and
    // both files keep their content.
    EXPECT_FALSE(ovl::ovl_moveItemAtURL(source, target, false, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), foundation::kFileWriteFileExistsError);
    EXPECT_EQ(ovl::test::readFile(source), "new");
    EXPECT_EQ(ovl::test::readFile(target), "old");
    EXPECT_TRUE(ovl::ovl_moveItemAtURL(source, target, true, &error));
    EXPECT_EQ(ovl::test::readFile(target), "new");
    EXPECT_FALSE(fs::exists(source));
    // The source went away with the move before. A replace that removed the target first would
    // lose it here, so the old content must still be readable afterwards.
    EXPECT_FALSE(ovl::ovl_moveItemAtURL(source, target, true, &error));  // nothing to move
    EXPECT_EQ(ovl::test::readFile(target), "new");
}

}  // namespace
