/*
 * Advances a bounded particle field in short steps: each one ages and moves the living particles,
 * drops those whose time is up, then spawns what the birth rate owes. All random draws come from
 * one generator seeded by the description, so changing their order changes the field a seed gives.
 */
#include "platform/sprite/emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sprite {

namespace {
constexpr double kStep = 1.0 / 30.0;
}

Emitter::Emitter(EmitterDescription description)
    : description_(std::move(description)), random_(description_.seed)
{
    const double longest = description_.lifetime + description_.lifetimeRange / 2;
    // At 14 births a second and a longest life of 12 + 6 / 2 = 15 seconds this allows 14 * 15 + 1
    // = 211 particles.
    capacity_ = std::min<std::size_t>(kMaximumParticles, static_cast<std::size_t>(std::ceil(description_.birthRate * longest)) + 1);
    if (!description_.texture.empty()) particleTexture_ = Texture::named(description_.texture);
}

double Emitter::spread(double range) { return (random_.uniformDouble() - 0.5) * range; }

void Emitter::spawn()
{
    if (particles_.size() >= capacity_) return;
    Particle p;
    p.position = {spread(description_.positionRange.width), spread(description_.positionRange.height)};
    const double angle = (description_.emissionAngle + spread(description_.emissionAngleRange)) * std::numbers::pi / 180;
    const double speed = description_.speed + spread(description_.speedRange);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = std::max(0.01, description_.lifetime + spread(description_.lifetimeRange));
    p.scale = std::max(0.0, description_.scale + spread(description_.scaleRange));
    particles_.push_back(p);
}

void Emitter::step(double seconds)
{
    for (auto& p : particles_) {
        p.age += seconds;
        p.position = {p.position.x + p.velocity.x * seconds, p.position.y + p.velocity.y * seconds};
        p.scale = std::max(0.0, p.scale + description_.scaleSpeed * seconds);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Fractions of a birth carry over: at 14 a second, steps of 1/30 add about 0.47, so the third
    // reaches 1.4, spawns one and keeps 0.4.
    owed_ += description_.birthRate * seconds;
    while (owed_ >= 1) {
        owed_ -= 1;
        spawn();
    }
}

void Emitter::simulate(double seconds)
{
    // NaN fails the first test too; an infinite time would never run down in the loop below.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    while (seconds > 0) {
        const double s = std::min(seconds, kStep);
        step(s);
        seconds -= s;
    }
}

double Emitter::particleAlpha(const Particle& particle) const
{
    return description_.alphaAt(std::clamp(particle.age / particle.lifetime, 0.0, 1.0));
}

}  // namespace sprite
