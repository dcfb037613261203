/*
 * Builds a rotating node that holds a particle emitter read from a JSON resource. The description
 * is loaded on first use and shared by later calls, while each call makes its own host and
 * emitter, so scale and texture settings stay separate.
 */
#include "phone/features/quick_picks_emitter_host.h"

#include <fstream>
#include <sstream>

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"

namespace ovl {

namespace {

std::optional<sprite::EmitterDescription> firefliesDescription()
{
    // The static runs its loader once per process and keeps a failure too: after a missing or
    // refused file, later calls neither retry nor log again.
    static const auto description = []() -> std::optional<sprite::EmitterDescription> {
        const auto file = foundation::resourceDirectory() / "particles" / "Fireflies.json";
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            foundation::log("OVLEmitterHostNodeFactory: no particle description at " + file.string());
            return std::nullopt;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = sprite::EmitterDescription::fromJSON(text.str(), &error);
        if (!parsed) foundation::log("OVLEmitterHostNodeFactory: Fireflies particle description refused: " + error);
        return parsed;
    }();
    return description;
}

}  // namespace

sprite::NodeRef OVLEmitterHostNodeFactory::emitterHost(float initialTime, float scaleStart, float scaleRange,
                                                       float rotationDuration, bool useBlurrierSpark)
{
    auto host = sprite::Node::make();
    if (auto description = firefliesDescription()) {
        auto emitter = sprite::Emitter::make(*description);
        if (useBlurrierSpark) emitter->setParticleTexture(sprite::Texture::named("QuickPicks_BlurrierSpark"));
        emitter->setParticleScale(scaleStart);
        emitter->setParticleScaleRange(scaleRange);
        host->addChild(emitter);
        // Advanced only after the texture and scales are set, so that the particles made in this
        // time use them.
        emitter->advanceSimulationTime(initialTime);
    }
    // The angle is one full turn in radians; a duration of 60 gives 6 degrees a second.
    host->runAction(sprite::Action::repeatForever(sprite::Action::rotateBy(6.2831855f, rotationDuration)), "rotation");
    return host;
}

}  // namespace ovl
