#pragma once

#include "lmcode/source/object.h"
#include "lmcode/source/point.h"

namespace lm {

// A node moved by simple force integration. Nothing in the framework steps
// particles: each frame their owner calls reset(), adds forces (repel,
// attract, orbit, or between two particles), optionally applyDamping(), then
// step(). The forces move the node's own position.
//
// Every force acts within its radius (edge included); a radius of 0 or less
// acts at any distance with constant strength. With falloff the strength
// falls linearly from full at the point to 0 at the radius.
class Particle : public Object {
public:
    // A block of tuning values for the particle's owner; the framework reads none of them.
    struct Parameters {
        int count = 0;
        Point point;
        float radius = 0.0f;
        float strength = 0.0f;
    };

    Particle();

    // Clears the force and the parameter blocks' counts and points; the velocity stays.
    void reset();
    void repel(float x, float y, float radius, float strength);
    void attract(float x, float y, float radius, float strength);
    // At right angles to the direction from the point.
    void orbit(float x, float y, float radius, float strength);
    // Equal and opposite forces pushing the two apart.
    void repelParticle(Particle& other, float radius, float strength);
    // Equal and opposite forces swinging the two about each other.
    void orbitParticle(Particle& other, float radius, float strength);
    void applyDamping();
    // Drops a not-a-number force x or y, then velocity += force and
    // position += velocity. The force stays until the next reset().
    void step();

    // For sorting particles left to right.
    static bool compareX(const Particle* a, const Particle* b);

    Point velocity;
    Point force;
    // Linear falloff with distance instead of constant strength. repel()
    // reads it inverted (see repel).
    bool falloff = false;
    float damping = 0.15f;
    Parameters parameters[3] = {{0, Point(), 90.0f, 0.015f}, {0, Point(), 35.0f, 0.03f}, {0, Point(), 80.0f, 0.015f}};

private:
    // The strength at this particle for a source at `from`, times the unit
    // direction from the source; false when the source is out of range.
    bool strengthTowards(const Point& from, float radius, float strength, bool withFalloff, Point& scaled) const;
};

}  // namespace lm
