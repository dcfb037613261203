/*
 * These tests pin the fixed table behind the video grids: for each of five styles, its scene,
 * titles, store key, offsets and picture for an empty list, and the kind, size and reuse
 * identifier of its tiles. Expected values sit in local tables, and each row is compared with what
 * the lookup functions return for its style. The lookups are plain calls that need no fixture,
 * screen or order of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/browse/video_collection_style.h"
#include "phone/shell/app_menu_table.h"

using namespace ovl;
using Style = OVLVideoCollectionStyle;
using Kind = OVLVideoTileKind;

TEST(VideoCollectionStyle, EachStyleReadsItsCollectionUnderItsTitleAndAnalyticsNames)
{
    struct Case {
        Style style;
        const char* sceneName;  // the scene router's name of the menu item
        std::string title, storeKey, section, subsection;
        double titleOffset, insetOffset;
        std::string emptyPicture;  // "" for the loading indicator
    };
    const std::vector<Case> table = {
        {Style::Featured, "Featured", "Featured", "featuredPlaylistVideoModels", "Watch", "Featured", -10, 0, ""},
        {Style::FullEpisodes, "FullEpisodes", "Full Episodes", "fullEpisodePlaylistVideoModels", "Watch",
         "Full Episodes", -10, 0, ""},
        {Style::MostPopular, "MostPopular", "Most Popular", "mostPopularPlaylistVideoModels", "Watch", "Most Popular",
         -10, 0, ""},
        {Style::Favorites, "Favorites", "Favorites", "favoriteVideoModels", "Discover", "Favorites", -10, 0,
         "fav_instructions"},
        {Style::RecentlyWatched, "RecentlyWatched", "Recently Watched", "recentlyWatchedVideoModels", "Discover",
         "Recently Watched", -21, 26, "recent_instructions"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.title);
        // The style table and the app menu must agree on the scene name, or a menu item would ask
        // for a segue that leads to no grid. For Featured, both sides must come to "showFeatured".
        const auto& info = videoCollectionStyleInfo(c.style);
        // The menu's segue is "show" followed by the scene identifier.
        EXPECT_EQ("show" + std::string(info.sceneIdentifier), ovlSegueIdentifierForSceneName(c.sceneName));
        EXPECT_EQ(info.titleKey, c.title);
        EXPECT_EQ(info.storeCollectionKey, c.storeKey);
        EXPECT_EQ(info.section, c.section);
        EXPECT_EQ(info.subsection, c.subsection);
        // Recently Watched is the one row with its own offsets, -21 and 26. The watch screen tests
        // check that the same two numbers reach the opened grid.
        EXPECT_EQ(info.titleOffset, c.titleOffset);
        EXPECT_EQ(info.insetOffset, c.insetOffset);
        // The picture is optional and is dereferenced only when present, so a style without one
        // compares as an empty string.
        EXPECT_EQ(info.emptyPicture ? std::string(*info.emptyPicture) : std::string(), c.emptyPicture);
    }
}

TEST(VideoCollectionStyle, TileKindsBySizeAndPosition)
{
    struct Case {
        Style style;
        std::vector<Kind> firstThree;
    };
    const std::vector<Case> table = {
        {Style::Featured, {Kind::Large, Kind::MediumSquare, Kind::MediumSquare}},
        {Style::FullEpisodes, {Kind::Large, Kind::Large, Kind::Large}},
        {Style::MostPopular, {Kind::Large, Kind::Large, Kind::Large}},
        {Style::Favorites, {Kind::MediumSquare, Kind::MediumSquare, Kind::MediumSquare}},
        {Style::RecentlyWatched, {Kind::MediumSquare, Kind::MediumSquare, Kind::MediumSquare}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(videoCollectionStyleInfo(c.style).titleKey);
        // Position matters only for Featured, where index 0 is large and indexes 1 and 2 are
        // medium squares. The other styles give one kind at all three positions checked.
        for (std::size_t i = 0; i < c.firstThree.size(); ++i) EXPECT_EQ(videoTileKindAt(c.style, i), c.firstThree[i]);
    }

    EXPECT_EQ(videoTileSize(Kind::Large), (ui::Size{320, 440}));
    // The width is odd on purpose of layout: two tiles take 2 × 159 = 318 points, which leaves 2
    // of the screen's 320 between them.
    EXPECT_EQ(videoTileSize(Kind::MediumSquare), (ui::Size{159, 270}));
    // Two medium square tiles fit side by side on the 320-point phone screen.
    EXPECT_LE(2 * videoTileSize(Kind::MediumSquare).width, 320);
    EXPECT_STREQ(videoTileReuseIdentifier(Kind::Large), "OVLLargeVideoCellIdentifier");
    EXPECT_STREQ(videoTileReuseIdentifier(Kind::MediumSquare), "OVLMediumSquareVideoCellIdentifier");
    EXPECT_EQ(videoCollectionMinimumLineSpacing(0), 24);
}
