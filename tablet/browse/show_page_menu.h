#pragma once

#include <map>
#include <string>

#include "lmcode/source/object.h"

namespace lm {
class RectShape;
namespace UI {
class Button;
}
}  // namespace lm

namespace OVL::ShowPage {

// The row of tabs under the show page's title: upper-case yellow labels 20
// points apart over a rule, the selected one white with a white underline.
// A released tab is selected and announced as
// "SHOW_PAGE_MENU_ITEM_RELEASED_MESSAGE" with its {"id"}.
class Menu : public lm::Object {
public:
    static const std::string itemReleasedMessage;  // "SHOW_PAGE_MENU_ITEM_RELEASED_MESSAGE"

    Menu();

    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    virtual void addItem(const std::string& label, int id);
    virtual void clear();

    void setWidth(int width);
    void select(int id);
    // The selected tab's id, -1 without tabs.
    int selectedId() const;

    int ruleY = 29;
    int tabGap = 20;
    lm::RectShape* rule = nullptr;
    lm::RectShape* underline = nullptr;
    std::map<int, lm::UI::Button*> tabs;
};

}  // namespace OVL::ShowPage
