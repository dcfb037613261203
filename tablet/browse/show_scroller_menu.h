#pragma once

#include <string>
#include <vector>

#include "lmcode/source/object.h"

namespace lm {
class RectShape;
namespace UI {
class Button;
}
}  // namespace lm

namespace OVL::ShowScroller {

// The row of upper-case text entries with a sliding white underline above a
// focus scroller. A tapped entry is announced as
// "OVL_SCROLLER_MENU_CATEGORY_PRESSED" with its {"value"}; the scene answers
// with selectByValue, which moves the underline and turns the entry white.
class Menu : public lm::Object {
public:
    static const std::string categoryPressedMessage;  // "OVL_SCROLLER_MENU_CATEGORY_PRESSED"

    Menu();

    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    virtual void selectByValue(int value);

    void addEntry(const std::string& label, int value);
    void select(lm::UI::Button* entry);
    void selectFirst();

    int entryPadding = 10;
    int entryGap = 15;
    int entryRise = 7;
    int underlineOffset = 15;
    std::vector<lm::UI::Button*> entries;
    lm::RectShape* underline = nullptr;

private:
    lm::UI::Button* createEntryButton(const std::string& label);
};

}  // namespace OVL::ShowScroller
