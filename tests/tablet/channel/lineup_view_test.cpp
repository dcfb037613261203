/*
 * Lays out, scrolls, drags, taps and clears a lineup view and checks the numbers behind it. The
 * fixture builds a catalogue, puts the view under the root and hands it one bubble per show; the
 * tests then move the container and read the rows back. With row i at rest the container's y is
 * 275 - 110 * i. Input and messages are queued, so a test runs a frame, an update or a delivery
 * before it looks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/channel/info_popup.h"
#include "tablet/channel/item.h"
#include "tablet/channel/lineup_row.h"
#include "tablet/channel/lineup_view.h"
#include "tests/tablet/channel/channel_fixture.h"

namespace {

using OVL::LiveLayer::LineupView::View;

// A lineup of six shows whose bubbles come from the middle of the screen.
class LineupViewTest : public ChannelTest {
protected:
    void SetUp() override
    {
        ChannelTest::SetUp();
        std::vector<ChannelCatalogue::ShowSpec> specs;
        const char* titles[] = {"Lighthouse Keepers", "The Salt Marsh", "Harbour Lights", "Deep Water Divers",
                                "A Year on the Ice", "Ferry Tales"};
        // Show i gets i + 1 videos, so the play and subtitle tests can tell the rows apart by
        // their counts.
        for (int i = 0; i < 6; ++i) specs.push_back({i + 1, titles[i], {"coasts"}, i + 1});
        OVL::Data::Store& store = catalogueBuilder.build(specs, {"coasts"});
        view = root->addChild(new View());
        root->addChild(OVL::LiveLayer::lineupInfoPopup);
        frame();
        for (Show* show : store.allShows()) {
            bubbles.emplace_back(new OVL::LiveLayer::Item(show));
            bubbles.back()->addTopicIfMatching("coasts", lm::Color(1, 1, 1, 1));
            bubbles.back()->position = lm::Point(512, 384, 0);
            order.push_back(bubbles.back().get());
        }
        view->setItems(order);
        // Lets the bubbles travel from the middle of the screen to their rows before a test
        // measures anything.
        frames(1.1);
    }
    void TearDown() override
    {
        view->clearItems();
        ChannelTest::TearDown();
    }
    float containerY() const { return view->container()->position.y; }

    ChannelCatalogue catalogueBuilder;
    View* view = nullptr;
    // The fixture owns the bubbles, while order and the rows hold plain pointers to them; TearDown
    // therefore clears the view before these are deleted.
    std::vector<std::unique_ptr<OVL::LiveLayer::Item>> bubbles;
    std::vector<OVL::LiveLayer::Item*> order;
};

// A row lies at 110 times its index in the container, plus 0 above the resting row, 50 on it and
// 100 below it. With row 2 at rest, row 3 is at 3 * 110 + 100 = 430.
TEST_F(LineupViewTest, RestingOnTheThirdRowExpandsItAndPinsTheFirst)
{
    view->scrollToIndex(2, false);
    frame();
    ASSERT_NEAR(containerY(), 55.0f, 1e-4f);
    const auto& rows = view->rows();
    EXPECT_NEAR(rows[2]->expansion(), 1.0f, 1e-4f);
    EXPECT_NEAR(rows[2]->position.y, 270.0f, 1e-3f);
    EXPECT_NEAR(rows[1]->position.y, 110.0f, 1e-3f);
    EXPECT_NEAR(rows[1]->expansion(), 0.4f, 1e-4f);
    EXPECT_NEAR(rows[0]->position.y, 0.0f, 1e-3f);
    EXPECT_NEAR(rows[3]->position.y, 430.0f, 1e-3f);
    EXPECT_NEAR(rows[3]->expansion(), 0.4f, 1e-4f);
    EXPECT_EQ(view->pinnedRow(), rows[0]);
    // Pinning moves the row itself, not a copy: it changes parent to the header and goes back to
    // the container at the top of the list.
    EXPECT_EQ(rows[0]->getParent(), view->header());
    EXPECT_TRUE(view->header()->visible);
    view->scrollToIndex(0, false);
    frame();
    EXPECT_EQ(view->pinnedRow(), nullptr);
    EXPECT_EQ(rows[0]->getParent(), view->container());
    EXPECT_FALSE(view->header()->visible);
}

// Row 0 is put d points from its resting place. Within 50 points the scale is 1 - |d| / 100 and
// the offset 50 + d / 2, so -50 gives 0.5 and 25. One point further both jump to the collapsed
// values.
TEST_F(LineupViewTest, RowsSwellAcrossTheFocusLine)
{
    const struct {
        float d;
        float scale;
        float offset;
    } cases[] = {{0, 1.0f, 50}, {50, 0.5f, 75}, {51, 0.4f, 100}, {-50, 0.5f, 25}, {-51, 0.4f, 0}};
    for (const auto& c : cases) {
        view->container()->position.y = 275 + c.d;
        view->layoutRows();
        EXPECT_NEAR(view->rows()[0]->expansion(), c.scale, 1e-4f) << c.d;
        EXPECT_NEAR(view->rows()[0]->position.y, c.offset, 1e-3f) << c.d;
    }
}

// The last two cases fit distances from y 275 with the rows spaced around the resting row. From
// row 1, rows 1 and 2 lie at 160 and 320 in the container: a y of 40 puts them 75 and 85 away, so
// row 1 stays; a y of 20 puts them 95 and 65 away, so row 2 wins.
TEST_F(LineupViewTest, SnappingRestsOnTheNearestRowAndFlingsWithinTheEnds)
{
    const struct {
        const char* what;
        float y;
        int index;
        int from;
    } cases[] = {{"below the first row", 400, 0, 3},
                 {"beyond the last row", -2000, 5, 0},
                 {"from row 1, a little up stays", 40, 1, 1},
                 {"from row 1, further up is row 2", 20, 2, 1}};
    for (const auto& c : cases) {
        view->scrollToIndex(c.from, false);
        frame();
        view->snapTo(c.y, false);
        frames(0.6);
        EXPECT_EQ(view->selectedRow(), view->rows()[c.index]) << c.what;
        EXPECT_NEAR(containerY(), 275 - 110.0f * c.index, 1e-3f) << c.what;
    }
    view->scrollToIndex(0, false);
    frame();
    // Drags up by 150 and then 10 points and adds lastStep at the release; the size of that last
    // step decides between a snap and a fling.
    const auto drag = [&](float fromY, float lastStep) {
        queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 200, fromY);
        queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 200, fromY - 150);
        queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 200, fromY - 160);
        queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 200, fromY - 160 - lastStep);
        frame();
        frames(0.6);
    };
    drag(600, 0);
    EXPECT_EQ(view->selectedRow(), view->rows()[1]) << "a last step of 10 points only snaps: 160 points up is one row";
    drag(600, 400);
    EXPECT_EQ(view->selectedRow(), view->rows()[5]) << "a full fling comes to rest on the last row";
}

// Damping depends on where the container is before a step: the first point starts at the limit and
// counts in full, the next 60 count as 20.
TEST_F(LineupViewTest, DraggingPastAnEndMovesAtAThird)
{
    view->scrollToIndex(0, false);
    frame();
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 200, 300);
    queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 200, 301);
    queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 200, 361);
    runUpdate();
    EXPECT_NEAR(containerY(), 275 + 1 + 20, 1e-3f) << "the first point moves freely, then a third";
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 200, 361);
    frames(0.6);
    EXPECT_NEAR(containerY(), 275.0f, 1e-3f);
}

// A released bubble plays when touchIsTap is set and its row is the selected one. The request
// carries the whole lineup, and its group index says where to start.
TEST_F(LineupViewTest, TappingTheSelectedRowsBubblePlaysOneGroupPerRowFromThatRow)
{
    OVL::touchIsTap = true;
    view->scrollToIndex(2, false);
    frame();
    OVL::LiveLayer::LineupView::Item* row = view->rows()[2];
    lm::MessageCenter::broadcastMessage(OVL::LiveLayer::itemReleasedMessage, row->bubble());
    deliver();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].group, 2);
    ASSERT_EQ(plays[0].groups.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(plays[0].groups[i].show, order[i]->show());
        EXPECT_EQ(plays[0].groups[i].videos.size(), i + 1);
    }
    lm::MessageCenter::broadcastMessage(OVL::LiveLayer::itemReleasedMessage, view->rows()[3]->bubble());
    deliver();
    EXPECT_EQ(plays.size(), 1u) << "another row's bubble does not play";
    EXPECT_EQ(view->selectedRow(), view->rows()[3]) << "it scrolls there instead";
    // Row 3 is the selected row by now, so the flag alone holds the play back.
    OVL::touchIsTap = false;
    lm::MessageCenter::broadcastMessage(OVL::LiveLayer::itemReleasedMessage, view->rows()[3]->bubble());
    deliver();
    EXPECT_EQ(plays.size(), 1u) << "no tap, no play";
}

// A cleared bubble has no parent, so its position must turn from a place in its row into a place
// in the window, or it would jump on screen.
TEST_F(LineupViewTest, ClearingGivesEveryBubbleBackWithItsWindowPosition)
{
    view->scrollToIndex(1, false);
    frame();
    std::vector<lm::Point> onScreen;
    for (auto* row : view->rows()) onScreen.push_back(row->localToGlobal(row->bubble()->position));
    view->clearItems();
    EXPECT_TRUE(view->items().empty());
    EXPECT_TRUE(view->rows().empty());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i]->getParent(), nullptr);
        EXPECT_NEAR(order[i]->position.x, onScreen[i].x, 1e-2f);
        EXPECT_NEAR(order[i]->position.y, onScreen[i].y, 1e-2f);
    }
}

// The rank is the row's index plus one. A video lasts a minute here, so two make 2m 0s.
TEST_F(LineupViewTest, RowsTellTheirPlaceAndCountEveryVideo)
{
    view->scrollToIndex(0, false);
    frame();
    const auto& rows = view->rows();
    ASSERT_NE(rows[0]->startText, nullptr);
    EXPECT_EQ(rows[0]->rankText, nullptr);
    ASSERT_NE(rows[1]->rankText, nullptr);
    EXPECT_EQ(rows[1]->rankText->getText(), "#2 IN YOUR LINEUP");
    EXPECT_EQ(rows[0]->subtitle->getText(), "1 VIDEO | 1m 0s");
    EXPECT_EQ(rows[1]->subtitle->getText(), "2 VIDEOS | 2m 0s");
    // With row 0 at rest, row 5 lies at 275 + 5 * 110 + 100 = 925, below the screen.
    EXPECT_EQ(rows[5]->panel, nullptr) << "a row never shown builds no texts";
    EXPECT_NEAR(rows[1]->numberText->alpha, 1.0f, 1e-4f) << "the collapsed row shows its number";
    const lm::Point number = rows[1]->numberText->localToGlobal(lm::Point());
    EXPECT_GT(number.x, 300.0f) << "on screen, left of the row's bubble";
    EXPECT_LT(number.x, 526.0f);
}

}  // namespace
