#pragma once

#include <memory>
#include <string>

#include "tablet/core/scene.h"
#include "tablet/finder/channel_finder_view_controller.h"

namespace OVL::ChannelFinder {

// The scene that hosts the tablet's provider finder: the main view keeps one
// as its scene 5, and the settings scene can hold one as its provider
// finder page (shown and hidden with direction 2). Coming in it makes a new
// finder (a fresh lookup of the device's location), laid at (0, 80, 1024,
// 592) over the scene graph in the window's root view; going out it removes
// it at once. Without an internet connection it says so and opens all the
// same. It handles no framework messages.
class Scene : public OVL::Scene {
public:
    Scene();
    ~Scene() override;

    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void transitionIn(int direction) override;
    void transitionOut(int direction) override;

    const std::shared_ptr<OVLChannelFinderViewController>& viewController() const { return viewController_; }

private:
    void removeViewController();

    std::shared_ptr<OVLChannelFinderViewController> viewController_;
};

// Makes the main view's scene 5 a channel finder.
void registerChannelFinderScene();

}  // namespace OVL::ChannelFinder
