/*
 * Lays out text buttons from left to right over a thin rule and keeps one of them toggled on, with
 * an underline beneath its label. addItem builds a button and selects it if it is the first; a
 * release comes back through messageHandler, which moves the selection before it passes the same
 * dictionary on, so listeners find the new state in place. The selection is stored nowhere but in
 * the buttons' toggle states.
 */
#include "tablet/browse/show_page_menu.h"

#include "lmcode/source/button.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/core/bundle_path.h"
#include "tablet/data/globals.h"

namespace OVL::ShowPage {

const std::string Menu::itemReleasedMessage = "SHOW_PAGE_MENU_ITEM_RELEASED_MESSAGE";

Menu::Menu()
{
    rule = addChild(new lm::RectShape(1.0f, 1.0f, 0.0f));
    rule->fillColor = OVL::darkGrey;
    rule->position.y = float(ruleY);
    rule->visible = false;
    underline = addChild(new lm::RectShape(0.0f, 2.0f, 0.0f));
    underline->visible = false;
}

void Menu::eventHandler(lm::Event&) {}

void Menu::setWidth(int width)
{
    rule->reshape(float(width), 1.0f, 0.0f);
}

void Menu::addItem(const std::string& label, int id)
{
    auto* tab = new lm::UI::Button();
    tab->setFont(lm::getFont(bundlePath(OVL::medium15.file), 0));
    tab->setTextSize(float(OVL::medium15.size));
    tab->setTextColor(OVL::yellow);
    tab->setPressedTextColor(OVL::white);
    tab->setAutoSize(true);
    tab->setText(lm::toUpperCase(label));
    tab->setFillColor(lm::Color::transparent);
    tab->setPressedFillColor(lm::Color::transparent);
    tab->dictionary.set("id", id);

    // Both lines leave the tree while the tabs are measured, or the full-width rule would count in
    // getBounds(); false keeps them alive to be added again.
    removeChild(rule, false);
    removeChild(underline, false);
    const float tabsWidth = tabs.empty() ? 0.0f : getBounds().width;
    // Half the padding is taken back so that labels, not button edges, are spaced: bounds of 100,
    // padding 12 and gap 20 give x = 114 and a label starting at 120.
    tab->position.x = tabsWidth - tab->getHorizontalPadding() / 2 + (tabs.empty() ? 0.0f : float(tabGap));
    addChild(rule);
    addChild(underline);
    addChild(tab);

    tabs[id] = tab;
    if (tabs.size() == 1) select(id);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, tab);
    rule->visible = true;
    underline->visible = true;
}

void Menu::select(int id)
{
    // An unknown id leaves the selection as it was.
    const auto found = tabs.find(id);
    if (found == tabs.end()) return;
    const lm::UI::Button* tab = found->second;
    underline->position = lm::Point(tab->position.x + tab->getHorizontalPadding() / 2, float(ruleY - 1), 0.0f);
    underline->reshape(tab->getWidth() - tab->getHorizontalPadding(), 2.0f, 0.0f);
    for (auto& [tabId, button] : tabs) {
        if (tabId == id) {
            button->toggleOn();
        } else {
            button->toggleOff();
        }
    }
}

int Menu::selectedId() const
{
    for (const auto& [id, button] : tabs)
        if (button->isToggled()) return id;
    return -1;
}

void Menu::clear()
{
    // The buttons are deleted here, while rule and underline are only hidden, ready for addItem to
    // show them again.
    for (auto& [id, button] : tabs) removeChild(button, true);
    tabs.clear();
    rule->visible = false;
    underline->visible = false;
}

void Menu::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object*)
{
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE || !dictionary.has("id")) return;
    select(dictionary.getInt("id"));
    lm::MessageCenter::broadcastMessage(itemReleasedMessage, this, dictionary);
}

}  // namespace OVL::ShowPage
