/*
 * Runs a scene's transitions in and out on a virtual clock and compares zoom, offset, alpha, flags
 * and messages with worked-out values. The parameterized test takes one row of a table, puts the
 * scene in its starting state, starts the transition, samples it after 0.25 s and 0.5 s, then
 * waits another second for stray messages. The other tests start one transition on top of another,
 * or set a title. A scene subclass records what reaches its message handler, which is how the
 * finished messages are observed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lmcode/source/dictionary.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/data/globals.h"
#include "tablet/core/scene.h"
#include "tests/tablet/core/tablet_scene_fixture.h"

namespace {

// A scene that notes every message its base handles.
class NotingScene : public OVL::Scene {
public:
    struct Note {
        std::string message;
        int direction;
    };
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override
    {
        // A message without a direction is noted as -1, since 0 is a real direction and would be
        // mistaken for one.
        notes.push_back({message, dictionary.has("direction") ? dictionary.getInt("direction") : -1});
        // The base still gets the message, so noting it does not change how the scene under test
        // behaves.
        OVL::Scene::messageHandler(message, dictionary, sender);
    }
    std::vector<Note> notes;
};

// In the table the offset follows from the scale: x = (1 - scale) * 512 and y = (1 - scale) * 384.
// InForward runs from 1.35 to 1, so at 0.25 s the scale is 1.35 - 0.75 * 0.35 = 1.0875, x is
// -0.0875 * 512 = -44.8 and y is -33.6.
struct Moment {
    float scale;
    float x;
    float y;
    float alpha;
};

struct TransitionCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    bool in;
    int direction;
    Moment quarter;   // 0.25 s after the start
    Moment half;      // 0.5 s after the start
    bool finishedByQuarter;  // the finished message has arrived at 0.25 s
    bool finishedByHalf;
    bool visibleAtHalf;
    // Checked straight after the call as well as at 0.5 s, because the flag changes when a
    // transition starts and not when it finishes. Direction 2 leaves it alone: InAtOnce stays
    // inactive, OutAtOnce stays active.
    bool activeAfter;
};

// Quadratic ease-out: three quarters of the way at half the time.
const TransitionCase kTransitions[] = {
    {"InForward", true, 0, {1.0875f, -44.8f, -33.6f, 0.75f}, {1, 0, 0, 1}, false, true, true, true},
    {"InBack", true, 1, {0.9125f, 44.8f, 33.6f, 0.75f}, {1, 0, 0, 1}, false, true, true, true},
    {"InAtOnce", true, 2, {1, 0, 0, 1}, {1, 0, 0, 1}, false, false, true, false},
    {"InOtherDirectionFadesOnly", true, 7, {1, 0, 0, 0.75f}, {1, 0, 0, 1}, false, true, true, true},
    // Hidden at 0.25 s, a scene going out is no longer stepped: its zoom rests there.
    {"OutForward", false, 0, {0.7375f, 134.4f, 100.8f, 0}, {0.7375f, 134.4f, 100.8f, 0}, true, true, false, false},
    {"OutBack", false, 1, {1.2625f, -134.4f, -100.8f, 0}, {1.2625f, -134.4f, -100.8f, 0}, true, true, false, false},
    {"OutAtOnce", false, 2, {1, 0, 0, 0}, {1, 0, 0, 0}, false, false, false, true},
    {"OutOtherDirectionFadesOnly", false, 5, {1, 0, 0, 0}, {1, 0, 0, 0}, true, true, false, false},
};

class SceneTransition : public TabletSceneTest, public ::testing::WithParamInterface<TransitionCase> {};

void expectMoment(const OVL::Scene& scene, const Moment& expected, const char* when)
{
    SCOPED_TRACE(when);
    EXPECT_NEAR(scene.scale.x, expected.scale, 1e-4);
    EXPECT_NEAR(scene.scale.y, expected.scale, 1e-4);
    EXPECT_FLOAT_EQ(scene.scale.z, 1.0f);
    // Offsets reach 134.4, so they get a wider tolerance than scale and alpha.
    EXPECT_NEAR(scene.position.x, expected.x, 1e-2);
    EXPECT_NEAR(scene.position.y, expected.y, 1e-2);
    EXPECT_NEAR(scene.alpha, expected.alpha, 1e-4);
}

TEST_P(SceneTransition, ScalePositionAlphaAndMessages)
{
    const TransitionCase& c = GetParam();
    auto* scene = root->addChild(new NotingScene());
    // A scene the main view has been showing: in place; an active one when it is to go out.
    scene->active = !c.in;
    // Visibility and alpha start opposite to where the transition leads, so one that did nothing
    // would fail.
    scene->visible = !c.in;
    scene->alpha = c.in ? 0.0f : 1.0f;
    const std::string finished =
        c.in ? OVL::sceneTransitionInFinishedMessage : OVL::sceneTransitionOutFinishedMessage;

    if (c.in) {
        scene->transitionIn(c.direction);
    } else {
        scene->transitionOut(c.direction);
    }
    EXPECT_EQ(scene->active, c.activeAfter);

    after(0.25);
    expectMoment(*scene, c.quarter, "at 0.25 s");
    EXPECT_EQ(scene->notes.size(), c.finishedByQuarter ? 1u : 0u);

    after(0.25);
    expectMoment(*scene, c.half, "at 0.5 s");
    // Fatal on a mismatch, because notes[0] is read next.
    ASSERT_EQ(scene->notes.size(), c.finishedByHalf ? 1u : 0u);
    if (c.finishedByHalf) {
        EXPECT_EQ(scene->notes[0].message, finished);
        EXPECT_EQ(scene->notes[0].direction, c.direction);
    }
    EXPECT_EQ(scene->visible, c.visibleAtHalf);
    EXPECT_EQ(scene->active, c.activeAfter);

    after(1.0);
    EXPECT_EQ(scene->notes.size(), c.finishedByHalf ? 1u : 0u) << "one message per transition";
}

INSTANTIATE_TEST_SUITE_P(Directions, SceneTransition, ::testing::ValuesIn(kTransitions),
                         [](const auto& test) { return std::string(test.param.name); });

class SceneInterruption : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        scene = root->addChild(new NotingScene());
        // Direction 2 puts the scene in place at once, sends no message and leaves the active flag
        // alone. The flag is therefore set by hand, and the notes are still empty when a test
        // begins.
        scene->transitionIn(2);
        scene->active = true;
    }
    NotingScene* scene = nullptr;
};

TEST_F(SceneInterruption, AComingInStopsTheGoingOut)
{
    scene->transitionOut(0);
    scene->transitionIn(1);
    after(0.25);
    // 0.65 + 0.75 * 0.35 = 0.9125, the same as an undisturbed InBack.
    EXPECT_NEAR(scene->scale.x, 0.9125f, 1e-4) << "grows from 0.65";
    EXPECT_TRUE(scene->visible);
    after(0.25);
    EXPECT_NEAR(scene->scale.x, 1.0f, 1e-4);
    EXPECT_TRUE(scene->visible) << "the stopped transition out never hides it";
    ASSERT_EQ(scene->notes.size(), 1u);
    EXPECT_EQ(scene->notes[0].message, OVL::sceneTransitionInFinishedMessage);
    EXPECT_EQ(scene->notes[0].direction, 1);
}

TEST_F(SceneInterruption, AnImmediateComingInPutsTheSceneBackInPlace)
{
    scene->transitionOut(0);
    after(0.125);
    // At 0.125 s the ease-out stands at 1 - 0.75 * 0.75 = 0.4375, which gives a scale of about
    // 0.847 and an x of about 78. The check makes sure there is an offset to undo.
    ASSERT_GT(scene->position.x, 10.0f);
    scene->transitionIn(2);
    EXPECT_TRUE(scene->visible);
    EXPECT_FLOAT_EQ(scene->alpha, 1.0f);
    EXPECT_FLOAT_EQ(scene->scale.x, 1.0f);
    EXPECT_FLOAT_EQ(scene->position.x, 0.0f) << "an interrupted transition leaves no offset";
    EXPECT_FLOAT_EQ(scene->position.y, 0.0f);
    // Long enough for the interrupted transition to have ended; had it gone on, it would have
    // hidden the scene and sent its message.
    after(1.0);
    EXPECT_TRUE(scene->visible);
    EXPECT_FLOAT_EQ(scene->position.x, 0.0f);
    EXPECT_TRUE(scene->notes.empty());
    EXPECT_FALSE(scene->active) << "the immediate direction leaves the flag as the transition out left it";
}

TEST_F(SceneInterruption, TheTitleIsShownInCapitals)
{
    scene->setTitle("Find a Show");
    EXPECT_EQ(scene->sceneTitle(), "FIND A SHOW");
    EXPECT_GT(scene->titleText->getWidth(), 100.0f) << "laid out in the title face";
    EXPECT_EQ(scene->getChild(0), static_cast<lm::Object*>(scene->topGradient));
    EXPECT_EQ(scene->getChild(1), static_cast<lm::Object*>(scene->titleText));
}

}  // namespace
