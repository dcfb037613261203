/*
 * Tests the forces, stepping and sorting of particles. Force calls change only the particle's
 * force; step() then adds the force to the velocity and the new velocity to the position, and
 * reset() clears the force for the next round. The point forces run from a table with the source
 * at the origin, and the pair forces check that both particles are pushed by the same amount in
 * opposite directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lmcode/source/particle.h"

namespace {

enum class Force { Repel, Attract, Orbit };

// One row of the point force table. The meaning of the falloff flag depends on the kind of force,
// so expected values can't be carried over from one kind to another.
struct PointForceCase {
    std::string name;
    Force kind;
    lm::Point at;
    float radius;
    float strength;
    bool falloff;
    lm::Point expected;
};

// The source sits at (0, 0), so the particle's position is also its offset from the source.
void apply(lm::Particle& particle, const PointForceCase& c)
{
    switch (c.kind) {
    case Force::Repel: particle.repel(0, 0, c.radius, c.strength); break;
    case Force::Attract: particle.attract(0, 0, c.radius, c.strength); break;
    case Force::Orbit: particle.orbit(0, 0, c.radius, c.strength); break;
    }
}

TEST(ParticleForces, PointForcesFollowTheirTable)
{
    // With falloff the strength is scaled by 1 - distance / radius: at 10 of 100 that is 0.9 × 2,
    // or 1.8. The radius itself is still in range, but the factor there is 0. Orbit turns the
    // outward direction (x, y) to (-y, x). In the row with three dimensions the distance is 100,
    // from 60 and 80, which is beyond 90.
    const std::vector<PointForceCase> cases = {
        // repel reads the falloff flag inverted: clear means falloff.
        {"repel falls off when the flag is clear", Force::Repel, {10, 0}, 100, 2, false, {1.8f, 0}},
        {"repel is constant when the flag is set", Force::Repel, {10, 0}, 100, 2, true, {2, 0}},
        {"attract is constant when the flag is clear", Force::Attract, {10, 0}, 100, 2, false, {-2, 0}},
        {"attract falls off when the flag is set", Force::Attract, {10, 0}, 100, 2, true, {-1.8f, 0}},
        {"orbit turns the direction", Force::Orbit, {0, 10}, 100, 2, false, {-2, 0}},
        {"orbit from the side", Force::Orbit, {10, 0}, 100, 2, false, {0, 2}},
        {"a source on the particle gives no force", Force::Repel, {0, 0}, 100, 2, false, {0, 0}},
        {"at the radius the force acts, with falloff 0", Force::Attract, {100, 0}, 100, 2, true, {0, 0}},
        {"at the radius without falloff", Force::Attract, {100, 0}, 100, 2, false, {-2, 0}},
        {"beyond the radius nothing", Force::Attract, {100.5f, 0}, 100, 2, false, {0, 0}},
        {"distance is measured in three dimensions", Force::Attract, {0, 60, 80}, 90, 2, false, {0, 0}},
        {"radius 0 acts far away", Force::Attract, {5000, 0}, 0, 2, false, {-2, 0}},
        // Falloff over a radius of 0 or less would divide by zero or grow
        // without bound; such a force keeps its constant strength.
        {"radius 0 with falloff stays finite", Force::Attract, {10, 0}, 0, 2, true, {-2, 0}},
        {"negative radius with falloff stays finite", Force::Orbit, {10, 0}, -20, 2, true, {0, 2}},
        {"repel radius 0 with falloff stays finite", Force::Repel, {10, 0}, 0, 2, false, {2, 0}},
    };
    for (const PointForceCase& c : cases) {
        // A new particle for each row, so that no force is left over from the row before.
        lm::Particle particle;
        particle.position = c.at;
        particle.falloff = c.falloff;
        apply(particle, c);
        EXPECT_TRUE(std::isfinite(particle.force.x) && std::isfinite(particle.force.y)) << c.name;
        EXPECT_NEAR(particle.force.x, c.expected.x, 1e-5) << c.name;
        EXPECT_NEAR(particle.force.y, c.expected.y, 1e-5) << c.name;
        EXPECT_EQ(particle.force.z, 0.0f) << c.name;
    }
}

TEST(ParticleForces, PairForcesAreEqualAndOpposite)
{
    lm::Particle a;
    lm::Particle b;
    a.position = {0, 0};
    b.position = {30, 40};
    a.repelParticle(b, 300, 0.15f);
    // The distance is 50 and the direction from b to a is (-0.6, -0.8); times 0.15 that gives
    // (-0.09, -0.12).
    EXPECT_NEAR(a.force.x, -0.09f, 1e-6);
    EXPECT_NEAR(a.force.y, -0.12f, 1e-6);
    EXPECT_NEAR(b.force.x, 0.09f, 1e-6);
    EXPECT_NEAR(b.force.y, 0.12f, 1e-6);
    EXPECT_NEAR(a.force.getLength(), 0.15f, 1e-6);

    a.reset();
    b.reset();
    b.position = {50, 0};
    a.orbitParticle(b, 300, 0.15f);
    // The sense of turning is opposite to orbit(), where a particle to the right of the source is
    // pushed toward positive y. Here b is on the right and is pushed toward negative y.
    EXPECT_EQ(a.force, lm::Point(0, 0.15f));
    EXPECT_EQ(b.force, lm::Point(0, -0.15f));

    a.reset();
    b.reset();
    // The distance is still 50, now beyond the radius of 40.
    a.repelParticle(b, 40, 0.15f);
    EXPECT_EQ(a.force, lm::Point());
    EXPECT_EQ(b.force, lm::Point()) << "out of range touches neither";

    a.falloff = true;
    // Radius 0 sets no limit, and with falloff on, the force keeps its full strength instead of
    // dividing by zero.
    a.repelParticle(b, 0, 0.15f);
    EXPECT_EQ(a.force, lm::Point(-0.15f, 0));
    EXPECT_EQ(b.force, lm::Point(0.15f, 0));
}

TEST(ParticleStep, IntegratesDampsAndDropsNaN)
{
    lm::Particle particle;
    particle.position = {1, 2, 3};
    particle.velocity = {10, 0, 1};
    particle.applyDamping();
    // Damping adds -0.15 of the velocity, so 10 gives -1.5. The z part stays 0 although z is
    // moving.
    EXPECT_EQ(particle.force, lm::Point(-1.5f, 0, 0));
    particle.force.y = std::numeric_limits<float>::quiet_NaN();
    particle.force.z = 0.5f;
    particle.step();
    EXPECT_EQ(particle.velocity, lm::Point(8.5f, 0, 1.5f)) << "the NaN y is dropped, x and z apply";
    // The position moves by the new velocity, not the old one: 1 + 8.5 and 3 + 1.5.
    EXPECT_EQ(particle.position, lm::Point(9.5f, 2, 4.5f));
    particle.step();
    // The same force acts again, 8.5 - 1.5 and 1.5 + 0.5, so callers that want fresh forces have
    // to call reset() between steps.
    EXPECT_EQ(particle.velocity, lm::Point(7, 0, 2)) << "the force stays until reset";

    particle.parameters[1].count = 4;
    particle.parameters[1].point = {5, 5};
    particle.reset();
    // The force and the parameters are cleared, but the velocity is kept, so motion carries on
    // across a reset. The radius is 35 afterwards, not 0.
    EXPECT_EQ(particle.force, lm::Point());
    EXPECT_EQ(particle.velocity, lm::Point(7, 0, 2));
    EXPECT_EQ(particle.parameters[1].count, 0);
    EXPECT_EQ(particle.parameters[1].point, lm::Point());
    EXPECT_FLOAT_EQ(particle.parameters[1].radius, 35.0f);
}

TEST(ParticleStep, CompareXSortsLeftToRight)
{
    lm::Particle a, b, c;
    a.position.x = 30;
    b.position.x = -5;
    c.position.x = 12;
    std::vector<lm::Particle*> list = {&a, &b, &c};
    // The list holds pointers, so without the comparer the sort would go by address instead of by
    // x.
    std::sort(list.begin(), list.end(), lm::Particle::compareX);
    EXPECT_EQ(list, (std::vector<lm::Particle*>{&b, &c, &a}));
}

}  // namespace
