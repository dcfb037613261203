/*
 * Lays text buttons out from left to right and moves an underline beneath the chosen one. Entries
 * are added first, each placed from the end of the last one in the list, and a selection works on
 * what has been added so far. A button's release comes back through the message centre to
 * messageHandler, which only broadcasts the entry's dictionary. Underline and colours change only
 * when select runs, directly or through selectFirst or selectByValue.
 */
#include "tablet/browse/show_scroller_menu.h"

#include "lmcode/source/button.h"
#include "lmcode/source/easing.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/data/globals.h"

namespace OVL::ShowScroller {

const std::string Menu::categoryPressedMessage = "OVL_SCROLLER_MENU_CATEGORY_PRESSED";

Menu::Menu()
{
    // The shape is one unit wide, so the x scale that select animates to is the underline's width
    // itself.
    underline = addChild(new lm::RectShape(1.0f, 2.0f, 0.0f));
    underline->fillColor = OVL::white;
}

void Menu::eventHandler(lm::Event&) {}

lm::UI::Button* Menu::createEntryButton(const std::string& label)
{
    lm::UI::Button* entry =
        Browse::makeTextButton(lm::toUpperCase(label), OVL::medium15, OVL::yellow, OVL::white, float(entryPadding));
    entry->name = label;
    return entry;
}

void Menu::addEntry(const std::string& label, int value)
{
    lm::UI::Button* entry = createEntryButton(label);
    float x = -float(entryPadding);
    // With the default padding 10 and gap 15 the first entry sits at -10, which puts its text at
    // 0; if that entry is 80 wide, the next one starts at -10 + 80 + 15 = 85.
    if (!entries.empty()) x = entries.back()->position.x + entries.back()->getWidth() + float(entryGap);
    entry->position = lm::Point(x, -float(entryPadding) - float(entryRise), 0.0f);
    entry->setPadding(float(entryPadding));
    // selectByValue looks the entry up by this value, and messageHandler sends the same dictionary
    // out with the broadcast.
    entry->dictionary.set("value", value);
    addChild(entry);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, entry);
    entries.push_back(entry);
}

void Menu::select(lm::UI::Button* entry)
{
    const float p = float(entryPadding);
    Browse::tweenPosition(*underline,
                          lm::Point(entry->position.x + p, float(underlineOffset) + entry->position.y + entry->getHeight() - 2 * p, 0.0f),
                          0.5f);
    lm::Tween<lm::Point>& widen = underline->scaleTween;
    widen.reset();
    // Starting from the present scale lets a selection made in mid-animation go on from the width
    // the underline has then.
    widen.startValue = underline->scale;
    widen.endValue = lm::Point(entry->getWidth() - 2 * p, 1.0f, 1.0f);
    widen.setTweenFunction(lm::quadOutFunc).setDuration(0.5f).setDelay(0.0f);
    widen.start();
    // Every entry is reset first, so the entry selected before need not be remembered.
    for (lm::UI::Button* other : entries) {
        other->setTextColor(OVL::yellow);
        other->setPressedTextColor(OVL::white);
    }
    entry->setTextColor(OVL::white);
    entry->setPressedTextColor(OVL::yellow);
}

void Menu::selectFirst()
{
    if (!entries.empty()) select(entries.front());
}

void Menu::selectByValue(int value)
{
    // If two entries share a value the first one added wins; an unknown value leaves the selection
    // as it was.
    for (lm::UI::Button* entry : entries) {
        if (entry->dictionary.has("value") && entry->dictionary.getInt("value") == value) {
            select(entry);
            return;
        }
    }
}

void Menu::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE || sender == nullptr) return;
    for (lm::UI::Button* entry : entries) {
        if (entry == sender) {
            lm::MessageCenter::broadcastMessage(categoryPressedMessage, this, entry->dictionary);
            return;
        }
    }
}

}  // namespace OVL::ShowScroller
