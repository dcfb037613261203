#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/random.h"
#include "platform/sprite/emitter_description.h"
#include "platform/sprite/node.h"

namespace sprite {

// A node that emits particles as its description says. Particles live in
// the emitter's own space, so turning the emitter (or its parent) turns the
// whole field. The field is bounded: at most the particles that the birth
// rate makes over the longest lifetime, and never more than kMaximumParticles.
class Emitter : public Node {
public:
    static constexpr std::size_t kMaximumParticles = 4000;
    struct Particle {
        ui::Point position;
        ui::Point velocity;
        double age = 0;
        double lifetime = 1;
        double scale = 1;
    };

    explicit Emitter(EmitterDescription description);
    static std::shared_ptr<Emitter> make(EmitterDescription description)
    {
        return std::make_shared<Emitter>(std::move(description));
    }

    const EmitterDescription& description() const { return description_; }
    void setParticleScale(double scale) { description_.scale = scale; }
    void setParticleScaleRange(double range) { description_.scaleRange = range; }
    const TextureRef& particleTexture() const { return particleTexture_; }
    void setParticleTexture(TextureRef texture) { particleTexture_ = std::move(texture); }

    // Runs the simulation ahead (a field that starts full).
    void advanceSimulationTime(double seconds) { simulate(seconds); }
    const std::vector<Particle>& particles() const { return particles_; }
    double particleAlpha(const Particle& particle) const;

protected:
    void simulate(double seconds) override;

private:
    void step(double seconds);
    void spawn();
    double spread(double range);

    EmitterDescription description_;
    TextureRef particleTexture_;
    foundation::RandomSource random_;
    std::vector<Particle> particles_;
    std::size_t capacity_ = 0;
    double owed_ = 0;
};

}  // namespace sprite
