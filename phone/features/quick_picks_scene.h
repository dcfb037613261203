#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "phone/features/quick_picks_squadron_data.h"
#include "platform/sprite/scene.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"

namespace ovl {

class OVLMyScene;
using OVLSquadronNodeCompletion = std::function<void(const sprite::NodeRef&)>;

// What the animator asks of the screen: the picture of second-squadron
// node i (the circle of card i) and its ring colour.
struct OVLSquadronAnimationDatasource {
    std::function<ui::ImageRef(std::size_t)> imageForItemAtIndex;
    std::function<std::optional<ui::Color>(std::size_t)> ringColorForItemAtIndex;
};

// Creates and flies the squadrons' nodes ("SquadronNode0" to "4", z 3).
class OVLSquadronAnimation {
public:
    explicit OVLSquadronAnimation(OVLMyScene* scene) : scene_(scene) {}

    OVLSquadronAnimationDatasource& datasource() { return datasource_; }
    const std::vector<sprite::NodeRef>& initialSquadronNodes() const { return initialSquadronNodes_; }

    void createAndDisplayInitialSquadronWithOffset(float offset);
    // The intro picture i (0 to 4) in its ringed circle; null outside.
    static ui::ImageRef squadronImageForInitialSquadronNodeAtIndex(std::size_t index);
    // Flies every intro node out; the completion runs once per node.
    void flyOutInitialSquadronWithOffset(float offset, OVLSquadronNodeCompletion completion);
    static void flySquadronNode(const sprite::NodeRef& node, float offset, const OVLSquadronAnimationParameters& parameters,
                                OVLSquadronNodeCompletion completion);
    // Creates and flies the five card pictures; the completion runs once per node.
    void createAndFlySquadronWithOffset(float offset, OVLSquadronNodeCompletion completion);

private:
    sprite::NodeRef makeNode(ui::ImageRef image, std::size_t index);

    struct CachedTexture {
        ui::ImageRef image;
        sprite::TextureRef texture;
    };

    OVLMyScene* scene_;
    OVLSquadronAnimationDatasource datasource_;
    std::map<const ui::Image*, CachedTexture> textures_;
    std::vector<sprite::NodeRef> initialSquadronNodes_;
};

// The Quick Picks scene: a dark background, two turning fields of fireflies
// and the squadrons of circular pictures (Part of the screen's intro and of
// every flight of new cards).
class OVLMyScene : public sprite::Scene {
public:
    explicit OVLMyScene(ui::Size size);
    static std::shared_ptr<OVLMyScene> make(ui::Size size) { return std::make_shared<OVLMyScene>(size); }

    OVLSquadronAnimation& animator() { return animator_; }
    sprite::NodeRef backParticleSystemHost() const { return childNodeWithName("backParticleSystemHost"); }
    sprite::NodeRef frontParticleSystemHost() const { return childNodeWithName("frontParticleSystemHost"); }
    std::vector<sprite::NodeRef> squadronNodes() const { return descendantsWithNamePrefix("SquadronNode"); }

    void addBackParticleSystem();
    void addFrontParticleSystem();
    void displayInitialSquadron();
    // Flies the intro out; the completion runs once, after the fifth node.
    void dismissInitialSquadronWithCompletion(OVLSquadronNodeCompletion completion);
    // Fades out what stands, then flies the five card pictures in; the
    // completion runs once per node as it lands.
    void flySquadronWithCompletion(OVLSquadronNodeCompletion completion);
    void dismissSquadronWithCompletion(OVLSquadronNodeCompletion completion);
    void removeAllSquadronNodes();
    void removeAllSquadronNodesWithFadeOutDuration(double seconds, OVLSquadronNodeCompletion completion);

    float initialSquadronOffset() const;
    float secondSquadronOffset() const;

private:
    OVLSquadronAnimation animator_;
};

}  // namespace ovl
