/*
 * Tests the forces that move the channel background's bubbles, the triangle strip that batches
 * quads, and the background object that joins bubbles, tilt and touches. The force tests call the
 * step function directly and subtract what the centre pull does alone, so that what remains comes
 * from a neighbour or a finger. The background tests run frames through the scene fixture, with
 * tilt arriving as a message and touches as queued input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lmcode/source/event.h"
#include "lmcode/source/particle.h"
#include "lmcode/source/texture.h"
#include "tablet/channel/background.h"
#include "tablet/channel/background_forces.h"
#include "tablet/channel/blur_batch.h"
#include "tablet/channel/item.h"
#include "tests/tablet/channel/channel_fixture.h"

namespace {

using OVL::LiveLayer::stepBackgroundParticles;

// Particles at the points, at rest. The pull to the centre always acts, so
// the tests compare with what it alone does.
struct Swarm {
    // The step function sorts the pointer list it is given. Ownership therefore sits in a second
    // vector that keeps the order of creation, and operator[] reads that one, so index 0 means the
    // first point passed in even after a step.
    explicit Swarm(const std::vector<lm::Point>& at)
    {
        for (const lm::Point& p : at) {
            owned.push_back(std::make_unique<lm::Particle>());
            owned.back()->position = p;
            particles.push_back(owned.back().get());
        }
    }
    lm::Particle& operator[](std::size_t i) { return *owned[i]; }
    std::vector<std::unique_ptr<lm::Particle>> owned;
    std::vector<lm::Particle*> particles;
};

// What the pull to the centre alone does to a particle at p in one step.
lm::Point pulledAlone(const lm::Point& p)
{
    Swarm alone({p});
    stepBackgroundParticles(alone.particles, nullptr, 1024);
    return alone[0].position;
}

TEST(BackgroundForces, NeighboursWithinThreeHundredInXPushApartAndOthersDoNot)
{
    const struct {
        const char* what;
        lm::Point a, b;
        bool interact;
    } cases[] = {
        {"100 apart", {0, 0, 0}, {100, 0, 0}, true},
        {"301 apart in x, same y: never visited", {0, 0, 0}, {301, 0, 0}, false},
        {"300 in x and 1000 in y: visited, out of the radius", {0, 0, 0}, {300, 1000, 0}, false},
    };
    // The step visits particles in order of x, which lets it stop at a neighbour more than 300
    // away in x. The third case lies within that range but is about 1044 points away, so the
    // distance test has to reject it.
    for (const auto& c : cases) {
        Swarm two({c.a, c.b});
        stepBackgroundParticles(two.particles, nullptr, 1024);
        const lm::Point aloneA = pulledAlone(c.a), aloneB = pulledAlone(c.b);
        // Both particles drift to the centre anyway; a difference from the lone particle's
        // position shows that the neighbour acted.
        const bool movedA = (two[0].position - aloneA).getLength() > 1e-4f;
        const bool movedB = (two[1].position - aloneB).getLength() > 1e-4f;
        EXPECT_EQ(movedA, c.interact) << c.what;
        EXPECT_EQ(movedB, c.interact) << c.what;
        if (c.interact) {
            EXPECT_LT(two[0].position.x, aloneA.x) << c.what << ": the left one is pushed left";
        }
    }
}

TEST(BackgroundForces, SortsTheParticlesByXAndPullsThemToTheCentre)
{
    // Neighbours in x are 400 apart, beyond the reach of the push, so each movement here comes
    // from the pull alone. Sorted by x, the order becomes second, third, first.
    Swarm three({{400, 0, 0}, {-400, 0, 0}, {0, 300, 0}});
    stepBackgroundParticles(three.particles, nullptr, 1024);
    EXPECT_EQ(three.particles[0], &three[1]);
    EXPECT_EQ(three.particles[2], &three[0]);
    EXPECT_LT(three[0].position.x, 400.0f);
    EXPECT_GT(three[1].position.x, -400.0f);
    EXPECT_LT(three[2].position.y, 300.0f);
}

TEST(BackgroundForces, AFingerPushesAtFullStrengthWithinTwoHundredAndSwirlsFallingOffToSixHundred)
{
    const lm::Point finger(0, 0, 0);
    // Gives the finger's share of one step: the result with the finger minus the result without
    // it. The points lie on the x axis through the finger, so a push shows in x and a swirl in y.
    const auto push = [&](const lm::Point& at) {
        Swarm one({at});
        stepBackgroundParticles(one.particles, &finger, 1024);
        return one[0].position - pulledAlone(at);
    };
    const lm::Point near = push({50, 0, 0}), edge = push({190, 0, 0});
    EXPECT_NEAR(near.x, edge.x, 0.2f) << "the push is constant within 200 points";
    EXPECT_GT(near.x, 1.0f) << "away from the finger";
    const lm::Point swirlNear = push({300, 0, 0}), swirlFar = push({550, 0, 0}), beyond = push({650, 0, 0});
    EXPECT_GT(std::fabs(swirlNear.y), std::fabs(swirlFar.y)) << "the swirl falls off";
    EXPECT_GT(std::fabs(swirlFar.y), 0.0f);
    EXPECT_NEAR(beyond.getLength(), 0.0f, 1e-5f) << "nothing beyond 600 points";
}

TEST(BlurBatch, JoinsQuadsIntoOneStripWithDegenerateTriangles)
{
    OVL::LiveLayer::BlurBatch batch;
    const lm::Color tint(1, 1, 1, 0.5f);
    OVL::LiveLayer::addQuad(batch, lm::Rect(10, 20, 30, 40), lm::Rect(0, 0, 1, 1), tint);
    // Four corners and a repeat of the last one. The repeat prepares the jump to a following quad,
    // since a strip triangle with two equal corners has no area and draws nothing.
    ASSERT_EQ(batch.vertices.size(), 5u);
    const auto& v = batch.vertices;
    EXPECT_EQ(lm::Point(v[0].x, v[0].y, 0), lm::Point(10, 20, 0)) << "top left";
    EXPECT_EQ(lm::Point(v[1].x, v[1].y, 0), lm::Point(10, 60, 0)) << "bottom left";
    EXPECT_EQ(lm::Point(v[2].x, v[2].y, 0), lm::Point(40, 20, 0)) << "top right";
    EXPECT_EQ(lm::Point(v[3].x, v[3].y, 0), lm::Point(40, 60, 0)) << "bottom right";
    EXPECT_EQ(lm::Point(v[4].x, v[4].y, 0), lm::Point(40, 60, 0)) << "bottom right again";
    EXPECT_FLOAT_EQ(v[1].v, 1.0f);
    EXPECT_FLOAT_EQ(v[3].alpha, 0.5f);
    OVL::LiveLayer::addQuad(batch, lm::Rect(100, 0, 10, 10), lm::Rect(0, 0, 1, 1), tint);
    // The second quad adds seven vertices: its top left three times, then bottom left, top right
    // and bottom right twice. The triangles between the two quads each have two equal corners, so
    // no sliver joins them.
    ASSERT_EQ(batch.vertices.size(), 12u);
    EXPECT_EQ(lm::Point(batch.vertices[5].x, batch.vertices[5].y, 0), lm::Point(100, 0, 0));
    EXPECT_EQ(lm::Point(batch.vertices[6].x, batch.vertices[6].y, 0), lm::Point(100, 0, 0));
    EXPECT_EQ(lm::Point(batch.vertices[7].x, batch.vertices[7].y, 0), lm::Point(100, 0, 0));
}

class BackgroundTest : public ChannelTest {
protected:
    OVL::Data::Store& shows()
    {
        return catalogueBuilder.build({{1, "Tide Pools at Dawn", {"oceans"}, 3}, {2, "The Glacier Year", {"ice"}, 2}},
                                      {"oceans", "ice"});
    }
    ChannelCatalogue catalogueBuilder;
};

TEST_F(BackgroundTest, DrawsItsBubblesAtTheirDepthWithTheTiltsParallaxAndMovesThemOnlyWhileVisible)
{
    OVL::Data::Store& store = shows();
    auto* background = root->addChild(new OVL::LiveLayer::Background());
    // The test owns the bubbles; the background is given bare pointers.
    std::vector<std::unique_ptr<OVL::LiveLayer::Item>> bubbles;
    for (Show* show : store.allShows()) {
        bubbles.push_back(std::make_unique<OVL::LiveLayer::Item>(show));
        background->addParticle(bubbles.back().get());
        background->addParticle(bubbles.back().get());
    }
    ASSERT_EQ(background->particles().size(), 2u) << "a bubble is listed once";
    OVL::LiveLayer::Item& farthest = *bubbles[0];
    farthest.depth = 0.5f;
    farthest.position = lm::Point(100, 50, 0);
    EXPECT_EQ(background->drawnPosition(farthest), farthest.position) << "no tilt, no parallax";
    lm::MessageCenter::broadcastMessage("OVL_ACCELEROMETER_UPDATE_MESSAGE", nullptr,
                                        lm::Dictionary().set("offset", lm::Point(0.2f, -0.1f, 0)));
    // A message without an offset must leave the last tilt in force, as the values expected below
    // still use 0.2 and -0.1.
    lm::MessageCenter::broadcastMessage("OVL_ACCELEROMETER_UPDATE_MESSAGE", nullptr, lm::Dictionary());
    runUpdate();
    // The update has moved the visible bubble, so it is put back before the parallax is measured.
    farthest.position = lm::Point(100, 50, 0);
    const lm::Point tilted = background->drawnPosition(farthest);
    // At depth 0.5 the tilt adds 45 * 0.2 = 9 points in x, giving 109; at depth 1.25 it takes 9
    // away, giving 91. The y axis has the opposite sign: 50 + 4.5 = 54.5.
    EXPECT_NEAR(tilted.x, 100 + 45 * 0.2f, 1e-3f) << "the farthest bubble moves with the tilt";
    EXPECT_NEAR(tilted.y, 50 - 45 * -0.1f, 1e-3f);
    farthest.depth = 1.25f;
    EXPECT_NEAR(background->drawnPosition(farthest).x, 100 - 45 * 0.2f, 1e-3f) << "the nearest against it";

    background->visible = false;
    const lm::Point before = farthest.position;
    frame();
    EXPECT_EQ(farthest.position, before) << "a hidden background moves nothing";
    background->visible = true;
    frame();
    EXPECT_NE(farthest.position, before);

    background->removeParticle(bubbles[0].get());
    EXPECT_EQ(background->particles().size(), 1u);
    // One bubble is still listed, so the background goes before the vector that owns the bubbles
    // is destroyed.
    root->removeChild(background, true);
}

TEST_F(BackgroundTest, AFingerHeldDownIsKeptInTheBackgroundsSpaceUntilItLifts)
{
    auto* background = root->addChild(new OVL::LiveLayer::Background());
    background->setAlignment(5);
    background->position = lm::Point(512, 384, 0);
    frames(2.1);
    EXPECT_GT(background->alpha, 0.5f) << "fading in towards 0.75";

    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 512, 384);
    frame();
    // Touches are kept relative to the background's position, so a finger at 512, 384 lands on its
    // origin.
    ASSERT_EQ(background->touchPoints().size(), 1u);
    EXPECT_NEAR(background->touchPoints()[0].x, 0.0f, 1e-3f) << "the centre of the screen is the origin";
    queueInput(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 587, 384);
    frame();
    ASSERT_EQ(background->touchPoints().size(), 1u);
    // The move replaces the stored point instead of adding one: (587 - 512) / 0.75 = 100.
    EXPECT_NEAR(background->touchPoints()[0].x, 100.0f, 1e-2f) << "75 points at scale 0.75";
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 587, 384);
    frame();
    EXPECT_TRUE(background->touchPoints().empty());
}

}  // namespace
