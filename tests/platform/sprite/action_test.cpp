/*
 * Runs sprite actions on nodes of a scene whose clock is virtual, and compares positions, angles,
 * opacity and completion counts at chosen moments. The fixture's frames() advances the clock and
 * then updates the scene, once per frame, so an action moves no further than the test lets it.
 * Nodes come from child(), which also puts them into the scene. Expected values follow from the
 * share of the duration that has passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/sprite/scene.h"

namespace {

using sprite::Action;

// A scene on virtual time, moved in frames of 1/60 s.
class SpriteActionTest : public ::testing::Test {
protected:
    // Rounds to whole frames, since truncating a product that lands just under a whole number
    // would lose one: 0.25 s is 15 frames, 0.05 s is 3.
    void frames(double seconds)
    {
        const int count = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < count; ++i) {
            time.advance(1.0 / 60);
            scene->update();
        }
    }
    sprite::NodeRef child()
    {
        auto node = sprite::Node::make();
        scene->addChild(node);
        return node;
    }

    // Declared before the scene, so the scene is built, first updated and later destroyed while
    // virtual time is in force.
    foundation::ScopedVirtualTime time;
    std::shared_ptr<sprite::Scene> scene = [] {
        auto s = sprite::Scene::make({320, 568});
        s->update();
        return s;
    }();
};

TEST_F(SpriteActionTest, SequenceEndsAtTheSumOfItsStepsAndCallsItsCompletionOnce)
{
    auto node = child();
    int done = 0;
    // The wait fills the first 0.5 s and the move the second. At 0.75 s the move is half done, x =
    // 50; at 0.95 s the completion is still due; at 1 s it runs, and another second must not run
    // it again.
    node->runAction(Action::sequence({Action::wait(0.5), Action::moveTo({100, 0}, 0.5)}), "", [&] { ++done; });
    frames(0.5);
    EXPECT_DOUBLE_EQ(node->position().x, 0);
    frames(0.25);
    EXPECT_NEAR(node->position().x, 50, 1e-6);
    frames(0.2);
    EXPECT_EQ(done, 0);
    frames(0.05);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(node->position().x, 100);
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(node->hasActions());
}

TEST_F(SpriteActionTest, GroupEndsWithItsLongestMemberAndRepeatsCount)
{
    auto node = child();
    int done = 0;
    // The fade is over after 0.25 s and holds 0, while the scale goes from 1 to 3 in 1 s and
    // stands at 2 halfway. The completion waits for the scale.
    node->runAction(Action::group({Action::fadeAlphaTo(0, 0.25), Action::scaleTo(3, 1)}), "", [&] { ++done; });
    frames(0.5);
    EXPECT_DOUBLE_EQ(node->alpha(), 0);
    EXPECT_NEAR(node->xScale(), 2, 1e-6);
    EXPECT_EQ(done, 0);
    frames(0.5);
    EXPECT_EQ(done, 1);

    auto turning = child();
    int turns = 0;
    // A cycle takes 0.5 s, so three are over at 1.5 s. The remaining 0.5 s of the run shows that
    // no fourth one starts: 3 turns counted, 3 × 1 radian turned.
    turning->runAction(Action::repeat(Action::sequence({Action::rotateBy(1, 0.5), Action::run([&] { ++turns; })}), 3));
    frames(2);
    EXPECT_EQ(turns, 3);
    EXPECT_NEAR(turning->zRotation(), 3, 1e-9);
}

TEST_F(SpriteActionTest, AKeyedRunReplacesTheOldOneWithoutItsCompletion)
{
    auto node = child();
    int first = 0, second = 0;
    node->runAction(Action::moveBy(100, 0, 1), "move", [&] { ++first; });
    frames(0.5);
    // The same key stops the first move at x = 50, halfway to 100. What it had done stays, and the
    // second move adds its 10 to y from there.
    node->runAction(Action::moveBy(0, 10, 0.5), "move", [&] { ++second; });
    frames(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(node->position().x, 50, 1e-6);
    EXPECT_NEAR(node->position().y, 10, 1e-6);

    // One turn in 60 s, so 30 s give half a turn, pi. It has no end of its own and must be removed
    // by its key.
    node->runAction(Action::repeatForever(Action::rotateBy(2 * std::numbers::pi, 60)), "rotation");
    frames(30);
    EXPECT_NEAR(node->zRotation(), std::numbers::pi, 1e-6);
    EXPECT_TRUE(node->hasActionForKey("rotation"));
    node->removeActionForKey("rotation");
    EXPECT_FALSE(node->hasActions());
}

TEST_F(SpriteActionTest, PathsTimingAndRemoval)
{
    auto node = child();
    sprite::CubicPath path{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    auto follow = Action::follow(path, 1);
    follow->setTimingMode(sprite::TimingMode::EaseIn);
    node->runAction(follow);
    frames(0.5);
    // Ease in: half the time is a quarter of the way.
    EXPECT_NEAR(node->position().x, path.at(0.25).x, 1e-6);
    EXPECT_NEAR(node->position().y, path.at(0.25).y, 1e-6);
    frames(0.5);
    EXPECT_NEAR(node->position().x, 100, 1e-9);

    node->runAction(Action::sequence({Action::wait(0.1), Action::removeFromParent()}));
    frames(0.2);
    // The test's own reference keeps the node usable after the scene has let go of it.
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(SpriteActionTest, APausedSceneHoldsAndGoesOnWhereItStopped)
{
    auto node = child();
    node->runAction(Action::moveTo({60, 0}, 1));
    frames(0.5);
    // The 3 s of paused frames count neither for the action nor for the scene's time: 0.5 s before
    // and 0.25 s after make 0.75 s, and 60 × 0.75 = 45.
    scene->setScenePaused(true);
    frames(3);
    EXPECT_NEAR(node->position().x, 30, 1e-6);
    scene->setScenePaused(false);
    frames(0.25);
    EXPECT_NEAR(node->position().x, 45, 1e-6);
    EXPECT_NEAR(scene->sceneTime(), 0.75, 1e-9);
}

TEST_F(SpriteActionTest, NamesFindDescendants)
{
    auto a = child();
    a->setName("SquadronNode0");
    auto inner = sprite::Node::make();
    inner->setName("SquadronNode1");
    a->addChild(inner);
    child()->setName("frontParticleSystemHost");
    // The prefix search goes down the tree and finds the nested node too, while childNodeWithName
    // looks among direct children and so misses "SquadronNode1".
    EXPECT_EQ(scene->descendantsWithNamePrefix("SquadronNode").size(), 2u);
    EXPECT_EQ(scene->childNodeWithName("frontParticleSystemHost")->name(), "frontParticleSystemHost");
    EXPECT_EQ(scene->childNodeWithName("SquadronNode1"), nullptr);
}

}  // namespace
