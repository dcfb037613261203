/*
 * Checks a row of video tiles on its own: its tiles, header, editing, prompt and dragging. Tests
 * build rows over the fixture's store, send button releases through the message center and read
 * the outcome from the tiles or from the requests the probe collected. A deletion is followed into
 * the provider's queue as well. Strip positions are compared with exact pixels, so a new tile
 * pitch or margin changes the numbers here.
 */
#include <gtest/gtest.h>

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/featured_item.h"
#include "tablet/browse/featured_playlist.h"
#include "tests/tablet/browse/featured_fixture.h"

namespace {

using OVL::Featured::Item;
using OVL::Featured::Playlist;

class FeaturedPlaylistTest : public FeaturedTest {
protected:
    // The kind decides the header and the prompt: 1 is Favorites, 0 Recently Watched and 2 a named
    // playlist, which has no info text.
    Playlist* row(const std::string& name, int kind, std::vector<int> ids)
    {
        auto* made = root->addChild(new Playlist(name, kind, *store));
        made->setVideos(videos(ids));
        return made;
    }
    // A broadcast is not handled on the spot, so the updates in deliver() are needed before a test
    // reads the row or the requests.
    void release(lm::Object* button)
    {
        lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, button);
        deliver();
    }
    // Placeholders fill a short row up to six tiles, so items.size() alone does not tell how many
    // videos it holds.
    int videoTiles(const Playlist& playlist) const
    {
        int count = 0;
        for (const Item* item : playlist.items) count += item->hasVideo() ? 1 : 0;
        return count;
    }
};

TEST_F(FeaturedPlaylistTest, AlwaysHasSixTilesAndGrowsPastThem)
{
    Playlist* three = row("Featured", 2, {101, 102, 103});
    ASSERT_EQ(three->items.size(), 6u);
    EXPECT_EQ(videoTiles(*three), 3);
    for (std::size_t j = 0; j < 6; ++j) EXPECT_FLOAT_EQ(three->items[j]->position.x, float(j) * 408.0f) << j;
    EXPECT_GE(three->strip->position.x, -304.0f);
    EXPECT_LE(three->strip->position.x, -5.0f);

    Playlist* eight = row("Favorites", 1, {101, 102, 103, 104, 105, 106, 107, 108});
    ASSERT_EQ(eight->items.size(), 8u);
    EXPECT_FLOAT_EQ(eight->strip->position.x, -5.0f);
    EXPECT_TRUE(eight->editButton->visible);
    eight->scrollRowTo(-99999.0f, false);
    // Eight tiles of 408 take 3264, and 1024 - 3264 = -2240 brings the end of the last tile to the
    // right edge of the screen.
    EXPECT_FLOAT_EQ(eight->strip->position.x, -2240.0f);
    eight->scrollRowTo(80.0f, false);
    EXPECT_FLOAT_EQ(eight->strip->position.x, -5.0f);

    Playlist* empty = row("Recently Watched", 0, {});
    EXPECT_EQ(empty->items.size(), 6u);
    EXPECT_FALSE(empty->editButton->visible);
}

TEST_F(FeaturedPlaylistTest, FavoritesHeaderCountsVideosAndRunningTime)
{
    // 101 runs 62 s and 102 runs 63 s, together 125 s or 2m 5s. 108 and 101 make 3787 s, written
    // as 1h 3m with the 7 s dropped.
    const std::pair<std::vector<int>, std::string> cases[] = {
        {{101}, "  |  1 Video  |  1m 2s "},
        {{101, 102}, "  |  2 Videos  |  2m 5s "},
        {{108, 101}, "  |  2 Videos  |  1h 3m "},
    };
    for (const auto& [ids, text] : cases) {
        Playlist* favorites = row("Favorites", 1, ids);
        ASSERT_NE(favorites->info, nullptr);
        EXPECT_TRUE(favorites->info->visible);
        EXPECT_EQ(favorites->info->getText(), text);
        EXPECT_FLOAT_EQ(favorites->editButton->position.x,
                        favorites->info->position.x + favorites->info->getWidth());
    }
    Playlist* none = row("Favorites", 1, {});
    EXPECT_FALSE(none->info->visible);
    EXPECT_FLOAT_EQ(none->editButton->position.x, none->title->position.x + none->title->getWidth());
    EXPECT_EQ(row("Featured", 2, {101})->info, nullptr);
}

TEST_F(FeaturedPlaylistTest, ATapOnATilePlaysTheRowFromItsGroup)
{
    // The groups keep the order the videos were given in, so tile 2 is video 102 whatever its id.
    Playlist* favorites = row("Favorites", 1, {103, 101, 102});
    release(favorites->items[2]->playArea);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, OVL::playVideoMessage);
    EXPECT_EQ(requests[0].sender, favorites);
    EXPECT_EQ(requests[0].dictionary.getInt("group"), 2);
    EXPECT_EQ(requests[0].dictionary.getString("playlistName"), "FAVORITES");
    // The message carries a bare pointer to the row's own groups, not a copy, so the row has to
    // live until the receiver has read them.
    auto* groups = static_cast<std::vector<OVL::Data::PlaylistGroup>*>(requests[0].dictionary.getPtr("playlist"));
    ASSERT_EQ(groups, &favorites->playbackGroups);
    ASSERT_EQ(groups->size(), 3u);
    EXPECT_EQ((*groups)[2].videos.at(0)->id, 102);
    EXPECT_EQ((*groups)[0].videos.at(0)->id, 103);
}

TEST_F(FeaturedPlaylistTest, TapsThatDoNotPlay)
{
    Playlist* favorites = row("Favorites", 1, {101, 102});
    // A placeholder tile, a drag's release and a tile in edit mode.
    release(favorites->items[4]->playArea);
    OVL::touchIsTap = false;
    release(favorites->items[0]->playArea);
    OVL::touchIsTap = true;
    favorites->toggleEditing();
    release(favorites->items[0]->playArea);
    EXPECT_TRUE(requests.empty());
}

TEST_F(FeaturedPlaylistTest, EditModeDeletesFromTheRowAndTheStore)
{
    favorite({101, 102, 103});
    Playlist* favorites = row("Favorites", 1, {101, 102, 103});
    release(favorites->editButton);
    ASSERT_TRUE(favorites->editing);
    EXPECT_EQ(favorites->editButton->label->getText(), "Done");
    EXPECT_TRUE(favorites->items[1]->deleteButton->visible);

    Item* second = favorites->items[1];
    release(second->deleteButton);
    ASSERT_EQ(favorites->items.size(), 6u);
    EXPECT_EQ(videoTiles(*favorites), 2);
    EXPECT_EQ(favorites->items[1]->video->id, 103);
    // Video 103 moves up from tile 2 to tile 1 and slides there, from 816 to 408, so the tween's
    // end is checked and not the position.
    EXPECT_TRUE(favorites->items[1]->positionTween.isRunning());
    EXPECT_FLOAT_EQ(favorites->items[1]->positionTween.endValue.x, 408.0f);
    const auto ids = catalogue.provider->favoriteVideosQueue()->ascendingVideoModelIDs();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 102), 0);
    EXPECT_EQ(ids.size(), 2u);
    // Without 102 the sum is 62 s + 64 s = 126 s, or 2m 6s.
    EXPECT_EQ(favorites->info->getText(), "  |  2 Videos  |  2m 6s ");
    EXPECT_TRUE(favorites->editing);

    // Both calls name tile 0: once 101 is gone, 103 has taken its place.
    release(favorites->items[0]->deleteButton);
    release(favorites->items[0]->deleteButton);
    EXPECT_EQ(videoTiles(*favorites), 0);
    EXPECT_FALSE(favorites->editButton->visible);
    EXPECT_FALSE(favorites->info->visible);
    EXPECT_TRUE(catalogue.provider->favoriteVideosQueue()->ascendingVideoModelIDs().empty());
}

TEST_F(FeaturedPlaylistTest, OnlyTheFavoritesPromptOpensFindAShow)
{
    Playlist* favorites = row("Favorites", 1, {});
    favorites->setPrompt("images/4_Watch/favorites_prompt.png");
    Playlist* watched = row("Recently Watched", 0, {});
    watched->setPrompt("images/4_Watch/recently-watched_prompt.png");
    favorites->reset();
    watched->reset();
    EXPECT_TRUE(favorites->prompt->visible);
    release(watched->prompt);
    EXPECT_TRUE(requests.empty());
    release(favorites->prompt);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, OVL::showSceneMessage);
    EXPECT_EQ(requests[0].dictionary.getInt("scene"), 3);
}

TEST_F(FeaturedPlaylistTest, ReleasesFlingTheStripAndClampIt)
{
    Playlist* eight = row("Favorites", 1, {101, 102, 103, 104, 105, 106, 107, 108});
    eight->position.y = 100;
    runUpdate();
    runDraw();
    // Well inside the range from -2240 to -5, so neither the drag nor the fling is cut short by an
    // end.
    eight->scrollRowTo(-1000.0f, false);
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 600, 200);
    runUpdate();
    ASSERT_TRUE(eight->dragging);
    // Move and end arrive in one update: the strip follows the finger by -100 to -1100, then the
    // fling adds 90 / 427.5 of 1500, about -316, for a target near -1416.
    queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 500, 200);
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 500, 200);
    runUpdate();
    EXPECT_FLOAT_EQ(eight->strip->position.x, -1100.0f);
    EXPECT_NEAR(eight->strip->positionTween.endValue.x, -1100.0f - 90.0f / 427.5f * 1500.0f, 1e-2);
    EXPECT_FALSE(eight->dragging);
}

TEST_F(FeaturedPlaylistTest, TilesCutLongTitlesAndShowOutsideTextAsIs)
{
    Video* video = store->videoForId(101);
    video->title = "Salt & Smoke: <Live> \"Kitchens\"";
    auto* tile = root->addChild(new Item());
    tile->setVideo(video);
    // Angle brackets and the ampersand must appear as typed and not be read as markup; the cut
    // falls before the quoted word.
    EXPECT_EQ(tile->titleText->getText(), "Salt & Smoke: <Live>...");
    EXPECT_EQ(tile->durationText->getText(), "1m 2s");
    EXPECT_FLOAT_EQ(tile->durationText->position.x, 380.0f - tile->durationText->getWidth() - 15.0f);
}

TEST_F(FeaturedPlaylistTest, ACaptionIsDrawnOnlyWhileItCanShowAndKeepsTheTileBounds)
{
    auto* tile = root->addChild(new Item());
    tile->setVideo(store->videoForId(101));
    tile->visible = true;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) after(1.0 / 60.0);
    };
    frames(2);
    EXPECT_FALSE(tile->captionBar->visible);
    tile->showCaption();
    EXPECT_TRUE(tile->captionBar->visible);
    frames(40);
    EXPECT_FLOAT_EQ(tile->captionBar->position.y, 0.0f);
    EXPECT_TRUE(tile->captionBar->visible);
    // Through the hiding delay and the slide the caption is drawn; once it
    // is wholly below its clip, it is not.
    tile->hideCaption();
    int frame = 0;
    // The bar lies at 0 when fully shown and at captionHeight when hidden. It has to take more
    // than 120 frames, over two seconds, to get there; the limit of 300 keeps a stuck caption from
    // looping forever.
    for (; frame < 300 && tile->captionBar->position.y < float(tile->captionHeight); ++frame) {
        EXPECT_TRUE(tile->captionBar->visible) << frame;
        frames(1);
    }
    ASSERT_LT(frame, 300);
    EXPECT_GT(frame, 120);
    // One more frame lets the tile find the bar at its end position and switch it off.
    frames(1);
    EXPECT_FALSE(tile->captionBar->visible);
    // The rows are placed by their tiles' bounds, which are those of the
    // tile with its caption drawn where it lies.
    const lm::Rect hidden = tile->getBounds();
    // Forced visible while the bar stays at its hidden place, so the two measurements differ in
    // visibility alone.
    tile->captionClip->visible = true;
    tile->captionBar->visible = true;
    const lm::Rect drawn = tile->getBounds();
    EXPECT_FLOAT_EQ(hidden.height, drawn.height);
    EXPECT_FLOAT_EQ(hidden.y, drawn.y);
    tile->captionBar->visible = false;
    // Edit mode shows every caption again.
    tile->enterEditMode();
    EXPECT_TRUE(tile->captionBar->visible);
}

}  // namespace
