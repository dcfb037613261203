#pragma once

#include "tablet/core/scene.h"

namespace OVL::Data {
class Store;
}

namespace OVL::Settings {

class ViewController;

// Scene 7: no gradient and no title of its own; each entry attaches the ten
// pages and starts at the menu page with an empty history, each exit hides
// and detaches them at once while the scene plays its own transition.
class Scene : public OVL::Scene {
public:
    explicit Scene(Data::Store& store);
    // Detaches the pages, which the page controller keeps.
    ~Scene() override;

    void eventHandler(lm::Event& event) override;
    void transitionIn(int direction) override;
    void transitionOut(int direction) override;

    ViewController* controller = nullptr;

private:
    void detachPages();
};

}  // namespace OVL::Settings
