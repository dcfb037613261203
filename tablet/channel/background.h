#pragma once

#include <string>
#include <vector>

#include "lmcode/source/object.h"
#include "lmcode/source/point.h"

namespace lm {
class Texture;
}

namespace OVL::LiveLayer {

class Item;

// Create Your Channel's backdrop: every bubble that matches no chosen topic
// drifts here as a blurred circle under the pull to the centre, its
// neighbours' push and swirl and the finger's swirl and push, each drawn at
// its depth with a parallax from the device's tilt, all in one draw call.
// The scene places it at the window's centre (alignment 5), the origin of
// the bubbles' coordinates. It lists the bubbles without owning them.
class Background : public lm::Object {
public:
    Background();

    void addParticle(Item* item);
    void removeParticle(Item* item);
    const std::vector<Item*>& particles() const { return particles_; }

    void update() override;
    void draw() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    // The touch in the background's own coordinates, while a finger is down.
    const std::vector<lm::Point>& touchPoints() const { return touchPoints_; }
    const lm::Point& tiltOffset() const { return tiltOffset_; }
    // Where a bubble is drawn: its position moved by the parallax of its depth.
    lm::Point drawnPosition(const Item& item) const;

    static constexpr float kScaleFactor = 0.75f;
    static constexpr int kParallax = 45;

private:
    float centreRange;
    lm::Point tiltOffset_;
    std::vector<Item*> particles_;
    std::vector<lm::Point> touchPoints_;
    lm::Texture* texture = nullptr;
};

}  // namespace OVL::LiveLayer
