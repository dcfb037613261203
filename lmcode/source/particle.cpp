#include "lmcode/source/particle.h"

#include <cmath>

namespace lm {

Particle::Particle() : Object() {}

void Particle::reset()
{
    force = Point();
    for (Parameters& block : parameters) {
        block.count = 0;
        block.point = Point();
    }
}

bool Particle::strengthTowards(const Point& from, float radius, float strength, bool withFalloff, Point& scaled) const
{
    Point direction = position - from;
    const float distance = direction.getLength();
    if (radius > 0.0f && distance > radius) {
        return false;
    }
    direction.normalize();
    // Without a positive radius there is nothing to fall off towards: the
    // factor 1 − d / radius would be infinite at radius 0 and grow without
    // bound below it, so such a force keeps its constant strength.
    const float factor = withFalloff && radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    scaled = direction * (factor * strength);
    return true;
}

void Particle::repel(float x, float y, float radius, float strength)
{
    // Inverted on purpose: repel falls off when the flag is clear and keeps
    // constant strength when it is set. The lineup scene's floating show
    // bubbles are tuned to this reading.
    Point s;
    if (strengthTowards(Point(x, y), radius, strength, !falloff, s)) {
        force.x += s.x;
        force.y += s.y;
    }
}

void Particle::attract(float x, float y, float radius, float strength)
{
    Point s;
    if (strengthTowards(Point(x, y), radius, strength, falloff, s)) {
        force.x -= s.x;
        force.y -= s.y;
    }
}

void Particle::orbit(float x, float y, float radius, float strength)
{
    Point s;
    if (strengthTowards(Point(x, y), radius, strength, falloff, s)) {
        force.x -= s.y;
        force.y += s.x;
    }
}

void Particle::repelParticle(Particle& other, float radius, float strength)
{
    Point s;
    if (strengthTowards(other.position, radius, strength, falloff, s)) {
        force.x += s.x;
        force.y += s.y;
        other.force.x -= s.x;
        other.force.y -= s.y;
    }
}

void Particle::orbitParticle(Particle& other, float radius, float strength)
{
    Point s;
    if (strengthTowards(other.position, radius, strength, falloff, s)) {
        force.x += s.y;
        force.y -= s.x;
        other.force.x -= s.y;
        other.force.y += s.x;
    }
}

void Particle::applyDamping()
{
    force.x -= velocity.x * damping;
    force.y -= velocity.y * damping;
}

void Particle::step()
{
    if (std::isnan(force.x)) {
        force.x = 0.0f;
    }
    if (std::isnan(force.y)) {
        force.y = 0.0f;
    }
    velocity += force;
    position += velocity;
}

bool Particle::compareX(const Particle* a, const Particle* b)
{
    return a->position.x < b->position.x;
}

}  // namespace lm
