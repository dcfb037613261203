#pragma once

#include <memory>
#include <string>

#include "lmcode/source/tween.h"
#include "tablet/browse/show_scroller_menu.h"

namespace lm {
class GeometryMask;
}

namespace OVL::FindAShow {

// The Find a Show menu: the show scroller menu, revealed and hidden by a
// left-to-right wipe (a stencil mask whose width is tweened) with a fade.
// It stays invisible until its first show.
class Menu : public ShowScroller::Menu {
public:
    static const std::string hideFinishedMessage;  // "MENU_HIDE_ANIMATION_FINISHED_MESSAGE"

    Menu();
    ~Menu() override;

    void update() override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void show();
    void hide();

    lm::RectShape* maskShape = nullptr;
    int maskHeight = 200;
    float maskWidth = 0.0f;
    lm::Tween<float> maskWidthTween{&maskWidth};

private:
    std::unique_ptr<lm::GeometryMask> mask_;
};

}  // namespace OVL::FindAShow
