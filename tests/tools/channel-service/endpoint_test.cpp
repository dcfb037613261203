/*
 * Checks the query endpoints and drawn pictures of one channel service that the whole suite
 * shares. The suite set-up follows the phone dictionary to six feeds and keeps them parsed; the
 * tests take ids and image prefixes from these, so their requests name content the service really
 * has. Answers are then held against the query that was sent, and pictures are decoded with
 * FreeImage to measure what was drawn. The tests only read from the service, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <FreeImage.h>

#include "tests/tools/channel-service/service_fixture.h"
#include "tools/channel-service/service_paths.h"

namespace channel_service {
namespace {

using foundation::Value;

struct DecodedPicture {
    int width = 0, height = 0;
    unsigned red = 0, green = 0, blue = 0;  // at the top left corner
};

// Returns nothing when the bytes are not recognised as JPEG or do not load, so a caller can assert
// on the result before using the sizes. FreeImage wraps the given buffer without copying it, so
// bytes has to outlive the memory handle; the const_cast only satisfies the signature, as the data
// is just read.
std::optional<DecodedPicture> decodeJpeg(const std::string& bytes)
{
    FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                            static_cast<DWORD>(bytes.size()));
    std::optional<DecodedPicture> picture;
    if (FreeImage_GetFileTypeFromMemory(memory, 0) == FIF_JPEG) {
        if (FIBITMAP* bitmap = FreeImage_LoadFromMemory(FIF_JPEG, memory, 0)) {
            RGBQUAD corner{};
            // FreeImage counts rows from the bottom. In a picture 140 high the top row is 139, so
            // height - 3 gives 137, the third row from the top, and x = 2 is the third column:
            // slightly inside the corner, not on its edge.
            FreeImage_GetPixelColor(bitmap, 2, FreeImage_GetHeight(bitmap) - 3, &corner);
            picture = DecodedPicture{static_cast<int>(FreeImage_GetWidth(bitmap)), static_cast<int>(FreeImage_GetHeight(bitmap)),
                                     corner.rgbRed, corner.rgbGreen, corner.rgbBlue};
            // The numbers have been copied into picture by now, so the bitmap and then the memory
            // handle can be released before returning.
            FreeImage_Unload(bitmap);
        }
    }
    FreeImage_CloseMemory(memory);
    return picture;
}

// Shares one process and one copy of the feeds among the tests below. A test that changed the
// service would affect those that run after it.
class Endpoints : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        service = new ChannelServiceProcess();
        const Value dictionary = getJson(*service, kPhoneDictionaryPath);
        // Takes a dictionary key such as "showFeed", looks up its address and fetches the feed, so
        // the set-up depends on no fixed feed path.
        auto feed = [&](const char* key) { return getJson(*service, at(dictionary, std::string("dictionary.") + key + ".url").asString()); };
        shows = new Value(feed("showFeed"));
        episodes = new Value(feed("episodeFeed"));
        schedule = new Value(feed("scheduleFeed"));
        artifacts = new Value(feed("artifactsFeed"));
        videos = new Value(feed("videoFeed"));
        series = new Value(feed("seriesFeed"));
    }
    static void TearDownTestSuite()
    {
        for (Value* v : {shows, episodes, schedule, artifacts, videos, series}) delete v;
        delete service;
    }

    // Searches the shows first and then the episodes. The result points into the shared feeds and
    // is valid until the suite is torn down; it is null when no entry matches, so callers assert
    // on it first.
    static const Value* showWithGallery(bool gallery)
    {
        // Loops over pointers to the two lists because listing the values themselves would copy
        // them, and the returned address would then refer to a copy that ends with the loop.
        for (const Value* list : {&(*shows)["show"], &(*episodes)["episode"]})
            for (const auto& show : list->asArray())
                if (show["hasImageGallery"].asBool() == gallery) return &show;
        return nullptr;
    }

    // Held by pointer so that the process starts in the suite set-up and not while the program
    // loads, and ends in the tear-down.
    static inline ChannelServiceProcess* service = nullptr;
    static inline Value *shows = nullptr, *episodes = nullptr, *schedule = nullptr, *artifacts = nullptr,
                        *videos = nullptr, *series = nullptr;
};

TEST_F(Endpoints, NextAiringsOfAShowAndOfASeries)
{
    const auto& airings = at(*schedule, "airingList.airing").asArray();
    ASSERT_FALSE(airings.empty());
    const Value& last = airings.back();  // days ahead: it has not started yet
    const auto showId = at(last, "show.id").asInteger();
    const Value answer = getJson(*service, std::string(kAiringsPath) + "?isEnabled=true&numOfAirings=3&showId=" + std::to_string(showId));
    const Value& list = at(answer, "airingList.airing");
    // numOfAirings is an upper limit, not a promise: with 3 asked for, one to three may come back.
    // At least one is certain because the show was taken from an airing still ahead.
    ASSERT_GE(list.size(), 1u);
    EXPECT_LE(list.size(), 3u);
    for (const auto& airing : list.asArray()) {
        EXPECT_EQ(at(airing, "show.id").asInteger(), showId);
        EXPECT_TRUE(at(airing, "dateTime.date").isString());
        EXPECT_TRUE(airing["minutes"].isInteger());
    }

    std::int64_t seriesId = 0;
    // Goes backwards from the latest airing to find one whose show belongs to a series, for the
    // same reason as above: it should still be ahead. Zero means none found yet, and the assertion
    // below catches a schedule without any.
    for (auto it = airings.rbegin(); it != airings.rend() && seriesId == 0; ++it)
        if (at(*it, "show.series.id").isInteger()) seriesId = at(*it, "show.series.id").asInteger();
    ASSERT_GT(seriesId, 0);
    const Value seriesAnswer =
        getJson(*service, std::string(kAiringsPath) + "?isEnabled=true&numOfAirings=5&seriesId=" + std::to_string(seriesId));
    ASSERT_GE(at(seriesAnswer, "airingList.airing").size(), 1u);
    for (const auto& airing : at(seriesAnswer, "airingList.airing").asArray())
        EXPECT_EQ(at(airing, "show.series.id").asInteger(), seriesId);

    // An unknown show is no error here and gives an empty list, whereas the gallery endpoint
    // answers the same id with 404.
    const Value none = getJson(*service, std::string(kAiringsPath) + "?isEnabled=true&numOfAirings=3&showId=99999999");
    EXPECT_EQ(at(none, "airingList.airing").size(), 0u);
}

TEST_F(Endpoints, AiringsRefuseBadQueries)
{
    // Each query breaks one rule: isEnabled left out, numOfAirings left out, a count of zero,
    // neither id, both ids at once, a negative id and an id that is not a number.
    for (const char* query : {"?numOfAirings=3&showId=1000", "?isEnabled=true&showId=1000",
                              "?isEnabled=true&numOfAirings=0&showId=1000", "?isEnabled=true&numOfAirings=3",
                              "?isEnabled=true&numOfAirings=3&showId=1000&seriesId=500",
                              "?isEnabled=true&numOfAirings=3&showId=-4", "?isEnabled=true&numOfAirings=3&showId=x"}) {
        auto result = get(*service, std::string(kAiringsPath) + query);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << query;
    }
}

TEST_F(Endpoints, GalleryListsImagesAtTheAskedDimension)
{
    const Value* show = showWithGallery(true);
    ASSERT_NE(show, nullptr);
    const std::string id = std::to_string((*show)["id"].asInteger());
    const Value answer = getJson(*service, std::string(kGalleryPath) + "?likeType=gal&dimension=568x320&showId=" + id);
    ASSERT_GE(answer["image"].size(), 3u);
    for (const auto& image : answer["image"].asArray()) {
        EXPECT_FALSE(image["caption"].asString().empty());
        const std::string url = image["url"].asString();
        // The suffix is 12 characters long: one underscore, seven for 568x320 and four for .jpg.
        EXPECT_EQ(url.substr(url.size() - 12), "_568x320.jpg");
    }
    auto picture = get(*service, answer["image"][0]["url"].asString());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
    const auto decoded = decodeJpeg(picture->body);
    ASSERT_TRUE(decoded);
    // Measured from the decoded picture, since the address could carry the right size while the
    // drawing had another.
    EXPECT_EQ(decoded->width, 568);
    EXPECT_EQ(decoded->height, 320);

    // A known show without a gallery gets an empty array, not the 404 that an unknown show gets.
    const Value* plain = showWithGallery(false);
    ASSERT_NE(plain, nullptr);
    const Value empty = getJson(*service, std::string(kGalleryPath) + "?likeType=gal&dimension=1024x578&showId=" +
                                               std::to_string((*plain)["id"].asInteger()));
    EXPECT_TRUE(empty["image"].isArray());
    EXPECT_EQ(empty["image"].size(), 0u);
}

TEST_F(Endpoints, GalleryRefusesBadQueriesAndUnknownShows)
{
    // The first query is well formed but names an unknown show, hence 404. The others are 400
    // because of the query itself: an unsupported likeType, a dimension that is not width x
    // height, and no showId.
    const std::vector<std::pair<std::string, int>> cases{
        {"?likeType=gal&dimension=568x320&showId=99999999", 404},
        {"?likeType=vid&dimension=568x320&showId=1000", 400},
        {"?likeType=gal&dimension=big&showId=1000", 400},
        {"?likeType=gal&dimension=568x320", 400},
    };
    for (const auto& [query, status] : cases) {
        auto result = get(*service, std::string(kGalleryPath) + query);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status) << query;
    }
}

TEST_F(Endpoints, EveryImageAddressOfTheFeedsIsDrawnAtItsSize)
{
    const Value& show = (*shows)["show"][0];
    const Value* galleryShow = showWithGallery(true);
    ASSERT_NE(galleryShow, nullptr);
    // The gallery case below cuts the last three characters off this prefix and appends "_gth01",
    // so a base path ending in "_01" becomes one ending in "_gth01".
    const std::string galleryPrefix = (*galleryShow)["imageBasePath"].asString();
    std::string artifactImage;
    // If several content items are images the last one is used. Its value is already a complete
    // address, so the case below adds no size suffix and expects 640 by 360 as it stands.
    for (const auto& item : (*artifacts)["promotion"][0]["content"].asArray())
        if (item["field"].asString() == "image") artifactImage = item["value"].asString();

    const std::vector<std::tuple<std::string, int, int>> cases{
        {show["imageBasePath"].asString() + "_380x214.jpg", 380, 214},
        {show["imageBasePath"].asString() + "_159x139.jpg", 159, 139},
        {(*videos)["videos"][0]["imageBasePath"].asString() + "_320x280.jpg", 320, 280},
        {(*series)["series"][0]["imageBasePath"].asString() + "_320x250.jpg", 320, 250},
        {galleryPrefix.substr(0, galleryPrefix.size() - 3) + "_gth01_380x214.jpg", 380, 214},
        {artifactImage, 640, 360},
    };
    for (const auto& [url, width, height] : cases) {
        auto result = get(*service, url);
        ASSERT_TRUE(result) << url;
        // Stops at the first bad answer, so that an error body is not handed to the decoder and
        // reported as a broken picture.
        ASSERT_EQ(result->status, 200) << url;
        const auto decoded = decodeJpeg(result->body);
        ASSERT_TRUE(decoded) << url;
        EXPECT_EQ(decoded->width, width) << url;
        EXPECT_EQ(decoded->height, height) << url;
    }
}

TEST_F(Endpoints, PicturesDifferBySubjectAndRepeatExactly)
{
    const std::string first = (*shows)["show"][0]["imageBasePath"].asString() + "_140x140.jpg";
    const std::string second = (*shows)["show"][1]["imageBasePath"].asString() + "_140x140.jpg";
    // The same address is fetched twice to show that drawing is repeatable down to the byte, and a
    // second show at the same size so that the subject is all that differs.
    auto a = get(*service, first), again = get(*service, first), b = get(*service, second);
    ASSERT_TRUE(a && again && b);
    EXPECT_EQ(a->body, again->body);
    const auto pa = decodeJpeg(a->body), pb = decodeJpeg(b->body);
    ASSERT_TRUE(pa && pb);
    // Compares the corner colours and not the bytes, so two subjects must be told apart by sight
    // and not merely by some small difference in the file.
    EXPECT_NE(std::make_tuple(pa->red, pa->green, pa->blue), std::make_tuple(pb->red, pb->green, pb->blue));
}

TEST_F(Endpoints, UnknownPicturesAndSizesOutOfRangeAreNotFound)
{
    const std::string prefix = (*shows)["show"][0]["imageBasePath"].asString();
    // In order: a width beyond what is drawn, a width of zero, no size at all, a show that does
    // not exist, a path that steps out of the image directory, and a path outside the known ones.
    // A bad size is a 404 here, not the 400 that a bad gallery dimension gets.
    for (const std::string& url : {prefix + "_4096x100.jpg", prefix + "_0x100.jpg", prefix + ".jpg",
                                   service->baseURL() + "/images/shows/no-such-show_01_100x100.jpg",
                                   service->baseURL() + "/images/../etc/passwd", service->baseURL() + "/nothing"}) {
        auto result = get(*service, url);
        ASSERT_TRUE(result) << url;
        EXPECT_EQ(result->status, 404) << url;
    }
}

}  // namespace
}  // namespace channel_service
