#pragma once

#include "tablet/settings/settings_page.h"

namespace lm {
class RectShape;
namespace UI {
class Button;
}
}  // namespace lm

namespace OVL::Settings {

// Page 0, the bottom of the stack: the six sections, a thin rule and the
// links to the terms of service, the privacy policy and the review prompt
// (its arrow turns white while the link is held).
class Main : public Page {
public:
    Main();

    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    int linkPadding = 5;
    int ruleGap = 27;
    int linksGap = 31;
    lm::Object* linksRow = nullptr;
    lm::UI::Button* termsLink = nullptr;
    lm::UI::Button* privacyLink = nullptr;
    lm::UI::Button* reviewLink = nullptr;
    lm::RectShape* reviewArrow = nullptr;
    lm::RectShape* pressedReviewArrow = nullptr;
    lm::RectShape* rule = nullptr;

private:
    lm::UI::Button* makeLink(const std::string& label);
    void showPressedArrow(bool pressed);
};

}  // namespace OVL::Settings
