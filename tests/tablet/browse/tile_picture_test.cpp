/*
 * Loads video tiles from a loopback picture server and compares a still that arrives with two that
 * cannot. The fixture points the global catalogue image base at the server, and each tile derives
 * its picture path from the video's imagePrefix. The test waits for the loads to finish before it
 * looks at the thumbnail's parts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "lmcode/source/button.h"
#include "lmcode/source/rect_shape.h"
#include "tablet/browse/featured_item.h"
#include "tablet/core/image_shape.h"
#include "tablet/data/image_names.h"
#include "tests/tablet/browse/browse_records.h"
#include "tests/tablet/core/picture_fixture.h"

namespace {

using OVL::Featured::Item;

// Video tiles whose stills come from the test's loopback picture server.
class TilePictureTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        OVL::Data::setCatalogueImageBase(url(""));
    }
    void TearDown() override
    {
        // The image base is global, so it is cleared to keep later tests from asking this server.
        OVL::Data::setCatalogueImageBase("");
        PictureTest::TearDown();
    }
    Item* tile(int id, const std::string& prefix)
    {
        Video* video = records.video(id, "Harbour Lights at Dusk");
        // The prefix must be in place before load(), which asks for the picture it names.
        video->imagePrefix = prefix;
        auto* made = root->addChild(new Item());
        made->setVideo(video);
        return made;
    }

    BrowseRecords records;
};

TEST_F(TilePictureTest, AServedStillShowsAndAFailedOneLeavesThePlaceholderFrame)
{
    std::filesystem::create_directories(documents.path() + "served-7_1_20");
    // Prefix 7_1_20_ gives folder 7_1_20 and file 7_1_20_380x214.jpg.
    servePicture("7_1_20/7_1_20_380x214.jpg", 380, 214, 30, 140, 200);
    Item* served = tile(1, "7_1_20_");
    Item* missing = tile(2, "7_1_21_");
    Item* unnamed = tile(3, "nofolder");
    for (Item* item : {served, missing, unnamed}) item->load();
    // All three must finish first; a tile still loading would also report no image.
    ASSERT_TRUE(settle([&] {
        return !served->thumbnail->isLoading() && !missing->thumbnail->isLoading() && !unnamed->thumbnail->isLoading();
    }));
    EXPECT_TRUE(served->thumbnail->hasImage());
    // Faded in, the still is all that is drawn of the tile's picture.
    advance(0.6);
    EXPECT_FALSE(served->thumbnail->placeholder->visible);
    EXPECT_FALSE(served->thumbnail->rectFrame->visible);
    for (Item* item : {missing, unnamed}) {
        EXPECT_TRUE(item->thumbnail->placeholder->visible);
        EXPECT_TRUE(item->thumbnail->rectFrame->visible);
        EXPECT_FALSE(item->thumbnail->hasImage());
        EXPECT_TRUE(item->visible);
        EXPECT_TRUE(item->thumbnail->visible);
        EXPECT_TRUE(item->playArea->visible);
    }
    // A failed picture is asked for once, not retried.
    EXPECT_EQ(requestsFor("7_1_21/7_1_21_380x214.jpg"), 1);

    // Unloading frees the still; a second load asks again.
    served->unload();
    EXPECT_FALSE(served->thumbnail->hasImage());
    EXPECT_FALSE(served->visible);
}

}  // namespace
