/*
 * Drives two screens built on horizontal video strips, the Recommended playlist list and the
 * player's information screen, through their real table and collection views. The playlist fixture
 * holds the feeds at the test service, opens the screen, releases the feeds and waits until the
 * rows come from the service's answers. The information fixture hands the screen a video and its
 * list, then presents it over Featured. Cells exist only after a layout pass, so the tests advance
 * virtual time and lay out before they ask for a cell or tap a tile.
 */
#include <algorithm>
#include <memory>

#include "phone/browse/video_info_cells.h"
#include "phone/browse/video_info_view_controller.h"
#include "phone/browse/video_list_table_view_controller.h"
#include "phone/shell/storyboard_iphone.h"
#include "platform/foundation/json.h"
#include "platform/foundation/string_compare.h"
#include "tests/phone/browse/watch_fixture.h"

namespace ovl {
namespace {

// The Recommended screen opened while the service holds the recommended
// playlists' feeds: the store has the package's copies of them until the test
// releases the feeds, and the screen follows the store on its own.
class PlaylistRowsTest : public test::WatchScreensTest {
protected:
    // The order matters: the feed paths are read and held first, then the base fixture starts up,
    // then the screen opens on the package's copies. Only after those rows have been noted are the
    // feeds released.
    void SetUp() override
    {
        const auto dictionary = service->controlQuery("/feeds/ov/mobile/3268/dictionary.json");
        // The dictionary gives full URLs while the service's faults are set by path, so the base
        // URL's length is cut from the front. A base of 21 characters leaves the text from index
        // 21 on.
        for (const auto& feed : dictionary["dictionary"]["recommendedPlaylistFeeds"]["playlistFeeds"].asArray())
            recommendedFeeds.push_back(feed["url"].asString().substr(service->baseURL().size()));
        // The tests look at rows 0, 1 and 2, so fewer than three playlists could not show the
        // alternating offsets.
        ASSERT_GE(recommendedFeeds.size(), 3u);
        for (const auto& path : recommendedFeeds)
            service->control(foundation::Value::dictionary({{"action", "setFault"}, {"path", path}, {"hold", true}}));
        WatchScreensTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        openMenuItem(0, 3);
        screen = std::dynamic_pointer_cast<OVLVideoListTableViewController>(navigation()->topViewController());
        ASSERT_TRUE(screen);
        // This is a copy of the vector, so its shared pointers keep the old records alive. A new
        // record therefore cannot reuse an old one's address, which is what makes the pointer
        // comparison in rowsMadeAgain reliable.
        const auto copies = screen->playlistDatasources();
        for (const auto& path : recommendedFeeds)
            service->control(foundation::Value::dictionary({{"action", "release"}, {"path", path}}));
        ASSERT_TRUE(advanceUntil([&] { return rowsMadeAgain(copies); })) << "the screen follows the store";
        // The wait ends as soon as the records change. More virtual time and a layout pass follow,
        // so that the tests start with cells made from the new records.
        environment.time.advance(2.5);
        screen->tableView()->layoutIfNeeded();
    }
    // As many rows as recommended feeds, none of them a record of `before`.
    bool rowsMadeAgain(const std::vector<std::shared_ptr<OVLPlaylistDatasource>>& before) const
    {
        const auto& records = screen->playlistDatasources();
        // The size is compared first because none_of is true for an empty list. With three feeds,
        // two new records are not enough, and neither are three of which one is still an old
        // pointer.
        return records.size() == recommendedFeeds.size() &&
               std::none_of(records.begin(), records.end(), [&](const auto& record) {
                   return std::find(before.begin(), before.end(), record) != before.end();
               });
    }
    std::shared_ptr<OVLVideoCollectionTableViewCell> strip(int row) const
    {
        // The cast gives null when the table has no cell for the row or the cell is of another
        // class, so callers check the result where that could happen.
        return std::dynamic_pointer_cast<OVLVideoCollectionTableViewCell>(
            screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    std::shared_ptr<OVLVideoCollectionTableViewCell> visibleStrip(int row)
    {
        // Scrolling without animation and laying out at once makes the cell available without
        // advancing the clock. The table stays scrolled afterwards, so a later strip(0) may find
        // its row off screen.
        screen->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Top,
                                                    false);
        screen->tableView()->layoutIfNeeded();
        return strip(row);
    }

    std::vector<std::string> recommendedFeeds;
    std::shared_ptr<OVLVideoListTableViewController> screen;
};

// Rows 0, 1 and 2 are enough to prove the alternation: even rows start at offset 0, and the odd
// one at kOddRowOffset. Titles are compared in upper case because the strip shows them that way,
// while the playlist model keeps its own spelling.
TEST_F(PlaylistRowsTest, EachPlaylistIsATitledStripStartingAlternatelyAtTheEdgeAnd142PointsIn)
{
    const auto playlists = store->orderedRecommendedPlaylistModels();
    ASSERT_EQ(screen->playlistDatasources().size(), playlists.size());
    EXPECT_EQ(screen->title(), "Recommended");
    EXPECT_EQ(screen->titleLabel->text(), "RECOMMENDED");
    auto first = strip(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel->text(), foundation::uppercased(playlists[0]->title()));
    EXPECT_EQ(first->collectionView->numberOfItemsInSection(0), static_cast<int>(playlists[0]->videoModels().size()));
    EXPECT_GE(screen->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(),
              OVLVideoListTableViewController::kMinimumRowHeight);
    EXPECT_EQ(first->collectionView->contentOffset().x, 0);
    // A tile whose picture has not arrived shows the loading image, so an image being present
    // proves nothing. The picture counts as loaded once its size differs from the placeholder's.
    const auto placeholder = ui::Image::named("loading_594x336")->size();
    // Both leading tiles must be ready in the same pass: cell present, favorite button hidden and
    // real picture in place. If either is not, the condition returns false and time moves on, so
    // the screenshot below does not catch half-loaded tiles.
    ASSERT_TRUE(advanceUntil([&] {
        for (int item = 0; item < 2; ++item) {
            auto tile = std::dynamic_pointer_cast<OVLMediumVideoCollectionViewCell>(
                first->collectionView->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
            if (!tile || !tile->favoriteButton->isHidden() || !tile->imageView->image() ||
                tile->imageView->image()->size() == placeholder)
                return false;
        }
        return true;
    }));
    screenshot("recommended");
    auto second = visibleStrip(1);
    EXPECT_EQ(second->titleLabel->text(), foundation::uppercased(playlists[1]->title()));
    EXPECT_EQ(second->collectionView->contentOffset().x, OVLVideoListTableViewController::kOddRowOffset);
    EXPECT_EQ(visibleStrip(2)->collectionView->contentOffset().x, 0);
}

// Two lifetimes are told apart here: the offset survives the row leaving the screen, but not the
// screen being opened again from the menu.
TEST_F(PlaylistRowsTest, AStripScrolledSidewaysKeepsItsOffsetOffScreenUntilTheNextVisit)
{
    auto first = strip(0);
    ASSERT_TRUE(first);
    // Row 0 starts at 0, so finding 200 later can only come from the remembered offset and not
    // from a freshly set up cell.
    first->collectionView->setContentOffset({200, 0});
    // Off screen and back.
    const auto last = static_cast<int>(screen->playlistDatasources().size()) - 1;
    // Scrolling to the last row pushes row 0 out of view, so its offset has to be kept somewhere
    // other than in the visible cell.
    visibleStrip(last);
    // The offset is negative because the table's top position lies a header's height above the
    // first row. This brings back row 0 together with the header.
    screen->tableView()->setContentOffset({0, -OVLVideoListTableViewController::kHeaderHeight});
    screen->tableView()->layoutIfNeeded();
    ASSERT_TRUE(strip(0));
    EXPECT_EQ(strip(0)->collectionView->contentOffset().x, 200);
    // Leaving and coming back starts at the edge again.
    openMenuItem(0, 0);
    openMenuItem(0, 3);
    // The member still points at the controller of the first visit. Without fetching the top
    // controller again, the check below would read the old strip and its offset of 200.
    screen = std::dynamic_pointer_cast<OVLVideoListTableViewController>(navigation()->topViewController());
    environment.time.advance(2.5);
    screen->tableView()->layoutIfNeeded();
    ASSERT_TRUE(strip(0));
    EXPECT_EQ(strip(0)->collectionView->contentOffset().x, 0);
}

// Follows one tap through to its three results: the video handed to the player, the playlist
// handed along with it, and the tracked action.
TEST_F(PlaylistRowsTest, PlayingATileOpensThePlayerOnThePlaylistWithTheScreensOwnTitle)
{
    auto row = visibleStrip(1);
    ASSERT_TRUE(row);
    row->collectionView->layoutIfNeeded();
    // Row 1 starts part of the way in, so the first visible item need not be item 0. The test taps
    // whichever tile is listed first and uses that tile's own index to look up the expected video.
    const auto visible = row->collectionView->indexPathsForVisibleItems();
    ASSERT_FALSE(visible.empty());
    auto tile = std::dynamic_pointer_cast<OVLVideoCollectionViewCell>(row->collectionView->cellForItemAtIndexPath(visible.front()));
    ASSERT_TRUE(tile);
    const auto& record = screen->playlistDatasources()[1];
    tile->playButton->sendActions(ui::ControlEventTouchUpInside);
    environment.time.advance(1);
    auto player = std::dynamic_pointer_cast<OVLStandInScreen>(screen->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->video, record->videoModels()[static_cast<std::size_t>(visible.front().item())]);
    EXPECT_EQ(player->videoCollection.size(), record->videoModels().size());
    EXPECT_EQ(player->backButtonTitle, "Recommended");
    const auto calls = analytics.calls("trackAction");
    // Other actions may have been tracked while the screen was opening, so the call is searched
    // for by name and not taken from a fixed position.
    auto play = std::find_if(calls.begin(), calls.end(), [](const auto& call) { return call.name == "Play Video"; });
    ASSERT_NE(play, calls.end());
    EXPECT_EQ(play->data.at("ov.playlist").asString(), record->playlist()->title());
    // The parent page is the path of the screen on which the tile was tapped, so it names
    // Recommended and not the player.
    EXPECT_EQ(play->data.at("ov.parentPage").asString(), "iPhone | Watch | Recommended");
}

// The player's information screen over Featured, as the player opens it.
class VideoInfoTest : public test::WatchScreensTest {
protected:
    // The index must lie within the featured list, as it is used unchecked. The video and its list
    // are set before the screen is presented, so its first layout already has the right rows. A
    // failed assertion leaves only this function, and the calling test goes on.
    void open(std::size_t index)
    {
        auto board = ui::Storyboard::named(kOVLStoryboardIPhoneName);
        info = std::dynamic_pointer_cast<OVLVideoInfoViewController>(
            board->instantiateViewControllerWithIdentifier(kOVLVideoInfoViewControllerScene));
        ASSERT_TRUE(info);
        videos = store->featuredPlaylistVideoModels();
        info->setCurrentVideoModel(videos[index], videos);
        grid()->presentViewController(info, false);
        environment.time.advance(0.5);
        info->tableView()->layoutIfNeeded();
    }
    int rows() const { return info->tableView()->numberOfRowsInSection(0); }

    std::shared_ptr<OVLVideoInfoViewController> info;
    std::vector<std::shared_ptr<OVLVideoModel>> videos;
};

// With the first video playing, the table has three rows: 1 holds the description and 2 the strip
// of following videos. The choice is read back from the information screen itself, through
// newlySelectedVideoModel.
TEST_F(VideoInfoTest, UpNextHoldsTheVideosAfterThePlayingOneAndChoosingOneReturnsIt)
{
    open(0);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(info->upNextVideos().size(), videos.size() - 1);
    auto description = std::dynamic_pointer_cast<OVLVideoDescriptionTableViewCell>(
        info->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(description);
    auto show = store->showModelForVideoModel(*videos[0]);
    auto series = store->seriesModelForVideoModel(*videos[0]);
    // The show is preferred and the series is the fallback. With neither, the parent is empty and
    // the expected title is just the prefix "FROM: ".
    const std::string parent = show ? show->seriesShowPresentationTitle() : series ? series->presentationTitle() : "";
    EXPECT_EQ(description->titleLabel->text(), "FROM: " + parent);
    EXPECT_EQ(description->descriptionLabel->text(), "");
    auto strip = std::dynamic_pointer_cast<OVLVideoCollectionTableViewCell>(
        info->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0)));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->titleLabel->text(), "UP NEXT");
    strip->collectionView->layoutIfNeeded();
    // Up Next begins at videos[1] because videos[0] is playing, so item 1 of the strip is videos[1
    // + 1], that is videos[2].
    auto tile = std::dynamic_pointer_cast<OVLMediumVideoCollectionViewCell>(
        strip->collectionView->cellForItemAtIndexPath(ui::IndexPath::forItem(1, 0)));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->titleLabel->text(), videos[2]->title());
    EXPECT_TRUE(tile->favoriteButton->isHidden());
    ASSERT_TRUE(advanceUntil([&] { return tile->imageView->image() != nullptr; }));
    screenshot("video-information");
    tile->playButton->sendActions(ui::ControlEventTouchUpInside);
    environment.time.advance(1);
    EXPECT_EQ(info->newlySelectedVideoModel(), videos[2]);
}

// The last index leaves no video to follow, so the strip's row goes away and the count drops from
// 3 to 2. The same screen then serves to check the toggling of row 1.
TEST_F(VideoInfoTest, TheLastVideoHasNoUpNextAndTheDescriptionRowExpandsAndCollapses)
{
    open(store->featuredPlaylistVideoModels().size() - 1);
    EXPECT_EQ(rows(), 2);
    // The collapsed height is kept for two comparisons: the expanded height must exceed it, and
    // the second tap must bring back exactly the same value.
    const double collapsed = info->heightForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    EXPECT_GE(collapsed, OVLVideoInfoViewController::kMinimumRowHeight);
    info->didSelectRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    EXPECT_TRUE(info->expandVideoDescription());
    const double expanded = info->heightForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    EXPECT_GT(expanded, collapsed);
    // Row 0 is not a toggle, so selecting it must leave the description expanded. Only the next
    // tap on row 1 collapses it.
    info->didSelectRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    EXPECT_TRUE(info->expandVideoDescription());
    info->didSelectRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    EXPECT_DOUBLE_EQ(info->heightForRowAtIndexPath(ui::IndexPath::forRow(1, 0)), collapsed);
}

// The screen is never presented here: upNextVideos follows from setCurrentVideoModel alone. A
// video that is not found in the list has no position to continue from, so the result is empty and
// not the whole list.
TEST_F(VideoInfoTest, AVideoOutsideItsListHasNoUpNext)
{
    auto board = ui::Storyboard::named(kOVLStoryboardIPhoneName);
    info = std::dynamic_pointer_cast<OVLVideoInfoViewController>(
        board->instantiateViewControllerWithIdentifier(kOVLVideoInfoViewControllerScene));
    ASSERT_TRUE(info);
    const auto featured = store->featuredPlaylistVideoModels();
    // This vector is a copy, so erasing from it leaves the store's list alone. Videos are matched
    // with isEqual and not by pointer, so a featured video is removed even when the popular list
    // holds a separate object for it.
    auto outsider = store->mostPopularPlaylistVideoModels();
    outsider.erase(std::remove_if(outsider.begin(), outsider.end(),
                                  [&](const auto& v) {
                                      return std::any_of(featured.begin(), featured.end(),
                                                         [&](const auto& f) { return f->isEqual(*v); });
                                  }),
                   outsider.end());
    // front() on an empty vector is undefined, so the test stops here if every popular video is
    // also featured.
    ASSERT_FALSE(outsider.empty());
    info->setCurrentVideoModel(outsider.front(), featured);
    EXPECT_TRUE(info->upNextVideos().empty());
}

}  // namespace
}  // namespace ovl
