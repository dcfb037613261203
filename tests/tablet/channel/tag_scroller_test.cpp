/*
 * Exercises the list of topic tags: its sorting, the sideways pull that takes a tag out, the
 * vertical scrolling, the fading near the bottom and the slide in and out. Pulls are played as
 * messages sent in a tag's name, while scrolling uses queued touches. A tag that leaves is
 * announced by a message, which a listener in the fixture records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/text_box.h"
#include "tablet/channel/tag.h"
#include "tablet/channel/tag_scroller.h"
#include "tests/tablet/channel/channel_fixture.h"

namespace {

using OVL::LiveLayer::Tag;
using OVL::LiveLayer::TagScroller;

// Holds a shown scroller with 23 topics, enough to scroll. The first three mix upper and lower
// case to test the sorting.
class TagScrollerTest : public ChannelTest {
protected:
    void SetUp() override
    {
        ChannelTest::SetUp();
        std::vector<std::string> topics = {"Birds", "arts", "Art"};
        for (int i = 0; i < 20; ++i) topics.push_back("topic " + std::string(1, char('a' + i)));
        scroller = root->addChild(new TagScroller(topics));
        // Shown with neither slide nor delay, so the list is in place when a test starts.
        scroller->show(false, false);
        auto* listener = root->addChild(new lmtest::Probe("listener"));
        listener->onMessage = [this](const std::string& message, const lm::Dictionary& dictionary, lm::Object*) {
            if (message == OVL::LiveLayer::tagScrollerRemovedMessage) removed.push_back(static_cast<Tag*>(dictionary.getPtr("tag")));
        };
        lm::MessageCenter::addSubscriber(OVL::LiveLayer::tagScrollerRemovedMessage, listener);
        frame();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> list;
        for (const Tag* tag : scroller->tags()) list.push_back(tag->name());
        return list;
    }
    // The press fixes the starting x and the drag message gives the new one, so the tag is pulled
    // by toX - fromX.
    void drag(Tag* tag, float fromX, float toX)
    {
        const lm::Dictionary from = lm::Dictionary().set("touchPos", lm::Point(fromX, 100, 0));
        lm::MessageCenter::broadcastMessage(OVL::LiveLayer::tagPressedMessage, tag, from);
        lm::MessageCenter::broadcastMessage(OVL::LiveLayer::tagDraggedMessage, tag,
                                            lm::Dictionary().set("touchPos", lm::Point(toX, 100, 0)));
        deliver();
    }

    TagScroller* scroller = nullptr;
    std::vector<Tag*> removed;
};

// Sorting by character code would put Birds before arts. The label is in capitals while the name
// keeps its spelling.
TEST_F(TagScrollerTest, ListsTopicsInCaseInsensitiveOrderWithoutCountingThem)
{
    const std::vector<std::string> list = names();
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0], "Art");
    EXPECT_EQ(list[1], "arts");
    EXPECT_EQ(list[2], "Birds");
    EXPECT_EQ(OVL::LiveLayer::chosenTopicCount, 0);
    EXPECT_EQ(scroller->tags()[2]->label->getText(), "BIRDS");
}

// A neighbour d places away follows by 1 / (d + 1) of the pull: -40 moves the next three by -20,
// -13.3 and -10, and the fourth not at all.
TEST_F(TagScrollerTest, APulledTagSpreadsItsNeighboursAndNeverGoesRight)
{
    Tag* tag = scroller->tags()[5];
    drag(tag, 900, 860);
    EXPECT_NEAR(tag->position.x, -40.0f, 1e-4f);
    for (int d = 1; d <= 3; ++d) {
        EXPECT_NEAR(scroller->tags()[5 - d]->position.x, -40.0f / float(d + 1), 1e-3f) << d;
        EXPECT_NEAR(scroller->tags()[5 + d]->position.x, -40.0f / float(d + 1), 1e-3f) << d;
    }
    EXPECT_NEAR(scroller->tags()[1]->position.x, 0.0f, 1e-4f) << "four away stays";
    drag(scroller->tags()[0], 900, 990);
    EXPECT_NEAR(scroller->tags()[0]->position.x, 0.0f, 1e-4f) << "a pull to the right is clamped";
    lm::MessageCenter::broadcastMessage(OVL::LiveLayer::tagReleasedMessage, tag, lm::Dictionary());
    deliver();
    for (const Tag* each : scroller->tags()) EXPECT_NEAR(each->position.x, 0.0f, 1e-4f) << "released: back at once";
}

// Both pulls ask for -120. With three topics out the tag stops at -110 and stays in the list; with
// two out the same pull removes it.
TEST_F(TagScrollerTest, ATagLeavesAtMinusOneHundredTenUnlessThreeAreOut)
{
    Tag* tag = scroller->tags()[3];
    const std::size_t before = scroller->tags().size();
    OVL::LiveLayer::chosenTopicCount = 3;
    drag(tag, 900, 780);
    EXPECT_NEAR(tag->position.x, -110.0f, 1e-4f) << "pinned while three are out";
    EXPECT_EQ(scroller->tags().size(), before);
    OVL::LiveLayer::chosenTopicCount = 2;
    drag(tag, 900, 780);
    // Delivers once more, so that a message sent while the drag was handled also reaches the
    // listener.
    deliver();
    EXPECT_EQ(scroller->tags().size(), before - 1);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], tag);
    EXPECT_EQ(tag->getParent(), nullptr);
    EXPECT_GT(tag->position.x, 600.0f) << "its position is a window position";
    // A removed tag no longer has a parent, so the test has to delete it.
    delete tag;
}

// The first 40 points start below the limit of 15 and count in full; the next 40 start past it and
// count half, giving 60.
TEST_F(TagScrollerTest, TheListRubberBandsAboveItsTopAndFlingsWithinItsLimits)
{
    lm::Object* container = scroller->container();
    ASSERT_NEAR(container->position.y, 0.0f, 1e-4f);
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 900, 200);
    queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 900, 240);
    queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 900, 280);
    runUpdate();
    EXPECT_NEAR(container->position.y, 40.0f + 20.0f, 1e-4f) << "past the top at half speed";
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 900, 280);
    frames(0.6);
    EXPECT_NEAR(container->position.y, 15.0f, 1e-3f) << "back to the top limit";

    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 900, 600);
    queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 900, 595);
    queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 900, 200);
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 900, 200);
    frames(0.6);
    // At this limit the end of the list stands 200 points above the bottom of the screen.
    const float lowest = float(OVL::screenHeight) - container->getHeight() - 200;
    EXPECT_NEAR(container->position.y, lowest, 1.0f) << "a long fling stops at the bottom limit";
}

// The fade takes the tag's bottom edge past 568 over 150 points: a height of 40 at y 600 would
// give 1 - 72 / 150 = 0.52. With its top at 560 the tag is still opaque. One point beyond either
// screen edge hides it.
TEST_F(TagScrollerTest, TagsFadeTowardsTheBottomAndVanishOffScreen)
{
    lm::Object* container = scroller->container();
    Tag* tag = scroller->tags()[0];
    const float height = tag->height();
    container->position.y = 600;
    frame();
    EXPECT_NEAR(tag->alpha, 1.0f - (600 + height - 568) / 150.0f, 1e-3f);
    container->position.y = 560;
    frame();
    EXPECT_FLOAT_EQ(tag->alpha, 1.0f);
    container->position.y = 769;
    frame();
    EXPECT_FALSE(tag->visible);
    container->position.y = -height - 1;
    frame();
    EXPECT_FALSE(tag->visible);
}

// The open flag drops as soon as hide is called, but the container turns invisible once the slide
// has ended. It rests at x 1024 when closed and 775 when open.
TEST_F(TagScrollerTest, SlidingInOpensTheListAndSlidingOutClosesIt)
{
    EXPECT_TRUE(OVL::LiveLayer::tagListOpen);
    EXPECT_TRUE(scroller->listButton()->isToggled());
    scroller->hide(true);
    EXPECT_FALSE(OVL::LiveLayer::tagListOpen);
    frames(0.6);
    deliver();
    EXPECT_FALSE(scroller->container()->visible);
    EXPECT_NEAR(scroller->container()->position.x, 1024.0f, 1e-3f);
    scroller->show(true, true);
    frames(0.1);
    EXPECT_NEAR(scroller->container()->position.x, 1024.0f, 1e-3f) << "delayed by 0.15 s";
    frames(0.6);
    EXPECT_NEAR(scroller->container()->position.x, 775.0f, 1e-3f);
}

}  // namespace
