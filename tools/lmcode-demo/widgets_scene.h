#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/camera.h"
#include "lmcode/source/object.h"

namespace lm {
class Particle;
namespace UI {
class Button;
class RadioButtonSet;
class Scroller;
}  // namespace UI
}  // namespace lm

namespace demo {

// The widgets demo's root object: a toggle button, a row of radio buttons,
// a scroller of cards and a field of floating particles. The toggle button
// switches the particles between drifting and swirling about the centre
// of their field; the radio buttons pick their colour.
class WidgetsScene : public lm::Object {
public:
    WidgetsScene();
    ~WidgetsScene() override;

    void update() override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

private:
    void addScroller();
    void addParticles();

    std::unique_ptr<lm::Camera2D> camera_;
    lm::UI::Button* swirlButton_ = nullptr;
    lm::UI::RadioButtonSet* colours_ = nullptr;
    lm::UI::Scroller* scroller_ = nullptr;
    std::vector<lm::Particle*> particles_;
    bool swirling_ = false;
};

}  // namespace demo
