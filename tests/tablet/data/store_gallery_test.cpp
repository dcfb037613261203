/*
 * Fetches a show's gallery from a served asset feed and checks how the thumbnail's address and
 * file name are derived from it. Each gallery is made by serving a JSON document, handing the
 * store a feed map that names it and asking for show 7. The file name cases cover addresses whose
 * last segment must not become a local file name, and the second test covers a missing feed and
 * one that is not JSON.
 */
#include <gtest/gtest.h>

#include "tests/tablet/data/catalogue_fixture.h"
#include "tests/tablet/data/feed_fixture.h"
#include "tests/tablet/data/main_thread_clock.h"
#include "tablet/data/globals.h"

namespace {

class StoreGalleryTest : public ::testing::Test {
protected:
    StoreGalleryTest()
    {
        catalogue.show(7, "Reef", catalogue.category("Nature"));
        catalogue.load();
        mainThread.runMainQueue();
    }
    // The feed holds a captioned image of width 1024, an entry of width 380 with an empty address,
    // and one of width 380 with the given address. The tests expect the last as thumbnail, so the
    // empty address has to be passed over.
    OVL::Data::ShowGallery galleryWith(const std::string& thumbnailURL)
    {
        std::string escaped;
        // A backslash starts an escape in JSON, so each one is doubled to arrive as a single
        // backslash in the parsed address.
        for (char c : thumbnailURL) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        feeds.serve("assets", R"({"image":[{"url":"https://img.example/g/p1.jpg","caption":"Coral at dawn","width":1024},
                                            {"url":"","width":380},
                                            {"url":")" + escaped + R"(","width":380}]})");
        catalogue.store->setFeedMap(std::make_unique<lm::Dictionary>(feeds.feedMap({{OVL::assetListFeed, "assets"}})));
        return catalogue.store->galleryForShow(catalogue.store->showForId(7));
    }
    MainThreadClock mainThread;
    CatalogueFixture catalogue;
    FeedFixture feeds;
};

TEST_F(StoreGalleryTest, ThumbnailFileNamesAreSafeRawLastSegments)
{
    // A query is cut off, so "thumb.jpg?v=2" gives "thumb.jpg". Dot segments, an empty segment,
    // backslashes, percent escapes and spaces give an empty name; nothing is decoded or repaired.
    struct Case {
        std::string url;
        std::string fileName;
    } cases[] = {
        {"https://img.example/g/0_0_7_gth01_380x214.jpg", "0_0_7_gth01_380x214.jpg"},
        {"https://img.example/g/thumb.jpg?v=2", "thumb.jpg"},
        {"https://img.example/g/..", ""},
        {"https://img.example/g/.", ""},
        {"https://img.example/g/", ""},
        {"https://img.example/g/..\\..\\settings.xml", ""},
        {"https://img.example/g/%2e%2e%2Fsettings.xml", ""},
        {"https://img.example/g/thumb nail.jpg", ""},
    };
    for (const Case& c : cases) {
        OVL::Data::ShowGallery gallery = galleryWith(c.url);
        EXPECT_EQ(gallery.thumbnailFileName, c.fileName) << c.url;
        // The address is kept unchanged even where the file name was refused.
        EXPECT_EQ(gallery.thumbnailURL, c.url);
        // All three feed entries count as images, the one with the empty address included.
        ASSERT_EQ(gallery.images.size(), 3u);
        EXPECT_EQ(gallery.images[0].second, "Coral at dawn");
    }
}

TEST_F(StoreGalleryTest, WithoutTheAssetServiceTheGalleryIsEmpty)
{
    // No feed map has been set at this point; the gallery still names its show.
    OVL::Data::ShowGallery gallery = catalogue.store->galleryForShow(catalogue.store->showForId(7));
    EXPECT_TRUE(gallery.images.empty());
    EXPECT_EQ(gallery.show, catalogue.store->showForId(7));
    // The reply has status 200, so the failure has to be noticed from the body and not from the
    // status.
    feeds.serve("assets", "<html>Bad Gateway</html>", 200, "text/html");
    catalogue.store->setFeedMap(std::make_unique<lm::Dictionary>(feeds.feedMap({{OVL::assetListFeed, "assets"}})));
    gallery = catalogue.store->galleryForShow(catalogue.store->showForId(7));
    EXPECT_TRUE(gallery.images.empty());
    EXPECT_TRUE(gallery.thumbnailURL.empty());
}

}  // namespace
