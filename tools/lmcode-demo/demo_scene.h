#pragma once

#include <memory>
#include <vector>

#include "lmcode/source/camera.h"
#include "lmcode/source/frame_buffer.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/object.h"
#include "lmcode/source/texture.h"

namespace demo {

// The demo's root object: panels, an oval, a star, a clipped and an
// inversely clipped group, and a picture rendered through a frame buffer.
// Tapping a shape gives it a new colour.
class DemoScene : public lm::Object {
public:
    DemoScene();
    ~DemoScene() override;

    void update() override;
    void eventHandler(lm::Event& event) override;

private:
    void addTappable(lm::Object* shape);
    void renderPicture();

    std::unique_ptr<lm::Camera2D> camera_;
    std::vector<std::unique_ptr<lm::GeometryMask>> masks_;
    std::unique_ptr<lm::Texture> picture_;
    lm::Object* star_ = nullptr;
    lm::Object* pictureFrame_ = nullptr;
    int taps_ = 0;
};

}  // namespace demo
