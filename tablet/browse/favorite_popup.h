#pragma once

#include <string>

#include "lmcode/source/object.h"

namespace lm {
class RectShape;
class TextBox;
namespace UI {
class Button;
}
}  // namespace lm

namespace OVL {

// The speech bubble "Added to Favorites in" with a "WATCH OUR VIDEOS" link
// that the show page shows beside a video's favourite toggle. The link is
// announced as "OVL_SHOW_PAGE_FAVORITE_POPUP_PRESSED_MESSAGE"; a drag never
// triggers it.
class FavoritePopup : public lm::Object {
public:
    static const std::string pressedMessage;  // "OVL_SHOW_PAGE_FAVORITE_POPUP_PRESSED_MESSAGE"

    FavoritePopup();
    ~FavoritePopup() override;

    void update() override {}
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    int inset = 33;
    lm::RectShape* bubble = nullptr;
    lm::TextBox* message = nullptr;
    lm::UI::Button* link = nullptr;
};

}  // namespace OVL
