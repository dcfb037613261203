/*
 * Video tiles are built from their nibs, filled from a video model and then reused, and the tests
 * check what shows at each stage. A fill sets the texts, marks and colour at once, while the
 * picture is fetched later and reports a failure through a callback. Taps travel from a button
 * through the tile to a delegate whose handlers may be unset. The fixture holds the test
 * environment and two videos, one with a duration and category and one without.
 */
#include <gtest/gtest.h>

#include <memory>

#include "phone/browse/video_tile.h"
#include "phone/browse/video_tile_filling.h"
#include "services/data/object_model.h"
#include "services/data/video_model.h"
#include "platform/foundation/json.h"
#include "platform/ui/nib.h"
#include "platform/ui/screen.h"
#include "tests/phone/browse/screen_test_home.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/app/shell_test_environment.h"

namespace ovl {
namespace {

// Pictures from a closed loopback port fail at once.
std::shared_ptr<OVLVideoModel> video(const char* text)
{
    // The parsed value is dereferenced unchecked, so the text must be valid JSON.
    return OVLObjectModel::initWithDictionary<OVLVideoModel>(*foundation::parseJson(text).value);
}

template <class Tile>
std::shared_ptr<Tile> tileFromNib(const char* nib)
{
    // The nibs have to be registered before one can be looked up by name. The cast then gives null
    // if the nib's first object is not the requested tile, which is why the tests assert on the
    // tiles before using them.
    registerOVLVideoTileNibs();
    return std::dynamic_pointer_cast<Tile>(ui::Nib::first(nib));
}

class VideoTileTest : public ::testing::Test {
protected:
    // A destructor's body runs before the members are destroyed, so the downloads end while the
    // environment and its clock still exist.
    ~VideoTileTest() override { test::endPictureDownloads(environment.time); }

    test::ShellTestEnvironment environment;
    // The duration is in milliseconds: 2843000 is 2843 seconds, or 47 × 60 + 23, which the tiles
    // show as "47m 23s".
    std::shared_ptr<OVLVideoModel> watchedFavourite = video(
        R"({"id": 7, "title": "Secrets of Saturn's Rings: The Night Shift", "description": "Rings up close.",
            "duration": 2843000, "category": {"value": "Sky & Space", "id": 2}, "imageBasePath": "http://127.0.0.1:9/saturn"})");
    std::shared_ptr<OVLVideoModel> bare = video(R"({"id": 8, "title": "Festival Season", "imageBasePath": "http://127.0.0.1:9/festival"})");
};

TEST_F(VideoTileTest, EachKindShowsTheVideosMarksAndAReusedTileKeepsNoneOfThem)
{
    watchedFavourite->setFavorite(true);
    watchedFavourite->setRecentlyWatched(true);
    auto large = tileFromNib<OVLLargeVideoCollectionViewCell>(kOVLLargeVideoCollectionViewCellNib);
    auto square = tileFromNib<OVLMediumSquareVideoCollectionViewCell>(kOVLMediumSquareVideoCollectionViewCellNib);
    auto medium = tileFromNib<OVLMediumVideoCollectionViewCell>(kOVLMediumVideoCollectionViewCellNib);
    ASSERT_TRUE(large && square && medium);
    EXPECT_TRUE(large->shareButton && square->shareButton);
    EXPECT_FALSE(medium->shareButton);
    EXPECT_TRUE(large->descriptionLabel);
    EXPECT_FALSE(square->descriptionLabel);
    fillLargeVideoTile(*large, *watchedFavourite, nullptr);
    fillMediumSquareVideoTile(*square, *watchedFavourite, nullptr);
    fillMediumVideoTile(*medium, *watchedFavourite, nullptr);
    // The three kinds share a base class with the common outlets, so one loop checks them all. The
    // description is left out because only the large tile is sure to have one.
    for (OVLVideoCollectionViewCell* tile : {static_cast<OVLVideoCollectionViewCell*>(large.get()),
                                             static_cast<OVLVideoCollectionViewCell*>(square.get()),
                                             static_cast<OVLVideoCollectionViewCell*>(medium.get())}) {
        EXPECT_EQ(tile->titleLabel->text(), "Secrets of Saturn's Rings: The Night Shift");
        EXPECT_EQ(tile->durationLabel->text(), "47m 23s");
        EXPECT_TRUE(tile->favoriteButton->isSelected());
        EXPECT_FALSE(tile->watchedIndicatorImageView->isHidden());
        EXPECT_EQ(tile->accentColorView->backgroundColor(), watchedFavourite->accentColor());
        // From here on the tile must look unfilled. Anything left behind would show up under the
        // next video that takes over the tile.
        tile->prepareForReuse();
        EXPECT_EQ(tile->titleLabel->text(), "");
        EXPECT_FALSE(tile->favoriteButton->isSelected());
        EXPECT_TRUE(tile->watchedIndicatorImageView->isHidden());
        EXPECT_EQ(tile->accentColorView->backgroundColor(), ui::Color::clear());
        EXPECT_FALSE(tile->imageView->image());
    }
    EXPECT_EQ(large->descriptionLabel->text(), "");
    EXPECT_TRUE(medium->favoriteButton->isHidden());
}

TEST_F(VideoTileTest, AVideoWithoutDurationOrAccentColourLeavesThemEmptyAndAFailedPictureKeepsThePlaceholder)
{
    auto square = tileFromNib<OVLMediumSquareVideoCollectionViewCell>(kOVLMediumSquareVideoCollectionViewCellNib);
    std::string failedURL;
    // The callback stores the address of the failed picture, and a non-empty value also serves as
    // the signal that the failure has arrived.
    fillMediumSquareVideoTile(*square, *bare, [&](const foundation::Error&, const std::string& url) { failedURL = url; });
    EXPECT_EQ(square->durationLabel->text(), "");
    EXPECT_EQ(square->accentColorView->backgroundColor(), ui::Color::clear());
    // The placeholder is taken before the clock advances, so the later comparison shows that the
    // failure left this very image in place.
    const auto placeholder = square->imageView->image();
    ASSERT_TRUE(placeholder);
    ASSERT_TRUE(bounded::advanceUntil(environment.time, [&] { return !failedURL.empty(); }));
    // The tile asks for its picture in pixels: 159 × 139 points at the screen's scale.
    const int scale = int(ui::Screen::main().scale());
    // The size in the file name follows the scale: at a scale of 2 it would end in "_318x278.jpg".
    EXPECT_EQ(failedURL, "http://127.0.0.1:9/festival_" + std::to_string(159 * scale) + "x" +
                             std::to_string(139 * scale) + ".jpg");
    EXPECT_EQ(square->imageView->image(), placeholder);
    // The play button gets its picture only along with the video's own, so after a failed download
    // it has none.
    EXPECT_FALSE(square->playButton->imageForState(ui::ControlStateNormal));
}

TEST_F(VideoTileTest, AButtonTapReachesOnlyADelegateThatAnswersIt)
{
    auto square = tileFromNib<OVLMediumSquareVideoCollectionViewCell>(kOVLMediumSquareVideoCollectionViewCellNib);
    int plays = 0, favourites = 0;
    // With no delegate set, the tap must simply do nothing.
    square->playButton->sendActions(ui::ControlEventTouchUpInside);  // no delegate
    auto delegate = std::make_shared<OVLVideoCollectionViewCellDelegate>();
    delegate->playButtonTapped = [&](OVLVideoCollectionViewCell&, ui::Button&) { ++plays; };
    square->delegate = delegate;
    // The delegate exists but its favourite handler is still empty. Calling an empty std::function
    // would throw, so the tile has to check the handler as well as the delegate.
    square->favoriteButton->sendActions(ui::ControlEventTouchUpInside);  // not answered
    square->playButton->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_EQ(plays, 1);
    delegate->favoriteButtonTapped = [&](OVLVideoCollectionViewCell&, ui::Button&) { ++favourites; };
    square->favoriteButton->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_EQ(favourites, 1);
    // Reuse also detaches the delegate, so the next tap leaves the count at 1 although the
    // delegate is still alive here.
    square->prepareForReuse();
    square->playButton->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_EQ(plays, 1);
    delegate.reset();
}

}  // namespace
}  // namespace ovl
