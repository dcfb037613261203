#pragma once

#include <string>

#include "lmcode/source/object.h"

namespace lm {
class Event;
class RectShape;
class TextBox;
}  // namespace lm

namespace OVL {

// The base of every full-screen tablet scene: the dark gradient across the
// top, the title in capitals at the top left, and the zoom-and-fade
// transitions by which the main view switches scenes.
//
// Directions: 0 forward (coming in from 135 %, going away to 65 %), 1 back
// (in from 65 %, away to 135 %), 2 at once (no animation, no message); any
// other value fades without zoom. The alpha tween reports the end of a
// zoomed transition to the scene itself with {"direction"}.
//
// Subclasses call the base versions first and then add their own work.
class Scene : public lm::Object {
public:
    Scene();
    ~Scene() override;

    void eventHandler(lm::Event& event) override;
    // Hides the scene when its transition out has ended; drops every other message.
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    virtual void transitionIn(int direction);
    virtual void transitionOut(int direction);
    // The title as shown, in capitals.
    virtual std::string sceneTitle() const;

    void setTitle(const std::string& text);

    lm::TextBox* titleText = nullptr;
    lm::RectShape* topGradient = nullptr;
    // From the start of a zoomed transition in to the start of one out.
    bool active = false;
};

// The zoom factor a scene starts a transition in from, and ends a transition
// out at, for a direction.
float transitionInFactor(int direction);
float transitionOutFactor(int direction);

}  // namespace OVL
