#pragma once

#include <string>

#include "tablet/core/scene.h"

namespace OVL {

// A scene that shows only its gradient and title: what the main view makes
// for a scene id no maker was registered for.
class NamedScene : public Scene {
public:
    explicit NamedScene(const std::string& title);
};

}  // namespace OVL
