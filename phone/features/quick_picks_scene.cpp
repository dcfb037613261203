/*
 * Runs the scene behind the cards: drifting particles and groups of five picture nodes that fly
 * along curves. The scene picks the offset for its height and hands the flights to its animator,
 * which builds nodes, places them from parameter tables and runs their actions. An initial
 * squadron must be displayed before it can be dismissed, because the animator flies the nodes it
 * remembered. Nodes of the second squadron are not remembered there; the scene finds them again
 * when they are to fade out.
 */
#include "phone/features/quick_picks_scene.h"

#include <array>
#include <cstdio>

#include "phone/features/quick_picks_emitter_host.h"
#include "phone/features/stroked_circle_cropped_image_drawing.h"
#include "platform/foundation/log.h"
#include "services/data/accent_colors.h"

namespace ovl {

namespace {

using sprite::Action;
using sprite::ActionRef;

// Shared by the tables, the ring colours and the dismissal count, so each parameter table needs at
// least this many entries.
constexpr std::size_t kSquadronSize = 5;
// Above the particle hosts, which sit at 1.
constexpr double kSquadronZ = 3;

std::vector<ActionRef> keyFrameActions(const std::vector<OVLSquadronKeyFrame>& frames, bool scale)
{
    std::vector<ActionRef> steps;
    // Frame 0 is the starting value, which the caller sets directly, so n frames give n - 1 steps
    // and a single frame gives none.
    for (std::size_t i = 1; i < frames.size(); ++i) {
        auto step = scale ? Action::scaleTo(frames[i].value, frames[i].duration) : Action::fadeAlphaTo(frames[i].value, frames[i].duration);
        step->setTimingMode(frames[i].timingMode);
        steps.push_back(std::move(step));
    }
    return steps;
}

// Applied to each point of a flight alike, so the curve moves without changing shape.
ui::Point lowered(ui::Point p, float offset) { return {p.x, p.y - offset}; }

}  // namespace

sprite::NodeRef OVLSquadronAnimation::makeNode(ui::ImageRef image, std::size_t index)
{
    // One texture per picture, so a picture flown again is not uploaded again.
    sprite::TextureRef texture;
    if (image) {
        // Keyed by address, which is sound because the entry also holds the image: the address
        // cannot be reused while the entry lives.
        auto& cached = textures_[image.get()];
        if (cached.image != image) cached = {image, sprite::Texture::fromImage(image)};
        texture = cached.texture;
    }
    // Drops pictures that only the cache still holds. The current one survives because image and
    // texture are also held by locals here, so this must come before the texture is moved into the
    // node.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.image.use_count() <= 1 && entry.second.texture.use_count() <= 1; });
    auto node = sprite::Node::sprite(std::move(texture));
    node->setName("SquadronNode" + std::to_string(index));
    node->setZPosition(kSquadronZ);
    return node;
}

ui::ImageRef OVLSquadronAnimation::squadronImageForInitialSquadronNodeAtIndex(std::size_t index)
{
    if (index >= kSquadronSize) return nullptr;
    // Each circle is drawn once for the process.
    static const auto images = [] {
        // One ring for each picture by position: index 0 pairs discover_intro_1 with blue.
        const ui::Color rings[kSquadronSize] = {ovlAccentBlueColor(), ovlAccentGoldColor(), ovlAccentGreenColor(), ovlAccentBlueColor(),
                                                ovlAccentGreenColor()};
        std::array<ui::ImageRef, kSquadronSize> drawn;
        for (std::size_t i = 0; i < kSquadronSize; ++i)
            drawn[i] = OVLStrokedCircleCroppedImageDrawing(ui::Image::named("discover_intro_" + std::to_string(i + 1)), rings[i]).drawnAsImage();
        return drawn;
    }();
    return images[index];
}

void OVLSquadronAnimation::createAndDisplayInitialSquadronWithOffset(float offset)
{
    initialSquadronNodes_.clear();
    const auto& table = OVLSquadronAnimationData::initialSquadronParametersArray();
    for (std::size_t i = 0; i < kSquadronSize; ++i) {
        auto node = makeNode(squadronImageForInitialSquadronNodeAtIndex(i), i);
        node->setPosition(lowered(table[i].startPoint, offset));
        // These are the same values a flight starts from, so a fly-out with the same offset begins
        // without a jump. The key frame lists must not be empty here, as front() has no value to
        // give then.
        node->setAlpha(table[i].alphaKeyFrames.front().value);
        node->setScale(table[i].scaleKeyFrames.front().value);
        if (scene_) scene_->addChild(node);
        initialSquadronNodes_.push_back(std::move(node));
    }
}

void OVLSquadronAnimation::flySquadronNode(const sprite::NodeRef& node, float offset, const OVLSquadronAnimationParameters& p,
                                           OVLSquadronNodeCompletion completion)
{
    node->setPosition(lowered(p.startPoint, offset));
    if (!p.scaleKeyFrames.empty()) node->setScale(p.scaleKeyFrames.front().value);
    if (!p.alphaKeyFrames.empty()) node->setAlpha(p.alphaKeyFrames.front().value);
    auto path = Action::follow({lowered(p.startPoint, offset), lowered(p.controlPoint1, offset), lowered(p.controlPoint2, offset),
                                lowered(p.curveEndPoint, offset)},
                               p.pathDuration);
    path->setTimingMode(p.pathTimingMode);
    // The delay holds back only the movement; scaling and fading start at once beside it.
    auto movement = Action::sequence({Action::wait(p.delay), path, Action::moveTo(lowered(p.finalPoint, offset), p.finalMoveDuration)});
    auto flight = Action::group({movement, Action::sequence(keyFrameActions(p.scaleKeyFrames, true)),
                                 Action::sequence(keyFrameActions(p.alphaKeyFrames, false))});
    // The callback is stored with the node's own action, so a strong reference would form a cycle
    // and keep the node alive. If the node has gone, completion is not called.
    std::weak_ptr<sprite::Node> weak = node;
    node->runAction(flight, "", [weak, completion = std::move(completion)] {
        if (auto flown = weak.lock(); flown && completion) completion(flown);
    });
}

void OVLSquadronAnimation::flyOutInitialSquadronWithOffset(float offset, OVLSquadronNodeCompletion completion)
{
    const auto& table = OVLSquadronAnimationData::initialSquadronParametersArray();
    // A copy, because the callback below empties the member list while other nodes may still be
    // flying.
    auto nodes = initialSquadronNodes_;
    // The first node to finish clears the list, so a later fly-out finds nothing to move. The
    // completion runs once for each node that arrives. The callback uses this object, which must
    // outlive the flights.
    for (std::size_t i = 0; i < nodes.size() && i < kSquadronSize; ++i)
        flySquadronNode(nodes[i], offset, table[i], [this, completion](const sprite::NodeRef& node) {
            initialSquadronNodes_.clear();
            if (completion) completion(node);
        });
}

void OVLSquadronAnimation::createAndFlySquadronWithOffset(float offset, OVLSquadronNodeCompletion completion)
{
    const auto& table = OVLSquadronAnimationData::squadronParametersArray();
    for (std::size_t i = 0; i < kSquadronSize; ++i) {
        // Without an image source the node still flies, with no picture.
        auto node = makeNode(datasource_.imageForItemAtIndex ? datasource_.imageForItemAtIndex(i) : nullptr, i);
        if (scene_) scene_->addChild(node);
        // From here only the scene keeps the node; with no scene it dies at the end of the loop
        // step and its completion is not called.
        flySquadronNode(node, offset, table[i], completion);
    }
}

OVLMyScene::OVLMyScene(ui::Size size) : sprite::Scene(size), animator_(this)
{
    // Puts the origin in the middle of the scene, so positions count from there.
    setAnchorPoint({0.5, 0.5});
    setBackgroundColor(ui::Color::rgba(0.10666667, 0.10666667, 0.10666667, 1));
}

float OVLMyScene::initialSquadronOffset() const
{
    // A height of 480 takes the short-screen offset; 568 and above use the table points as they
    // are.
    return sceneSize().height < 568 ? OVLSquadronAnimationData::shortScreenInitialSquadronOffset() : 0;
}

float OVLMyScene::secondSquadronOffset() const
{
    return sceneSize().height < 568 ? OVLSquadronAnimationData::shortScreenSecondSquadronOffset() : 0;
}

void OVLMyScene::addBackParticleSystem()
{
    // Smaller, blurrier sparks that turn once a minute, twice as fast as the front field, and
    // start 500 seconds into their simulation.
    auto host = OVLEmitterHostNodeFactory::emitterHost(500, 0.2f, 0.1f, 60, true);
    host->setName("backParticleSystemHost");
    host->setZPosition(1);
    char line[64];
    std::snprintf(line, sizeof line, "backParticleSystemHost %p added", static_cast<const void*>(host.get()));
    foundation::log(line);
    addChild(host);
}

void OVLMyScene::addFrontParticleSystem()
{
    // Larger sparks with the description's own texture, at half the back field's turning speed.
    auto host = OVLEmitterHostNodeFactory::emitterHost(200, 0.35f, 0.15f, 120, false);
    host->setName("frontParticleSystemHost");
    host->setZPosition(1);
    char line[64];
    std::snprintf(line, sizeof line, "frontParticleSystemHost %p added", static_cast<const void*>(host.get()));
    foundation::log(line);
    addChild(host);
}

void OVLMyScene::displayInitialSquadron() { animator_.createAndDisplayInitialSquadronWithOffset(initialSquadronOffset()); }

void OVLMyScene::dismissInitialSquadronWithCompletion(OVLSquadronNodeCompletion completion)
{
    // Held by shared pointer because the callback is copied for each node and the copies must
    // count together. The caller's completion therefore runs once, with the last of the five
    // nodes; if no squadron is on display, it does not run.
    auto finished = std::make_shared<std::size_t>(0);
    animator_.flyOutInitialSquadronWithOffset(initialSquadronOffset(), [finished, completion](const sprite::NodeRef& node) {
        if (++*finished == kSquadronSize && completion) completion(node);
    });
}

void OVLMyScene::flySquadronWithCompletion(OVLSquadronNodeCompletion completion)
{
    // Comes before the new nodes are added, or they would be faded out too. Old nodes take 0.25
    // seconds to fade, so both groups may be visible for a moment.
    removeAllSquadronNodes();
    animator_.createAndFlySquadronWithOffset(secondSquadronOffset(), std::move(completion));
}

void OVLMyScene::dismissSquadronWithCompletion(OVLSquadronNodeCompletion completion)
{
    // Unlike the initial dismissal, this calls completion once per node, and not at all when there
    // are none.
    removeAllSquadronNodesWithFadeOutDuration(0.5, std::move(completion));
}

void OVLMyScene::removeAllSquadronNodes() { removeAllSquadronNodesWithFadeOutDuration(0.25, nullptr); }

void OVLMyScene::removeAllSquadronNodesWithFadeOutDuration(double seconds, OVLSquadronNodeCompletion completion)
{
    for (const auto& node : squadronNodes()) {
        // Stops the flight first, since its own key frames would otherwise compete with this fade
        // for the alpha.
        node->removeAllActions();
        std::weak_ptr<sprite::Node> weak = node;
        node->runAction(Action::fadeAlphaTo(0, seconds), "", [weak, completion] {
            auto faded = weak.lock();
            if (!faded) return;
            // Called before removal, so the callback still sees the node in the scene; the local
            // reference keeps it alive until both are done.
            if (completion) completion(faded);
            faded->removeFromParent();
        });
    }
}

}  // namespace ovl
