/*
 * Checks how queued input becomes deliveries to registered objects. The usual test places squares,
 * registers them for event types and runs a frame so that they are drawn; it then queues raw input
 * and runs another frame, which matches the input against the draw order already in place.
 * Deliveries land in log as strings, so one comparison covers receiver, type and order. The
 * numbers in those strings are the values of the lm event constants.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/lmcode/source/scene_fixture.h"

namespace {

using lmtest::Probe;

class EventCenterTest : public lmtest::SceneTest {
protected:
    // A 100 × 100 square at (x, y) that logs "<name>:<type>" per delivery.
    Probe* square(const std::string& who, float x, float y, lm::Object* parent = nullptr) {
        auto* probe = new Probe(who, lm::Rect(0, 0, 100, 100));
        probe->position = lm::Point(x, y);
        (parent != nullptr ? parent : root.get())->addChild(probe);
        // The name is captured by value because the handler outlives this call. A test that needs
        // more than the log replaces onEvent.
        probe->onEvent = [this, who](lm::Event& event) { log.push_back(who + ":" + std::to_string(event.type)); };
        return probe;
    }
    // Grows across touches and frames until a test clears it.
    std::vector<std::string> log;
};

// The squares overlap from 50 to 100, so 75, 75 lies in both and only the one drawn last hears of
// it. The covered square gets no outside event either; that needs a point off its own area, as
// 125, 125 is for below.
TEST_F(EventCenterTest, TheObjectDrawnLastIsHitAndTheOtherGetsOutsideEvents) {
    Probe* below = square("below", 0, 0);
    Probe* above = square("above", 50, 50);
    for (Probe* button : {above, below}) {
        button->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT);
        button->addEvent(lm::LM_TOUCH_BEGAN_OUTSIDE_EVENT);
    }
    frame();
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 75, 75);
    frame();
    EXPECT_EQ(log, std::vector<std::string>{"above:12"});

    log.clear();
    root->moveChildToFront(below);
    // The new child order counts for hits only once a frame has drawn it.
    frame();
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 75, 75);
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 125, 125);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"below:12", "above:12", "below:13"}));
}

// The log follows the order of the inputs, and within one input goes everywhere, inside, outside.
// The registrations are made in a different order on purpose, to show that theirs does not decide.
TEST_F(EventCenterTest, ABeganAndEndedTouchInOneFrameDeliversInOrder) {
    Probe* button = square("button", 0, 0);
    Probe* away = square("away", 500, 500);
    button->addEvent(lm::LM_TOUCH_ENDED_INSIDE_EVENT);
    button->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT);
    button->addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    button->addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT);
    away->addEvent(lm::LM_TOUCH_ENDED_OUTSIDE_EVENT);
    away->addEvent(lm::LM_TOUCH_BEGAN_OUTSIDE_EVENT);
    frame();
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 10, 10);
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 10, 10);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"button:11", "button:12", "away:13", "button:15", "button:16",
                                             "away:17"}));
}

// A delivery takes its message and dictionary from the registration and its touch ID from the
// input, while the tap count of 2 does not come through on a began event. The local position is
// the global one less the square's origin: 230 - 200 = 30 and 140 - 100 = 40.
TEST_F(EventCenterTest, DeliveriesCarryTheRegistrationAndTheLocalPosition) {
    Probe* button = square("button", 200, 100);
    lm::Dictionary payload;
    payload.set("id", 4);
    button->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, nullptr, "TAP_MESSAGE", payload);
    std::vector<lm::Event> seen;
    button->onEvent = [&](lm::Event& event) {
        // The copy is taken before the handler writes, so seen[0] has no count. That seen[1] holds
        // 1 shows that the write went into the registration's own dictionary and lasts until the
        // next delivery.
        seen.push_back(event);
        event.dictionary.set("count", static_cast<int>(seen.size()));
    };
    frame();
    lm::Event input;
    input.type = lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT;
    input.globalPosition = lm::Point(230, 140);
    input.touchID = 3;
    input.tapCount = 2;
    queue.push_back(input);
    queue.push_back(input);
    frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].source, button);
    EXPECT_EQ(seen[0].type, lm::LM_TOUCH_BEGAN_INSIDE_EVENT);
    EXPECT_EQ(seen[0].message, "TAP_MESSAGE");
    EXPECT_EQ(seen[0].dictionary.getInt("id"), 4);
    EXPECT_EQ(seen[0].touchID, 3);
    EXPECT_EQ(seen[0].tapCount, 0);
    EXPECT_NEAR(seen[0].localPosition.x, 30, 1e-3f);
    EXPECT_NEAR(seen[0].localPosition.y, 40, 1e-3f);
    EXPECT_FALSE(seen[0].dictionary.has("count"));
    EXPECT_EQ(seen[1].dictionary.getInt("count"), 1);
}

// What counts is the product of the alphas: 0.1 × 0.05 = 0.005 is too faint although each factor
// passes alone, while 1.0 × 0.02 is enough. An object below the cut misses even the everywhere
// event.
TEST_F(EventCenterTest, OnlyObjectsVisibleThroughTheirParentsAlphaTakePart) {
    struct Case {
        float parentAlpha;
        float alpha;
        bool reached;
    };
    const Case cases[] = {{1.0f, 0.005f, false}, {1.0f, 0.02f, true}, {0.0f, 1.0f, false}, {0.1f, 0.05f, false},
                          {0.5f, 0.5f, true}};
    for (const Case& c : cases) {
        // Packs both alphas into one label: 0.1 and 0.05 show as 100.05.
        SCOPED_TRACE(c.parentAlpha * 1000 + c.alpha);
        log.clear();
        auto* panel = root->addChild(new lm::Object("panel"));
        panel->alpha = c.parentAlpha;
        Probe* button = square("button", 0, 0, panel);
        button->alpha = c.alpha;
        button->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT);
        button->addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
        frame();
        queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 10, 10);
        frame();
        EXPECT_EQ(log.size(), c.reached ? 2u : 0u);
        // Takes the button away with its panel, so that it cannot answer in the next case.
        root->removeChild(panel, true);
    }
}

TEST_F(EventCenterTest, HiddenOrUndrawnObjectsGetNothing) {
    Probe* button = square("button", 0, 0);
    button->addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    // Queued before any frame has drawn the button, so it has no place in the draw order yet.
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 10, 10);
    frame();
    EXPECT_TRUE(log.empty());
    button->visible = false;
    // This frame drops the hidden button from the draw order, which then reads -1.
    frame();
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 10, 10);
    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button->getDrawOrder(), -1);
}

// Two touches wait when the first delivery deletes second, adds created and removes first. The
// deliveries still due to second and first are dropped, and created misses the second touch
// because it has not been drawn. It answers in the next frame.
TEST_F(EventCenterTest, HandlersMayDestroyObjectsAndRegisterNewOnes) {
    Probe* first = square("first", 0, 0);
    Probe* second = square("second", 0, 0);
    Probe* created = nullptr;
    first->addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    second->addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    second->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT);
    first->onEvent = [&, first, second](lm::Event&) {
        log.push_back("first");
        delete second;
        created = square("created", 0, 0);
        created->addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
        // Comes last because this closure and its captured pointers are stored in first's own
        // onEvent.
        root->removeChild(first, true);
    };
    frame();
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 10, 10);
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 10, 10);
    frame();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(lm::EventCenter::get().getNumRegistrations(lm::LM_TOUCH_BEGAN_INSIDE_EVENT), 0);
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 10, 10);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "created:11"}));
}

// The odd event is queued ahead of a normal touch, to show that dropping it does not stop the rest
// of the queue.
TEST_F(EventCenterTest, AnUnknownTypeIsReportedAndDropped) {
    Probe* button = square("button", 0, 0);
    button->addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    frame();
    lm::Event odd;
    odd.type = 25;
    queue.push_back(odd);
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 10, 10);
    testing::internal::CaptureStdout();
    frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unknown event type! (25)\n");
    EXPECT_EQ(log, std::vector<std::string>{"button:11"});
}

// The steps share state, so their order matters. Enter and leave come only when a move crosses the
// edge, and over comes with each move inside. Drag-inside follows the press instead of the
// pointer: after a press at 50, 50 it is delivered even at 500, 500, and after the release not
// even at 50, 50.
TEST_F(EventCenterTest, MouseEnterLeaveOverAndDrag) {
    Probe* area = square("area", 0, 0);
    for (int type : {lm::LM_MOUSE_ENTER_EVENT, lm::LM_MOUSE_LEAVE_EVENT, lm::LM_MOUSE_OVER_EVENT,
                     lm::LM_MOUSE_DOWN_INSIDE_EVENT, lm::LM_MOUSE_DRAG_INSIDE_EVENT}) {
        area->addEvent(type);
    }
    frame();
    const struct {
        int type;
        float x, y;
        std::vector<std::string> expected;
    } steps[] = {
        {lm::LM_MOUSE_MOVE_EVERYWHERE_EVENT, 200, 200, {}},
        {lm::LM_MOUSE_MOVE_EVERYWHERE_EVENT, 50, 50, {"area:8", "area:6"}},
        {lm::LM_MOUSE_MOVE_EVERYWHERE_EVENT, 60, 60, {"area:8"}},
        {lm::LM_MOUSE_MOVE_EVERYWHERE_EVENT, 300, 300, {"area:7"}},
        {lm::LM_MOUSE_DRAG_EVERYWHERE_EVENT, 300, 300, {}},
        {lm::LM_MOUSE_DOWN_EVERYWHERE_EVENT, 50, 50, {"area:1"}},
        {lm::LM_MOUSE_DRAG_EVERYWHERE_EVENT, 500, 500, {"area:5"}},
        {lm::LM_MOUSE_UP_EVERYWHERE_EVENT, 500, 500, {}},
        {lm::LM_MOUSE_DRAG_EVERYWHERE_EVENT, 50, 50, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.type) + " at " + std::to_string(step.x));
        log.clear();
        queueInput(step.type, step.x, step.y);
        frame();
        EXPECT_EQ(log, step.expected);
    }
}

// With a sink given, the sink's handler runs in place of the button's, and source still names the
// button. Destroying the sink also ends the registration, though the button lives on.
TEST_F(EventCenterTest, AnotherSinkReceivesTheSourcesEvents) {
    Probe* button = square("button", 0, 0);
    auto* controller = new Probe("controller");
    root->addChild(controller);
    lm::Object* seenSource = nullptr;
    controller->onEvent = [&](lm::Event& event) { seenSource = event.source; };
    button->addEvent(lm::LM_TOUCH_ENDED_INSIDE_EVENT, controller, "RELEASED");
    frame();
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 50, 50);
    frame();
    EXPECT_EQ(seenSource, button);
    EXPECT_TRUE(log.empty());
    root->removeChild(controller, true);
    EXPECT_EQ(lm::EventCenter::get().getNumRegistrations(lm::LM_TOUCH_ENDED_INSIDE_EVENT), 0);
}

}  // namespace
