/*
 * Checks the texts, category, picture address and drawing size that
 * OVL::interstitialAttributesForVideo() derives from a video. Each test starts from rows built
 * into one series, its episode and a standalone show, then links a fresh video to some of them.
 * Since the video's own row holds just an id and a title, the origin text, category and picture
 * expected here have to come through its show and series pointers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/screen.h"
#include "tablet/player/interstitial_attributes.h"
#include "tests/tablet/data/fake_names.h"

namespace {

// A series with one episode, a standalone show, and videos of each and of neither.
class InterstitialAttributesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        names.categoryNames = {{3, "History"}, {5, "Travel"}};
        lm::Dictionary seriesRow;
        seriesRow.set("id", 7).set("title", "Coastal Kingdoms").set("presentationTitle", "Coastal Kingdoms")
            .set("categoryID", 3);
        // Built before the episode, which takes a pointer to it. Members are destroyed in reverse
        // order, so both shows go before the series and the names.
        series = std::make_unique<Series>(seriesRow, names);
        lm::Dictionary episodeRow;
        episodeRow.set("id", 70).set("title", "The Amber Fleet").set("presentationTitle", "The Amber Fleet")
            .set("categoryID", 3);
        episode = std::make_unique<Show>(episodeRow, series.get(), names);
        lm::Dictionary standaloneRow;
        standaloneRow.set("id", 80).set("title", "Rivers of Salt").set("presentationTitle", "Rivers of Salt")
            .set("categoryID", 5);
        standalone = std::make_unique<Show>(standaloneRow, nullptr, names);
    }
    // The links are plain pointers into the fixture, so a returned video must not outlive the
    // test. Either may be null.
    Video video(const std::string& title, Show* show, Series* owner)
    {
        lm::Dictionary row;
        row.set("id", 900).set("title", title);
        Video made(row);
        made.show = show;
        made.series = owner;
        return made;
    }

    FakeNames names;
    std::unique_ptr<Series> series;
    std::unique_ptr<Show> episode;
    std::unique_ptr<Show> standalone;
};

TEST_F(InterstitialAttributesTest, AnnouncesTheVideoAndWhereItIsFrom)
{
    struct Case {
        const char* what;
        Show* show;
        Series* owner;
        const char* leftFinal;
        const char* rightFinal;
        const char* category;
    };
    // With both a show and a series the text is "SERIES: SHOW"; with one of them it is that title
    // alone. With neither, the final texts and the category are empty.
    const Case cases[] = {
        {"episode of a series", episode.get(), series.get(), "FROM", "COASTAL KINGDOMS: THE AMBER FLEET", "History"},
        {"standalone show", standalone.get(), nullptr, "FROM", "RIVERS OF SALT", "Travel"},
        {"series only", nullptr, series.get(), "FROM", "COASTAL KINGDOMS", "History"},
        {"neither", nullptr, nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        const Video shown = video("Harbour Lights at Dusk", c.show, c.owner);
        const auto attributes = OVL::interstitialAttributesForVideo(shown);
        EXPECT_EQ(attributes->leftTextInitial, "NOW") << c.what;
        EXPECT_EQ(attributes->rightTextInitial, "HARBOUR LIGHTS AT DUSK") << c.what;
        EXPECT_EQ(attributes->leftTextFinal, c.leftFinal) << c.what;
        EXPECT_EQ(attributes->rightTextFinal, c.rightFinal) << c.what;
        EXPECT_EQ(attributes->contentCategoryName, c.category) << c.what;
        EXPECT_FALSE(attributes->videoImageName.has_value()) << c.what;
        // The "?" tells a missing address from an empty one: the video with neither link expects
        // "", so an unset value would fail here.
        EXPECT_EQ(attributes->videoImageURL.value_or("?"), OVL::interstitialImageURLForVideo(&shown)) << c.what;
    }
}

TEST_F(InterstitialAttributesTest, PictureComesFromTheShowThenTheSeriesAtFullScreenSize)
{
    const Video ofEpisode = video("A", episode.get(), series.get());
    const Video ofSeries = video("B", nullptr, series.get());
    const Video ofNeither = video("C", nullptr, nullptr);
    EXPECT_EQ(OVL::interstitialImageURLForVideo(&ofEpisode), episode->imageURL(1024, 768));
    EXPECT_EQ(OVL::interstitialImageURLForVideo(&ofSeries), series->imageURL(1024, 768));
    // Without this difference the two checks above could not tell the show's picture from the
    // series' picture.
    EXPECT_NE(episode->imageURL(1024, 768), series->imageURL(1024, 768));
    EXPECT_EQ(OVL::interstitialImageURLForVideo(&ofNeither), "");
    EXPECT_EQ(OVL::interstitialImageURLForVideo(nullptr), "");
}

TEST_F(InterstitialAttributesTest, DrawnAtTheLandscapeScreen)
{
    // The bounds are portrait, 768 by 1024, on purpose: the expected layer of 1024 by 768 shows
    // that the sides are swapped.
    ui::Screen::main().setBounds(ui::Rect::make(0, 0, 768, 1024));
    ui::Screen::main().setScale(2);
    const auto attributes = OVL::interstitialAttributesForVideo(video("A", standalone.get(), nullptr));
    EXPECT_EQ(attributes->layerSize.width, 1024);
    EXPECT_EQ(attributes->layerSize.height, 768);
    EXPECT_EQ(attributes->scale, 2.0f);
}

}  // namespace
