/*
 * Checks a single bubble: which parts each mode shows, how it is scaled, what its dots and texts
 * say, how its rings follow its topics, and which messages a touch sends. The tests call the
 * bubble directly and read its children, running frames only where rings have to settle or input
 * has to arrive. Topics and modes are linked: the first matching topic lifts a bubble from
 * background mode 0 to floating mode 1, and losing the last one sends it back to 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/channel/item.h"
#include "tablet/channel/item_texts.h"
#include "lmcode/source/resource_store.h"
#include "tablet/core/bundle_path.h"
#include "tablet/core/image_shape.h"
#include "tests/tablet/channel/channel_fixture.h"

namespace {

using OVL::LiveLayer::Item;

class ItemTest : public ChannelTest {
protected:
    void SetUp() override
    {
        ChannelTest::SetUp();
        // Show 1 has 7 clips, 2 full episodes and a title too long for the short form; show 2 has
        // a single clip. Together they cover the limit of five dots and the singular text.
        store = &catalogueBuilder.build(
            {{1, "Secrets of the Deep Coral Reef Gardens", {"oceans", "reefs"}, 7, 2}, {2, "One Lonely Atoll", {"oceans"}, 1}},
            {"oceans", "reefs"});
    }
    Show* show(int id) const { return store->showForId(id); }
    Item* bubble(int id)
    {
        auto* item = root->addChild(new Item(show(id)));
        return item;
    }
    // Compares the texture in use with the one loaded from the numbered file, which relies on
    // getTexture returning the same texture for the same path.
    static bool dotsShow(const Item& item, int n)
    {
        const std::string path = "images/7_Create/dot_center" + std::to_string(n) + ".png";
        return item.dots->texture == lm::getTexture(lm::FilePath(OVL::bundlePath(path)), 0);
    }

    ChannelCatalogue catalogueBuilder;
    OVL::Data::Store* store = nullptr;
};

// The rows run in order on one bubble, so each mode is entered from the one before it and must
// also hide what that one showed. The two scale columns are a range because mode 1 picks its scale
// at random.
TEST_F(ItemTest, EachModeShowsItsOwnParts)
{
    Item* item = bubble(1);
    item->addTopicIfMatching("oceans", lm::Color(0, 0, 1, 1));
    const struct {
        int mode;
        bool dots, play, smallRings, largeRings, ringHolder, imageLoaded, panel;
        float scaleLow, scaleHigh;
    } rows[] = {
        {0, false, false, false, false, false, false, false, 1.0f, 1.0f},
        {1, true, false, true, false, true, false, false, 0.15f, 0.25f},
        {2, false, false, false, true, true, true, true, 0.4f, 0.4f},
        {3, false, true, false, true, true, true, true, 1.0f, 1.0f},
        {4, true, true, false, true, true, true, false, 1.0f, 1.0f},
    };
    for (const auto& row : rows) {
        // Dimmed before each change, so that modes 2 and up have to bring the alpha back to 1
        // themselves.
        item->alpha = 0.3f;
        item->setMode(row.mode, false, false);
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        EXPECT_EQ(item->mode(), row.mode);
        EXPECT_EQ(item->dots->visible, row.dots);
        EXPECT_EQ(item->playImage->visible, row.play);
        EXPECT_EQ(item->smallRings->visible, row.smallRings);
        EXPECT_EQ(item->largeRings->visible, row.largeRings);
        EXPECT_EQ(item->ringHolder->visible, row.ringHolder);
        EXPECT_EQ(item->sizingCircle->visible, row.mode == 0);
        // Loading counts as well as loaded, since the picture need not have arrived by the time
        // setMode returns.
        EXPECT_EQ(item->image->isLoading() || item->image->hasImage(), row.imageLoaded);
        EXPECT_GE(item->scale.x, row.scaleLow - 1e-4f);
        EXPECT_LE(item->scale.x, row.scaleHigh + 1e-4f);
        // The rings are scaled against the bubble: at 0.4 they get 1.6, and at 1 they get 1.
        EXPECT_NEAR(item->smallRings->scale.x, 2 - item->scale.x, 1e-4f) << "small rings keep their size";
        if (row.mode >= 2) {
            EXPECT_FLOAT_EQ(item->alpha, 1.0f);
        }
        if (row.mode == 2) {
            EXPECT_TRUE(item->infoPanel->visible);
            EXPECT_FALSE(item->startWithText->visible);
            // The first six words are exactly 30 bytes, the limit of the short title, so the cut
            // falls right after them. Mode 3 shows the title in full.
            EXPECT_EQ(item->titleText->getText(), "Secrets of the Deep Coral Reef...");
        }
        if (row.mode == 3) {
            EXPECT_TRUE(item->startWithText->visible);
            EXPECT_TRUE(item->videosLine->visible);
            EXPECT_EQ(item->titleText->getText(), "Secrets of the Deep Coral Reef Gardens");
        }
        if (row.mode == 4 || row.mode == 0) {
            EXPECT_FLOAT_EQ(item->infoPanel->alpha, 0.0f);
        }
    }
}

// Eight draws must stay within 0.15 to 0.25 and not all be equal. Going back to mode 0 in between
// makes each one a fresh entry into mode 1.
TEST_F(ItemTest, FloatingPicksANewScaleEachTimeAndStartsFromTheBackgroundsSize)
{
    Item* item = bubble(1);
    std::set<float> scales;
    for (int i = 0; i < 8; ++i) {
        item->setMode(0, false, false);
        item->setMode(1, false, false);
        EXPECT_GE(item->scale.x, 0.15f);
        EXPECT_LE(item->scale.x, 0.25f);
        scales.insert(item->scale.x);
    }
    EXPECT_GT(scales.size(), 1u);
    item->setMode(0, false, false);
    item->setMode(1, true, false);
    // Read before any frame runs, so this is the scale at which the animation starts: the one that
    // gives the dots a fifth of the sizing circle's width.
    EXPECT_NEAR(item->scale.x, item->sizingCircle->getWidth() / item->dots->getWidth() * 0.2f, 1e-4f)
        << "the animated growth starts from the background's size";
}

// The dots stop at five while the text gives the true count. The clips last a minute each, so 7
// clips make 7m 0s and the two episodes add nothing.
TEST_F(ItemTest, DotsCountClipsUpToFiveAndTheVideosLineCountsClipsButTimesEveryVideo)
{
    Item* many = bubble(1);
    Item* one = bubble(2);
    EXPECT_TRUE(dotsShow(*many, 5)) << "7 clips show five dots";
    EXPECT_TRUE(dotsShow(*one, 1));
    EXPECT_EQ(one->videosLine->getText(), "1 VIDEO | 1m 0s running time");
    EXPECT_EQ(many->videosLine->getText(), "7 VIDEOS | 7m 0s running time")
        << "the two full episodes have no duration here, but count in the time";
}

// Ring i settles at 1.02 + 0.1 * i among the large rings and at 1.25 + 0.1 * i among the small
// ones.
TEST_F(ItemTest, RingsFollowTheTopicsAndTheLastOneGoneReturnsTheBubbleToTheBackground)
{
    Item* item = bubble(1);
    EXPECT_FALSE(item->addTopicIfMatching("volcanoes", lm::Color(1, 0, 0, 1)));
    EXPECT_EQ(item->mode(), 0);
    EXPECT_TRUE(item->addTopicIfMatching("Oceans", lm::Color(0, 0, 1, 1))) << "topics match in any case";
    EXPECT_EQ(item->mode(), 1);
    EXPECT_TRUE(item->addTopicIfMatching("reefs", lm::Color(0, 1, 0, 1)));
    ASSERT_EQ(item->numTopics(), 2);
    item->setMode(2, false, false);
    // The rings grow into place; after 1.1 s they have reached their final scale.
    frames(1.1);
    EXPECT_NEAR(item->largeRings->getChild(0)->scale.x, 1.02f, 1e-3f);
    EXPECT_NEAR(item->largeRings->getChild(1)->scale.x, 1.12f, 1e-3f);
    EXPECT_NEAR(item->smallRings->getChild(0)->scale.x, 1.25f, 1e-3f);
    EXPECT_NEAR(item->smallRings->getChild(1)->scale.x, 1.35f, 1e-3f);
    item->removeTopic("Oceans");
    frames(1.1);
    ASSERT_EQ(item->numTopics(), 1);
    // Reefs moved from index 1 to 0 when the ring before it went, so it shrinks from 1.12 to 1.02
    // and its small ring from 1.35 to 1.25.
    EXPECT_EQ(item->largeRings->getChild(0)->name, "reefs");
    EXPECT_NEAR(item->largeRings->getChild(0)->scale.x, 1.02f, 1e-3f);
    EXPECT_NEAR(item->smallRings->getChild(0)->scale.x, 1.25f, 1e-3f);
    EXPECT_EQ(item->mode(), 2);
    item->removeTopic("reefs");
    EXPECT_EQ(item->mode(), 0);
}

// The press is sent whatever the touch turns into; the release is sent only if touchIsTap is set
// when the touch ends. The test sets that global by hand.
TEST_F(ItemTest, ATapSendsPressAndReleaseButADragOnlyThePress)
{
    Item* item = bubble(1);
    item->addTopicIfMatching("oceans", lm::Color(0, 0, 1, 1));
    item->setMode(3, false, false);
    item->position = lm::Point(300, 300, 0);
    std::vector<std::string> heard;
    auto* listener = root->addChild(new lmtest::Probe("listener"));
    listener->onMessage = [&](const std::string& message, const lm::Dictionary&, lm::Object* sender) {
        // The listener hears these messages from any sender, so only those of this bubble are
        // recorded.
        if (sender == item) heard.push_back(message);
    };
    lm::MessageCenter::addSubscriber(OVL::LiveLayer::itemPressedMessage, listener);
    lm::MessageCenter::addSubscriber(OVL::LiveLayer::itemReleasedMessage, listener);
    frame();
    OVL::touchIsTap = true;
    queueInput(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, 300, 300);
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 300, 300);
    deliver();
    EXPECT_EQ(heard, (std::vector<std::string>{OVL::LiveLayer::itemPressedMessage, OVL::LiveLayer::itemReleasedMessage}));
    heard.clear();
    queueInput(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, 300, 300);
    OVL::touchIsTap = false;
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 330, 300);
    deliver();
    EXPECT_EQ(heard, (std::vector<std::string>{OVL::LiveLayer::itemPressedMessage}));
    // Repeats the tap that was heard in mode 3, so only the mode can account for the silence.
    item->setMode(0, false, false);
    heard.clear();
    OVL::touchIsTap = true;
    queueInput(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, 300, 300);
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 300, 300);
    deliver();
    EXPECT_TRUE(heard.empty()) << "a background bubble takes no touch";
}

}  // namespace
