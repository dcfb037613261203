#pragma once

#include <memory>
#include <vector>

#include "lmcode/source/object.h"
#include "lmcode/source/point.h"

namespace lm {
class GeometryMask;
class OvalShape;
class Texture;
}  // namespace lm

namespace OVL::Settings {

// Pages through pictures side by side by swiping, under a row of dots that
// marks the current one (white). A swipe moves on by one picture when the
// strip went more than 50 points past its place and the last move went the
// same way; otherwise it springs back. The strip settles in 1.0 s with a
// quintic ease-out. The textures stay the caller's.
class PhotoBrowser : public lm::Object {
public:
    PhotoBrowser(const std::vector<lm::Texture*>& textures, float width, float height);
    // Drops the clip mask it owns.
    ~PhotoBrowser() override;

    void update() override;
    void eventHandler(lm::Event& event) override;

    int lastIndex = 0;
    lm::Point size;
    lm::Object* strip = nullptr;
    int currentIndex = 0;
    bool dragging = false;
    lm::Point lastTouch;
    lm::Point currentTouch;
    lm::Point target;
    float dragDelta = 0.0f;
    std::vector<lm::OvalShape*> dots;

private:
    std::unique_ptr<lm::GeometryMask> mask_;

    bool insideFrame(const lm::Point& point) const;
    void snap();
};

}  // namespace OVL::Settings
