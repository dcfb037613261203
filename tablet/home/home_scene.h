#pragma once

#include <string>

#include "lmcode/source/point.h"
#include "tablet/data/globals.h"
#include "tablet/core/scene.h"

namespace lm::UI {
class Button;
}

namespace OVL::HomeScreen {

class Background;
class ScheduleScroller;

// The tablet's home screen, scene 2 of the main view: over the rotating
// pictures of featured shows, the three large buttons, the two text links
// and the schedule strip at the bottom left, and the settings gear at the
// top right. Every choice (a tap, never the end of a drag) becomes a
// scene-change request to the main view and one analytics call. The button
// bar and the background move against each other with the tilt offset of
// the main view's accelerometer message.
class Scene : public OVL::Scene {
public:
    Scene();
    ~Scene() override;

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void transitionIn(int direction) override;
    void transitionOut(int direction) override;

    float tiltFactorX = 15.0f;
    float tiltFactorY = 10.0f;
    lm::Point tiltOffset;
    Background* background = nullptr;
    lm::UI::Button* settingsButton = nullptr;
    int buttonBarX = OVL::columnWidth - 4;
    int buttonBarY = 288;
    lm::Object* buttonBar = nullptr;
    lm::UI::Button* watchButton = nullptr;
    lm::UI::Button* findButton = nullptr;
    lm::UI::Button* createButton = nullptr;
    int linkGap = 23;
    int linkPadding = 10;
    lm::Object* scheduleBar = nullptr;
    lm::UI::Button* scheduleLink = nullptr;
    lm::UI::Button* channelLink = nullptr;
    ScheduleScroller* scheduleScroller = nullptr;

private:
    lm::UI::Button* makeLink(const std::string& title);
    void choose(lm::Object* sender);
};

// Registers the home scene's maker with the main view (before its setup).
void registerHomeScene();

}  // namespace OVL::HomeScreen
