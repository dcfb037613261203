/*
 * Tests the Explore view by itself, without the scene around it. Five bubbles match one to three
 * topics; place() puts them at window positions and hands them to the view, and the tests then
 * select, remove or hold them while frames pass. Selecting pans the view until the bubble reaches
 * the anchor at (275, 500), and the bubble selected before it joins the titled ones in visited().
 * The test owns the bubbles and the view only borrows them, so they must be taken out of it before
 * they are destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lmcode/source/event.h"
#include "tablet/channel/free_arrange_view.h"
#include "tablet/channel/info_popup.h"
#include "tablet/channel/item.h"
#include "tests/tablet/channel/channel_fixture.h"

namespace {

using OVL::LiveLayer::FreeArrangeView;
using OVL::LiveLayer::Item;

// An Explore view at the window's centre, as the scene places it, with
// bubbles of shows matching one, two or three of the topics.
class ExploreViewTest : public ChannelTest {
protected:
    void SetUp() override
    {
        ChannelTest::SetUp();
        OVL::Data::Store& store = catalogueBuilder.build(
            {{1, "Kelp Forest Diaries", {"oceans"}, 2},
             {2, "Storm Chasers of the Plains", {"oceans", "weather"}, 3},
             {3, "Reef, Rain and Ridge", {"oceans", "weather", "mountains"}, 1},
             {4, "The High Passes", {"oceans", "weather"}, 2},
             {5, "Tidewater Towns", {"oceans"}, 4}},
            {"oceans", "weather", "mountains"});
        view = root->addChild(new FreeArrangeView());
        view->position = lm::Point(512, 384, 0);
        root->addChild(OVL::LiveLayer::exploreInfoPopup);
        for (Show* show : store.allShows()) {
            auto* item = new Item(show);
            bubbles.emplace_back(item);
            // Each bubble takes just the topics its show carries, which gives shows 1 to 5 the
            // counts 1, 2, 3, 2 and 1. The lineup order depends on these counts.
            for (const char* topic : {"oceans", "weather", "mountains"}) item->addTopicIfMatching(topic, lm::Color(1, 1, 1, 1));
        }
        frame();
    }
    // The bubbles belong to the unique_ptrs in this fixture, which are destroyed after TearDown.
    // The view has to let go of them before the base class takes the rest down.
    void TearDown() override
    {
        view->removeAllItems();
        ChannelTest::TearDown();
    }
    // Places the bubbles (window positions) and hands them to the view.
    void place(const std::vector<lm::Point>& at)
    {
        std::vector<Item*> list;
        // Fewer positions than bubbles are fine: only the first ones are handed over, starting
        // with show 1. More than five would run past the end of bubbles.
        for (std::size_t i = 0; i < at.size(); ++i) {
            bubbles[i]->position = at[i];
            list.push_back(bubbles[i].get());
        }
        view->setItems(list);
    }
    Item* bubble(int showId) const
    {
        for (const auto& item : bubbles) {
            if (item->show()->id == showId) return item.get();
        }
        return nullptr;
    }
    // A bubble's position is relative to the view, and selecting moves the view, so only the
    // converted point shows where the bubble is in the window.
    lm::Point onScreen(const Item& item) const { return view->localToGlobal(item.position); }

    ChannelCatalogue catalogueBuilder;
    FreeArrangeView* view = nullptr;
    std::vector<std::unique_ptr<Item>> bubbles;
};

// The bubble starts at (612, 384) and the anchor is (275, 500), so the pan is about 337 points
// left and 116 down.
TEST_F(ExploreViewTest, SelectingPansTheBubbleToTheAnchorInPointEightFiveSeconds)
{
    place({{612, 384, 0}, {100, 100, 0}, {900, 700, 0}, {300, 600, 0}, {700, 200, 0}});
    Item* chosen = bubble(1);
    // selectItem writes a line to standard output; capturing it lets the test check the text.
    testing::internal::CaptureStdout();
    view->selectItem(chosen);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Setting selected item"), std::string::npos);
    EXPECT_EQ(chosen->mode(), OVL::LiveLayer::kSelectedMode);
    for (const auto& other : bubbles) {
        if (other.get() != chosen) {
            EXPECT_EQ(other->mode(), OVL::LiveLayer::kFloatingMode);
        }
    }
    // The growth may still be waiting out its delay, so a pending delay counts as well as a
    // running tween.
    EXPECT_TRUE(chosen->scaleTween.isRunning() || chosen->scaleTween.delay > 0.0f);
    frames(0.85);
    // One frame beyond the 0.85 s, so that the rounding of frame times cannot leave the pan just
    // short of its end.
    frame();
    const lm::Point at = onScreen(*chosen);
    EXPECT_NEAR(at.x, 275.0f, 1.0f);
    EXPECT_NEAR(at.y, 500.0f, 1.0f);
    frames(1.5);
    deliver();
    EXPECT_TRUE(chosen->infoPanel->visible) << "its details faded in after the fade out it replaced";
    EXPECT_NEAR(chosen->infoPanel->alpha, 1.0f, 1e-3f);
}

// Bubble 5 leads because it is selected, though it has one topic. The rest follow by falling topic
// count: 3 with three, 2 and 4 with two in either order, and 1 with one.
TEST_F(ExploreViewTest, ASecondSelectionTitlesTheFirstAndTappingTheSelectedPlaysItsLineup)
{
    place({{500, 300, 0}, {520, 320, 0}, {540, 340, 0}, {560, 360, 0}, {580, 380, 0}});
    view->activate();
    view->selectItem(bubble(1));
    view->selectItem(bubble(5));
    EXPECT_EQ(bubble(1)->mode(), OVL::LiveLayer::kTitledMode);
    ASSERT_EQ(view->visited().size(), 1u);
    EXPECT_EQ(view->visited()[0], bubble(1));
    const std::vector<Item*> order = view->lineupOrder();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], bubble(5)) << "the selected show starts the lineup";
    EXPECT_EQ(order[1], bubble(3)) << "then three topics";
    EXPECT_EQ(order[4], bubble(1)) << "one topic last";
    EXPECT_EQ(order[2]->numTopics(), 2);
    EXPECT_EQ(order[3]->numTopics(), 2);

    // The same call on the bubble already selected asks for playback. The groups must follow the
    // order read before it, including how the tie between 2 and 4 fell.
    view->selectItem(bubble(5));
    deliver();
    ASSERT_EQ(plays.size(), 1u) << "the selected bubble showing its details plays";
    const auto& groups = plays[0].groups;
    ASSERT_EQ(groups.size(), 5u);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].show, order[i]->show());
        EXPECT_EQ(groups[i].videos, order[i]->show()->clips);
    }
    EXPECT_TRUE(plays[0].handedOver);
}

// The steps add up to 2.9, 3.1, 6.2, 9.3, 12.4 and 17.4 s. Bubbles are titled at about 3, 6 and 9
// s; the next waits 8 s, until about 17 s, so nothing changes at 12.4 s.
TEST_F(ExploreViewTest, NearbyBubblesAreTitledEveryThreeSecondsThenEveryEight)
{
    place({{512, 384, 0}, {900, 384, 0}, {100, 384, 0}, {512, 60, 0}, {512, 700, 0}});
    view->activate();
    view->selectItem(bubble(1));
    // Advances in steps of 0.1 s. Adding 0.5 before the cast rounds to the nearest step, as 2.9 *
    // 10 could otherwise be cut to 28.
    const auto titledAfter = [&](double seconds) {
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) frame(0.1);
        return view->visited().size();
    };
    EXPECT_EQ(titledAfter(2.9), 0u);
    EXPECT_EQ(titledAfter(0.2), 1u);
    EXPECT_EQ(titledAfter(3.1), 2u);
    EXPECT_EQ(titledAfter(3.1), 3u);
    Item* oldest = view->visited().front();
    EXPECT_EQ(titledAfter(3.1), 3u) << "three titled: the next waits 8 s";
    EXPECT_EQ(titledAfter(5.0), 3u);
    // The count stays at three because the newcomer takes the place of the oldest, which was at
    // the front.
    EXPECT_NE(view->visited().front(), oldest) << "the oldest went back to floating";
    EXPECT_EQ(oldest->mode(), OVL::LiveLayer::kFloatingMode);
}

TEST_F(ExploreViewTest, RemovingTheSelectedBubbleLeavesNoSelectionAndPansToTheAnchor)
{
    place({{612, 384, 0}, {300, 300, 0}, {700, 500, 0}});
    view->selectItem(bubble(2));
    view->selectItem(bubble(1));
    ASSERT_EQ(view->visited().size(), 1u);
    view->removeItem(bubble(2));
    EXPECT_TRUE(view->visited().empty()) << "a removed bubble leaves the titled ones";
    // Lets the 0.85 s pan to bubble 1 finish, so that the movement checked below comes from the
    // removal.
    frames(1.0);
    view->removeItem(bubble(1));
    EXPECT_EQ(view->selectedItem(), nullptr);
    EXPECT_EQ(view->items().size(), 1u);
    frames(0.9);
    // With no bubble selected, the view's own origin goes to the anchor.
    EXPECT_NEAR(view->position.x, 275.0f, 0.5f);
    EXPECT_NEAR(view->position.y, 500.0f, 0.5f);
    EXPECT_EQ(bubble(1)->getParent(), nullptr) << "given back, not deleted";
}

TEST_F(ExploreViewTest, BubblesUnderTheHeadsUpDisplayFadeAndComeBackOutsideIt)
{
    place({{120, 150, 0}});
    view->setHudRect(28, 18, 221, 300);
    bubble(1)->alpha = 0.6f;
    // Bubbles drift, so position and velocity are reset before each frame to hold this one inside
    // the display's rectangle. The position is converted again each time because it is relative to
    // the view.
    for (int i = 0; i < 30; ++i) {
        bubble(1)->position = view->globalToLocal(lm::Point(120, 150, 0));
        bubble(1)->velocity = lm::Point();
        frame();
    }
    EXPECT_GE(bubble(1)->alpha, 0.10f - 1e-4f);
    EXPECT_LE(bubble(1)->alpha, 0.15f + 1e-4f);
    for (int i = 0; i < 30; ++i) {
        bubble(1)->position = view->globalToLocal(lm::Point(600, 500, 0));
        bubble(1)->velocity = lm::Point();
        frame();
    }
    EXPECT_NEAR(bubble(1)->alpha, 0.6f, 1e-4f) << "a floating bubble rises to 0.6";
}

// The same drag runs twice and only tagListOpen differs. With the list open the view stays put;
// with it closed a finger move of -100 shifts the view by -50.
TEST_F(ExploreViewTest, ATouchOnTheOpenTopicListDoesNotDragTheView)
{
    place({{512, 384, 0}, {300, 300, 0}});
    view->selectItem(bubble(1));
    // Waits for the selection's pan to end; otherwise the view would still be moving and rest
    // would not be its resting place.
    frames(1.0);
    const lm::Point rest = view->position;
    OVL::LiveLayer::tagListOpen = true;
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 800, 300);
    queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 700, 300);
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 700, 300);
    frame();
    EXPECT_EQ(view->position, rest);
    OVL::LiveLayer::tagListOpen = false;
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 800, 300);
    queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 700, 300);
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 700, 300);
    frame();
    EXPECT_NEAR(view->position.x, rest.x - 50, 1e-3f) << "half the finger's move";
}

}  // namespace
