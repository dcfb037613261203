/*
 * Walks through two tablet scenes in one run: a video tile is pressed and the play request it
 * causes is checked, then the show finder goes from its featured picks to a category and on to a
 * keyword search. Input is sent as the messages buttons would send, and framesUntil runs frames
 * until a predicate holds, so the checks read a settled scene. The order matters, since the
 * keyword is taken from the category left on screen by the step before.
 */
#include "tests/tablet/browse/browse_demo_fixture.h"

namespace {

TEST_F(BrowseDemoTest, WatchOurVideosPlaysATileAndFindAShowSearches)
{
    // Home → WATCH OUR VIDEOS, as the home's button asks.
    send(OVL::showSceneMessage, nullptr, lm::Dictionary().set("scene", OVL::kFeaturedScene));
    auto* watch = dynamic_cast<OVL::Featured::Scene*>(view->scenes[OVL::kFeaturedScene]);
    ASSERT_NE(watch, nullptr);
    // Rows 0 and 1 are the personal rows, which can be without videos, so the first named playlist
    // is row 2 and at least three rows are needed.
    ASSERT_GT(watch->rows.size(), 2u);
    OVL::Featured::Playlist* firstPlaylist = watch->rows[2];
    ASSERT_TRUE(framesUntil([&] {
        std::vector<OVL::ImageShape*> thumbnails;
        for (OVL::Featured::Item* item : firstPlaylist->items)
            if (item->visible && item->hasVideo()) thumbnails.push_back(item->thumbnail);
        // An empty list of thumbnails would match a count of zero pictures at once, so it is ruled
        // out before the counts are compared.
        return view->currentScene() == watch && watch->alpha >= 1.0f && !thumbnails.empty() &&
               picturesShown(thumbnails) == int(thumbnails.size());
    }));
    shot("watch-our-videos");

    // A tile of the first playlist plays its row from that tile.
    OVL::Featured::Item* second = firstPlaylist->items.at(1);
    ASSERT_TRUE(second->hasVideo());
    send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, second->playArea);
    ASSERT_TRUE(framesUntil([&] { return player != nullptr && !player->playRequests.empty(); }));
    const PlayRequest& request = player->playRequests.front();
    // Groups follow the tiles, so tile 1 must give start group 1 and its video must head that
    // group.
    EXPECT_EQ(request.startGroup, 1);
    EXPECT_EQ(request.playlistName, firstPlaylist->title->getText());
    ASSERT_GT(request.groups.size(), 1u);
    EXPECT_EQ(request.groups[1].videos.at(0), second->video);
    send(OVL::hideVideoMessage, nullptr);

    // FIND A SHOW: the featured picks, then a category, then a keyword.
    send(OVL::showSceneMessage, nullptr, lm::Dictionary().set("scene", OVL::kFindAShowScene));
    auto* find = dynamic_cast<OVL::FindAShow::Scene*>(view->scenes[OVL::kFindAShowScene]);
    ASSERT_NE(find, nullptr);
    const auto scrollerSettled = [&] {
        std::vector<OVL::ImageShape*> pictures;
        for (OVL::ShowScroller::Item* item : find->scroller->items)
            if (item->visible) pictures.push_back(item->image);
        return view->currentScene() == find && find->alpha >= 1.0f && !pictures.empty() &&
               !find->scroller->positionTween.isRunning() && picturesShown(pictures) == int(pictures.size());
    };
    ASSERT_TRUE(framesUntil(scrollerSettled));
    EXPECT_EQ(find->currentEntryKey, "featured");
    shot("find-a-show-featured");

    ASSERT_GT(find->findMenu->entries.size(), 2u);
    send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, find->findMenu->entries[1]);
    ASSERT_TRUE(framesUntil([&] { return find->currentEntryKey == find->entryKeys[1] && scrollerSettled(); }));
    shot("find-a-show-category");

    send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, find->searchButton);
    ASSERT_TRUE(framesUntil([&] { return find->searchState == 1 && find->searchView->fieldController != nullptr; }));
    // A scroller item carries either a show or a series; with no show the title comes from the
    // series.
    const std::string title = find->scroller->items.at(0)->show != nullptr ? find->scroller->items[0]->show->title
                                                                           : find->scroller->items[0]->series->title;
    // The longest word of the focused title.
    std::string keyword;
    std::istringstream words(title);
    // The comparison is strict, so the first of equally long words wins: "Deep Blue Seas" gives
    // "Deep".
    for (std::string word; words >> word;)
        if (word.size() > keyword.size()) keyword = word;
    find->searchView->fieldController->tf->setText(keyword);
    find->searchView->fieldController->textFieldShouldReturn();
    const auto rowsShown = [&] {
        std::vector<OVL::ImageShape*> pictures;
        for (OVL::FindAShow::Search::Item* row : find->searchView->rows)
            if (row->visible) pictures.push_back(row->image);
        return !pictures.empty() && picturesShown(pictures) == int(pictures.size());
    };
    ASSERT_TRUE(framesUntil(rowsShown)) << keyword;
    EXPECT_TRUE(find->searchView->matchCountText->visible);
    shot("find-a-show-search");
}

}  // namespace
