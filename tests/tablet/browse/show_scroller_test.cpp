/*
 * Checks the focus scroller by laying out tiles and reading back position, scale, alpha and
 * visibility. Tests fill a scroller under the fixture's root and place it with an unanimated
 * scrollToIndex; an update then lays out the tiles. Touch tests send events one frame at a time
 * and compare the focused index with the resting position, 157 - index * 98.1. The global
 * touchIsTap tells a tap from a drag, so tests set it by hand and put it back to true.
 */
#include <gtest/gtest.h>

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/find_a_show_item.h"
#include "tablet/browse/show_scroller.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tests/tablet/browse/browse_records.h"
#include "tests/tablet/browse/browse_scene_fixture.h"

namespace {

using OVL::ShowScroller::Scroller;

// A focus scroller at x 415 with tiles for shows 1…n; frames run without
// moving the clock while a tile's picture may be loading.
class ShowScrollerTest : public BrowseSceneTest {
protected:
    void fill(int count)
    {
        scroller = root->addChild(new Scroller());
        scroller->position.x = 415;
        for (int i = 1; i <= count; ++i)
            scroller->addItem(new OVL::FindAShow::Item(records.show(i, "Show " + std::to_string(i))));
    }
    float top(int index) const
    {
        // An item's y is its centre within the scroller, so half the scaled height, 109 of 218
        // points, comes off to give the top edge.
        const auto* item = scroller->items[std::size_t(index)];
        return scroller->position.y + item->position.y - 109.0f * item->scale;
    }
    // Where the scroller's running tween goes, or where it stands.
    float restingY() const
    {
        // A release may leave a tween running; its end value gives the destination without moving
        // the clock.
        return scroller->positionTween.isRunning() ? scroller->positionTween.endValue.y : scroller->position.y;
    }
    void touch(int type, float y)
    {
        queueInput(type, 600, y);
        runUpdate();
        runDraw();
    }

    BrowseRecords records;
    Scroller* scroller = nullptr;
};

TEST_F(ShowScrollerTest, LaysOutTopsScalesAndAlphasAroundTheFocusLine)
{
    fill(6);
    scroller->scrollToIndex(0, false);
    runUpdate();
    // Each top is the previous one plus 218 times the previous tile's scale: 375 + 218 * 0.725 =
    // 533.05. From the fourth tile on, the scale stays at 0.45, a step of 98.1.
    const float tops[] = {157, 375, 533.05f, 647.64f, 745.74f, 843.84f};
    const float scales[] = {1, 0.725f, 0.5256f, 0.45f, 0.45f, 0.45f};
    // Alpha runs with scale, from 0.25 at 0.45 to 1 at 1: scale 0.725 is halfway, so alpha is
    // 0.625.
    const float alphas[] = {1, 0.625f, 0.3531f, 0.25f, 0.25f, 0.25f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(top(i), tops[i], 0.02) << i;
        EXPECT_NEAR(scroller->items[std::size_t(i)]->scale, scales[i], 1e-3) << i;
        EXPECT_NEAR(scroller->items[std::size_t(i)]->alpha, alphas[i], 1e-3) << i;
        // The sixth tile starts at 843.84, below the 768-point screen; the fifth starts at 745.74
        // and still shows.
        EXPECT_EQ(scroller->items[std::size_t(i)]->visible, i < 5) << i;
    }
}

TEST_F(ShowScrollerTest, TilesAboveTheFocusStayActiveWhileTheyTouchTheScreen)
{
    fill(6);
    scroller->scrollToIndex(2, false);
    runUpdate();
    // 157 - 2 * 98.1 = -39.2. The first tile is 98.1 high here, so it reaches down to 58.9 and
    // must stay visible.
    EXPECT_NEAR(scroller->position.y, -39.2f, 1e-3);
    EXPECT_NEAR(top(0), -39.2f, 0.02);
    EXPECT_NEAR(top(1), 58.9f, 0.02);
    EXPECT_NEAR(scroller->items[0]->scale, 0.45f, 1e-4);
    EXPECT_TRUE(scroller->items[0]->visible);
}

TEST_F(ShowScrollerTest, ScrollToIndexClampsEveryIndex)
{
    fill(6);
    scroller->scrollToIndex(-5, false);
    EXPECT_EQ(scroller->currentIndex, 0);
    EXPECT_FLOAT_EQ(scroller->position.y, 157.0f);
    scroller->scrollToIndex(9, false);
    EXPECT_EQ(scroller->currentIndex, 5);
    EXPECT_NEAR(scroller->position.y, 157.0f - 5 * 98.1f, 1e-3);

    // With no tiles, clamping must end at 0, not at -1.
    Scroller empty;
    empty.scrollToIndex(3, false);
    EXPECT_EQ(empty.currentIndex, 0);
    empty.snapToNearest();
    EXPECT_EQ(empty.currentIndex, 0);
}

TEST_F(ShowScrollerTest, ClearLeavesTheFirstIndexAndTheOrigin)
{
    fill(3);
    EXPECT_EQ(scroller->currentIndex, -1);
    scroller->scrollToIndex(2, false);
    scroller->clear();
    EXPECT_TRUE(scroller->items.empty());
    EXPECT_EQ(scroller->currentIndex, 0);
    EXPECT_FLOAT_EQ(scroller->position.y, 0.0f);
}

TEST_F(ShowScrollerTest, ReleasesFlingByTheLastStep)
{
    // (last step, tile focused after the release) from tile 3 of 12.
    const std::pair<float, int> cases[] = {{30, 2}, {26, 3}, {-400, 11}, {-8, 3}, {400, 0}};
    for (const auto& [step, expected] : cases) {
        root->removeAllChildren(true);
        fill(12);
        scroller->scrollToIndex(3, false);
        runUpdate();
        runDraw();
        OVL::touchIsTap = true;
        touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 300);
        OVL::touchIsTap = false;
        touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 300 + step);
        touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 300 + step);
        // Tile 3 rests at -137.3. A drag of -400 leads to -537.3, which is nearest tile 7, so
        // landing on 11 shows what the fling adds.
        EXPECT_EQ(scroller->currentIndex, expected) << step;
        EXPECT_NEAR(restingY(), 157.0f - float(expected) * 98.1f, 1e-3) << step;
    }
    OVL::touchIsTap = true;
}

TEST_F(ShowScrollerTest, DragPastTheEndMovesAtAQuarter)
{
    fill(2);
    scroller->scrollToIndex(1, false);
    runUpdate();
    runDraw();
    OVL::touchIsTap = true;
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 500);
    OVL::touchIsTap = false;
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 380);
    // The last tile rests at 58.9. The step that crosses the end counts in full; the next starts
    // beyond it, so 100 points move 25.
    EXPECT_NEAR(scroller->position.y, 58.9f - 120.0f, 1e-3);
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 280);
    EXPECT_NEAR(scroller->position.y, 58.9f - 120.0f - 25.0f, 1e-3);
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 280);
    EXPECT_EQ(scroller->currentIndex, 1);

    scroller->scrollToIndex(0, false);
    runUpdate();
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 280);
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 380);
    EXPECT_NEAR(scroller->position.y, 257.0f, 1e-3);
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 383);
    EXPECT_EQ(scroller->currentIndex, 0);
    EXPECT_NEAR(restingY(), 157.0f, 1e-3);
    OVL::touchIsTap = true;
}

TEST_F(ShowScrollerTest, ATapOpensTheFocusedShowAndFocusesAnother)
{
    fill(3);
    scroller->scrollToIndex(0, false);
    runUpdate();
    auto* probe = root->addChild(new lmtest::Probe("pages"));
    std::vector<lm::Dictionary> pages;
    probe->onMessage = [&](const std::string&, const lm::Dictionary& dictionary, lm::Object* sender) {
        EXPECT_EQ(sender, scroller);
        pages.push_back(dictionary);
    };
    lm::MessageCenter::addSubscriber(OVL::viewShowPageMessage, probe);
    OVL::touchIsTap = true;
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, scroller->items[1]);
    // The first update delivers the button message to the scroller, the second any page message it
    // broadcast in reply.
    runUpdate();
    runUpdate();
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(scroller->currentIndex, 1);
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, scroller->items[1]);
    runUpdate();
    runUpdate();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].getPtr("show"), records.showForId(2));
    // With touchIsTap false the release ends a drag, so even the focused tile opens no page.
    OVL::touchIsTap = false;
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, scroller->items[1]);
    runUpdate();
    runUpdate();
    EXPECT_EQ(pages.size(), 1u);
    OVL::touchIsTap = true;
}

}  // namespace
