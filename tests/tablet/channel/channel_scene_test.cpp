/*
 * Runs a whole scene over a small catalogue and checks its state as topics are chosen and given
 * back, the lineup is opened and closed, and the scene is left. The tests stand in for the touch
 * code: helpers take a tag out of the list or broadcast the message a tag or button would send,
 * deliver() passes it on, and frames() lets animations play out. A show's bubble moves between the
 * background, the Explore view and the lineup, so the checks compare which shows each of them
 * holds. The globals chosenTopicCount and tagListOpen belong to the checked state too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "lmcode/source/button.h"
#include "lmcode/source/radio_button.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/channel/background.h"
#include "tablet/channel/channel_scene.h"
#include "tablet/channel/free_arrange_view.h"
#include "tablet/channel/hud.h"
#include "tablet/channel/item.h"
#include "tablet/channel/lineup_view.h"
#include "tablet/channel/tag.h"
#include "tablet/channel/tag_scroller.h"
#include "tests/tablet/channel/channel_fixture.h"

namespace {

using OVL::LiveLayer::Item;
using OVL::LiveLayer::Scene;
using OVL::LiveLayer::Tag;

// The order in which topics take them: the first free one of blue, green and orange. The tests
// compare with EXPECT_EQ, so the channels must come out exactly equal to the scene's own.
const lm::Color kBlue(57 / 255.0f, 150 / 255.0f, 189 / 255.0f, 1);
const lm::Color kGreen(21 / 255.0f, 166 / 255.0f, 102 / 255.0f, 1);
const lm::Color kOrange(253 / 255.0f, 183 / 255.0f, 21 / 255.0f, 1);

// The scene over a small catalogue, entered and settled. Topics are pulled
// out of the list and dropped as the list and the tag would do it.
class ChannelSceneTest : public ChannelTest {
protected:
    // Must run before a test touches store or scene, which are null until then. The 1.5 s let the
    // opening animation finish, so a test starts with the topic list at its resting place, x =
    // 775.
    void build(const std::vector<ChannelCatalogue::ShowSpec>& shows, const std::vector<std::string>& topics)
    {
        store = &catalogueBuilder.build(shows, topics);
        scene = root->addChild(new Scene(*store));
        frame();
        scene->transitionIn(0);
        frames(1.5);
    }
    // Unlike SetUp, gtest does not call this by itself: a test picks its catalogue by calling this
    // or build() first.
    void SetUpDefault()
    {
        // The number after the topics is the clip count, and the optional one after it counts full
        // episodes: show 6 has no clips and two episodes. The bubbles by topic are 1 and 3 for
        // volcanoes, 1, 2 and 5 for islands, 4 and 5 for ice, 7 for deserts and none for comets.
        build({{1, "Volcano Watch", {"volcanoes", "islands"}, 3},
               {2, "Island Hoppers", {"islands"}, 2},
               {3, "The Lava Road", {"volcanoes"}, 1},
               {4, "Glacier Country", {"ice"}, 4},
               {5, "Frozen Islands", {"ice", "islands"}, 2},
               {6, "Comet Hunters", {"comets"}, 0, 2},
               {7, "Deserts at Night", {"deserts"}, 5}},
              {"volcanoes", "islands", "ice", "deserts", "comets"});
    }
    // Finds a topic only while its tag is in the list; for one that has been pulled out it returns
    // nullptr.
    Tag* inList(const std::string& name) const
    {
        for (Tag* tag : scene->tagScroller->tags()) {
            if (tag->name() == name) return tag;
        }
        return nullptr;
    }
    // Leaves the tag out of the list but not yet dropped. The delivery lets the scene react at
    // once, so the tag already has its colour and counts as chosen before any drop.
    Tag* pullOut(const std::string& name)
    {
        Tag* tag = inList(name);
        // EXPECT and a null check, because gtest's ASSERT macros work only in functions that
        // return void.
        EXPECT_NE(tag, nullptr) << name;
        if (tag == nullptr) return nullptr;
        scene->tagScroller->removeTag(tag);
        deliver();
        return tag;
    }
    // x decides where the tag goes: left of the list's edge it joins the heads-up display, and
    // from the edge on it returns to the list.
    void drop(Tag* tag, float x, float y)
    {
        lm::MessageCenter::broadcastMessage(OVL::LiveLayer::tagReleasedMessage, tag,
                                            lm::Dictionary().set("touchPos", lm::Point(x, y, 0)));
        deliver();
    }
    Tag* choose(const std::string& name)
    {
        Tag* tag = pullOut(name);
        // x = 400 is well left of the list at 775, so the topic is chosen.
        drop(tag, 400, 400);
        frames(0.6);
        return tag;
    }
    // The button is the sender, which tells the two radio buttons apart. The 1.2 s give the
    // bubbles time to change views.
    void select(lm::UI::RadioButton* button)
    {
        lm::MessageCenter::broadcastMessage(lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, button);
        deliver();
        frames(1.2);
    }
    // A set of ids, so that comparisons do not depend on the order in which the view holds its
    // bubbles.
    std::set<int> exploreShows() const
    {
        std::set<int> ids;
        for (const Item* item : scene->exploreView->items()) ids.insert(item->show()->id);
        return ids;
    }
    std::set<int> lineupShows() const
    {
        std::set<int> ids;
        for (const Item* item : scene->lineupView->items()) ids.insert(item->show()->id);
        return ids;
    }

    ChannelCatalogue catalogueBuilder;
    OVL::Data::Store* store = nullptr;
    Scene* scene = nullptr;
};

// The starting state with no topic chosen; LettingTheLastTopicGoBringsThePromptBack expects the
// same prompt, list button and background again.
TEST_F(ChannelSceneTest, ShowsWithoutClipsGetNoBubbleAndEveryOtherDriftsInTheBackground)
{
    SetUpDefault();
    EXPECT_EQ(scene->items().size(), 6u) << "the show with full episodes only has none";
    EXPECT_NE(inList("comets"), nullptr) << "its topic is listed all the same";
    EXPECT_EQ(scene->background->particles().size(), 6u);
    EXPECT_TRUE(scene->prompt->visible);
    EXPECT_FALSE(scene->tagScroller->listButton()->visible);
    EXPECT_NEAR(scene->tagScroller->container()->position.x, 775.0f, 1e-3f) << "the list slid in";
}

// Volcanoes takes blue, islands green and ice orange. Ice then goes back to the list, so orange is
// the only free colour and deserts gets it.
TEST_F(ChannelSceneTest, TopicsTakeTheFirstFreeColourAndGiveItBack)
{
    SetUpDefault();
    Tag* volcanoes = pullOut("volcanoes");
    EXPECT_EQ(volcanoes->color(), kBlue);
    EXPECT_FALSE(scene->prompt->visible);
    EXPECT_TRUE(scene->tagScroller->listButton()->visible);
    EXPECT_EQ(scene->glow->fillColor, kBlue);
    EXPECT_EQ(exploreShows(), (std::set<int>{1, 3}));
    // Shows 1 and 3 left the background for the Explore view: 6 - 2 = 4.
    EXPECT_EQ(scene->background->particles().size(), 4u);
    EXPECT_EQ(OVL::LiveLayer::chosenTopicCount, 1);
    drop(volcanoes, 400, 400);
    EXPECT_EQ(scene->hud->numTags(), 1);
    EXPECT_EQ(pullOut("islands")->color(), kGreen);
    Tag* ice = pullOut("ice");
    EXPECT_EQ(ice->color(), kOrange);
    drop(ice, 900, 300);
    EXPECT_EQ(ice->getParent(), scene->tagScroller->container()) << "dropped on the list: back in it";
    // One more delivery, for messages the tag's return may itself have sent, before the count is
    // read. The two left are volcanoes, which was dropped, and islands, which is only pulled out
    // but counts already.
    deliver();
    EXPECT_EQ(OVL::LiveLayer::chosenTopicCount, 2);
    EXPECT_EQ(pullOut("deserts")->color(), kOrange) << "the colour ice gave back";
}

// Pins the boundary on both sides: with the edge at 775, a drop at 774 chooses the topic and one
// at exactly 775 returns it.
TEST_F(ChannelSceneTest, ADropOnePointLeftOfTheListChoosesTheTopic)
{
    SetUpDefault();
    const float listLeft = scene->tagScroller->container()->position.x;
    Tag* ice = pullOut("ice");
    drop(ice, listLeft - 1, 300);
    EXPECT_EQ(ice->getParent(), scene->hud->tagsHolder());
    EXPECT_EQ(ice->state(), OVL::LiveLayer::kChosenTag);
    Tag* deserts = pullOut("deserts");
    drop(deserts, listLeft, 300);
    EXPECT_EQ(deserts->getParent(), scene->tagScroller->container());
}

// Islands matches shows 1, 2 and 5 with 3 + 2 + 2 = 7 clips. A clip lasts one minute in this
// catalogue, hence 7m 0s.
TEST_F(ChannelSceneTest, TheHeadsUpDisplayCountsTheMatchedShowsTheirClipsAndTheirTime)
{
    SetUpDefault();
    choose("islands");
    EXPECT_EQ(scene->hud->rowValue(0)->getText(), "3");
    EXPECT_EQ(scene->hud->rowValue(1)->getText(), "7");
    EXPECT_EQ(scene->hud->rowValue(2)->getText(), "7m 0s");
    // The label starts where its number ends, so it has to move when the number gets wider.
    EXPECT_NEAR(scene->hud->rowLabel(0)->position.x, scene->hud->rowValue(0)->getWidth(), 1e-3f);
    EXPECT_NE(scene->exploreView->selectedItem(), nullptr) << "a bubble of the new topic is selected";
    EXPECT_TRUE(scene->exploreView->selectedItem()->matchesTopic("islands"));
}

// Comets belongs to show 6 alone, which has no bubble. The counts stay those of ice, shows 4 and
// 5, and 6 - 2 = 4 bubbles remain in the background; only the number of tags grows to 2.
TEST_F(ChannelSceneTest, ATopicNoShowCarriesAddsNothingAndChangesNoCount)
{
    SetUpDefault();
    choose("ice");
    const std::set<int> before = exploreShows();
    Item* selected = scene->exploreView->selectedItem();
    choose("comets");
    EXPECT_EQ(exploreShows(), before);
    EXPECT_EQ(scene->exploreView->selectedItem(), selected) << "no candidate, no new selection";
    EXPECT_EQ(scene->hud->rowValue(0)->getText(), "2");
    EXPECT_EQ(scene->hud->numTags(), 2);
    EXPECT_EQ(scene->background->particles().size(), 4u);
}

TEST_F(ChannelSceneTest, TopicsLineupTopicsLineupKeepsEveryShow)
{
    SetUpDefault();
    choose("volcanoes");
    choose("ice");
    const std::set<int> matched = exploreShows();
    ASSERT_EQ(matched, (std::set<int>{1, 3, 4, 5}));
    // Two rounds, because a bubble lost or left behind on the way back would be missing only on
    // the next trip.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        select(scene->hud->lineupButton());
        EXPECT_TRUE(scene->inLineupMode());
        EXPECT_EQ(lineupShows(), matched);
        EXPECT_TRUE(scene->exploreView->items().empty());
        for (const Tag* tag : scene->hud->tags()) EXPECT_EQ(tag->state(), OVL::LiveLayer::kLockedTag);
        // Taken before the switch back. The same Item object moves between the views, so comparing
        // pointers is enough to recognise it afterwards.
        Item* first = scene->lineupView->items().front();
        select(scene->hud->exploreButton());
        EXPECT_FALSE(scene->inLineupMode());
        EXPECT_EQ(exploreShows(), matched);
        EXPECT_EQ(scene->exploreView->selectedItem(), first) << "the lineup's first bubble is selected again";
    }
}

// The Explore button is selected while the scene is already exploring. The bubbles must keep the
// view as their parent, and the selection must not jump to another one.
TEST_F(ChannelSceneTest, ReturningToTopicsWhileExploringChangesNothing)
{
    SetUpDefault();
    choose("islands");
    const std::set<int> matched = exploreShows();
    Item* selected = scene->exploreView->selectedItem();
    select(scene->hud->exploreButton());
    select(scene->hud->exploreButton());
    EXPECT_EQ(exploreShows(), matched);
    EXPECT_EQ(scene->exploreView->selectedItem(), selected);
    for (const Item* item : scene->exploreView->items()) EXPECT_EQ(item->getParent(), scene->exploreView);
}

TEST_F(ChannelSceneTest, AskingForTheLineupTwiceBuildsItOnce)
{
    SetUpDefault();
    choose("islands");
    select(scene->hud->lineupButton());
    const std::size_t rows = scene->lineupView->rows().size();
    // Sends the request for the lineup directly, without the radio button, so the scene itself has
    // to ignore it when the lineup is already built.
    lm::MessageCenter::broadcastMessage(OVL::LiveLayer::viewLineupPressedMessage, scene->hud);
    deliver();
    EXPECT_EQ(scene->lineupView->rows().size(), rows);
}

TEST_F(ChannelSceneTest, LettingTheLastTopicGoBringsThePromptBack)
{
    SetUpDefault();
    Tag* islands = choose("islands");
    // A release without touchPos: with no position to compare with the list's edge, the chosen tag
    // goes back to the list.
    lm::MessageCenter::broadcastMessage(OVL::LiveLayer::tagReleasedMessage, islands, lm::Dictionary());
    deliver();
    frames(0.6);
    EXPECT_EQ(islands->getParent(), scene->tagScroller->container());
    EXPECT_TRUE(scene->prompt->visible);
    EXPECT_FALSE(scene->tagScroller->listButton()->visible);
    EXPECT_EQ(OVL::LiveLayer::chosenTopicCount, 0);
    // The right edge of the display is at or left of the window's left edge.
    EXPECT_LE(scene->hud->position.x + scene->hud->getWidth(), 0.0f) << "out of sight";
    EXPECT_TRUE(scene->exploreView->items().empty());
    EXPECT_EQ(scene->background->particles().size(), 6u);
    for (const Item* item : scene->items()) EXPECT_EQ(item->mode(), OVL::LiveLayer::kBackgroundMode);
}

// Three topics are the limit, one for each colour. Toggling the list button then leaves the list
// closed and shows both pop-ups instead.
TEST_F(ChannelSceneTest, OpeningTheListWithThreeTopicsShowsThePopUpsForTwoSeconds)
{
    SetUpDefault();
    choose("volcanoes");
    choose("ice");
    choose("deserts");
    EXPECT_FALSE(OVL::LiveLayer::tagListOpen) << "the third topic closes the list";
    lm::MessageCenter::broadcastMessage("UI_BUTTON_TOGGLED_ON_MESSAGE", scene->tagScroller->listButton());
    deliver();
    EXPECT_FALSE(OVL::LiveLayer::tagListOpen);
    EXPECT_TRUE(scene->hudPopup->visible);
    EXPECT_TRUE(scene->listPopup->visible);
    // The fade in ends at 0.5 s and the hold at 2.5 s, so at 2.4 s the pop-up is still opaque. The
    // next 0.7 s reach 3.1 s, by when both must be gone.
    frames(2.4);
    EXPECT_NEAR(scene->listPopup->alpha, 1.0f, 1e-3f) << "held 2 whole seconds after the 0.5 s fade";
    frames(0.7);
    deliver();
    EXPECT_FALSE(scene->hudPopup->visible);
    EXPECT_FALSE(scene->listPopup->visible);
}

TEST_F(ChannelSceneTest, ACatalogueOfTwoTopicsWorks)
{
    build({{1, "Moon Rise", {"moon"}, 2}, {2, "Sun Dogs", {"sun"}, 1}}, {"moon", "sun"});
    choose("moon");
    choose("sun");
    EXPECT_TRUE(scene->tagScroller->tags().empty());
    EXPECT_EQ(exploreShows(), (std::set<int>{1, 2}));
    // Checks no value: the scene has to keep running with an empty topic list.
    frames(0.5);
}

TEST_F(ChannelSceneTest, LeavingForHomeKeepsTheSceneSmallAndFadedAndOtherScenesHideIt)
{
    SetUpDefault();
    choose("islands");
    select(scene->hud->lineupButton());
    const std::set<int> lineup = lineupShows();
    const int first = scene->lineupView->items().front()->show()->id;
    scene->transitionOut(0);
    // Read with no frame in between, so transitionOut must hand the bubbles back to the Explore
    // view within the call, keeping the lineup's first show selected.
    EXPECT_FALSE(scene->inLineupMode()) << "no video plays: the bubbles float again";
    EXPECT_EQ(exploreShows(), lineup);
    ASSERT_NE(scene->exploreView->selectedItem(), nullptr);
    EXPECT_EQ(scene->exploreView->selectedItem()->show()->id, first);
    EXPECT_FALSE(scene->exploreView->isActive());
    lm::MessageCenter::broadcastMessage(OVL::sceneChangedMessage, nullptr, lm::Dictionary().set("scene", 2));
    deliver();
    frames(0.6);
    EXPECT_TRUE(scene->visible);
    EXPECT_NEAR(scene->alpha, 0.25f, 1e-3f);
    EXPECT_NEAR(scene->scale.x, 0.65f, 1e-3f);
    // Centres the shrunken scene in the 1024-point window: 1024 * (1 - 0.65) / 2 = 179.2.
    EXPECT_NEAR(scene->position.x, 179.2f, 1e-2f);
    lm::MessageCenter::broadcastMessage(OVL::sceneChangedMessage, nullptr, lm::Dictionary().set("scene", 0));
    deliver();
    EXPECT_TRUE(scene->visible);
    // Of the scene numbers sent here, 2 and 0 leave the faded scene visible and 3 hides it.
    lm::MessageCenter::broadcastMessage(OVL::sceneChangedMessage, nullptr, lm::Dictionary().set("scene", 3));
    deliver();
    EXPECT_FALSE(scene->visible);
}

}  // namespace
