#pragma once

#include <string>

#include "lmcode/source/button.h"
#include "lmcode/source/point.h"

namespace OVL {

// Messages the other scenes send the channel logo, with an optional
// boolean "bAnimate".
extern const std::string bugShowMessage;   // "OVL_BUG_SHOW_MESSAGE"
extern const std::string bugHideMessage;   // "OVL_BUG_HIDE_MESSAGE"

// The channel logo in the bottom-right corner of the main view: a tap takes
// the viewer home (it asks the main view for scene 2); a drag of more than
// tapDistance points is no tap. While disabled (on the home scene) it reacts
// to no touch at all. Scenes show and hide it with the two messages above,
// faded over fadeDuration when asked to animate.
class Bug : public lm::UI::Button {
public:
    Bug();
    // Deletes whichever of its two looks is not attached at the moment.
    ~Bug() override;

    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    virtual void enable();
    virtual void disable();

    int paddingSize = 13;
    float fadeDuration = 0.5f;
    std::string finishedHidingMessage = "OVL_BUG_FINISHED_HIDING_MESSAGE";
    bool enabled = true;
    lm::Point touchStart;

private:
    void show(bool animate);
    void hide(bool animate);
};

}  // namespace OVL
