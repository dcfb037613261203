/*
 * Provides what the settings pages share: a menu of large text buttons, an optional heading or
 * title, and a back button. Buttons are subscribed to as they are added, and the shared handler
 * turns a release into a call on the settings view controller. A menu button carries the id of its
 * target in its dictionary. Derived pages with actions of their own filter the messages first and
 * pass on only what should change the page.
 */
#include "tablet/settings/settings_page.h"

#include <cmath>

#include "lmcode/source/alignment.h"
#include "lmcode/source/button.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/text_box.h"
#include "platform/foundation/string_compare.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/core/back_button.h"
#include "tablet/data/globals.h"
#include "tablet/settings/settings_view_controller.h"

namespace OVL::Settings {

namespace {

const lm::Color kMenuYellow(0.99216f, 0.71765f, 0.08235f, 1.0f);

}  // namespace

Page::Page()
{
    menu = addChild(new lm::Object());
    menu->position = lm::Point(float(headingX), float(headingY), 0.0f);
}

void Page::eventHandler(lm::Event&) {}

// Only sets the flag; derived pages call this and add their own loading or transitions.
void Page::show() { visible = true; }

void Page::hide() { visible = false; }

void Page::addMenuButton(const std::string& label, int id)
{
    auto* button = Browse::makeTextButton(label, light72, kMenuYellow, lm::Color::white, 0.0f);
    button->setAutoSize(false);
    button->setSize(float(9 * columnWidth), float(rowHeight));
    button->setPadding(float(menuPadding));
    button->setTextAlignment(lm::LM_ALIGN_TOP_LEFT);
    button->setText(label);
    menu->addChild(button);
    layoutMenu();
    // The handler reads this id back when the button is released, so a button without it could not
    // name its page.
    button->dictionary.set("id", id);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, button);
}

// Stacks the entries again from the top after each addition. Starting at minus the padding in both
// directions cancels the buttons' inner padding, so the text lines up with the menu's origin.
void Page::layoutMenu()
{
    float y = float(-menuPadding);
    for (int i = 0; i < menu->getNumChildren(); ++i) {
        lm::Object* entry = menu->getChild(i);
        entry->position = lm::Point(float(-menuPadding), y, 0.0f);
        y += entry->getBounds().height;
    }
}

// The heading takes the menu's original place, so the menu moves down by one row and twice the
// padding.
void Page::setHeading(const std::string& text)
{
    headingBox = addChild(Browse::makeTextBox(1000, light72, white, text));
    headingBox->position = lm::Point(float(headingX), float(headingY), 0.0f);
    menu->position = lm::Point(float(menuX), float(headingY + rowHeight + 2 * menuPadding), 0.0f);
}

std::string Page::heading() const { return headingBox ? headingBox->getText() : std::string(); }

void Page::setTitle(const std::string& text)
{
    titleBox = addChild(Browse::makeTextBox(1000, light38, white, text));
    titleBox->position = lm::Point(float(margin), float(margin - 10), 0.0f);
}

std::string Page::title() const { return titleBox ? titleBox->getText() : std::string(); }

// The first call creates, places and subscribes to the button; later calls change only its label,
// so it is never subscribed to twice.
void Page::setBackLabel(const std::string& label)
{
    if (!backButton) {
        backButton = new BackButton(label);
        const lm::Rect bounds = backButton->getBounds();
        // The height is measured from the bottom margin upwards, which is why the bounds are
        // needed before placing it.
        backButton->position =
            lm::Point(std::floor(float(margin) - backButton->getHorizontalPadding() / 2 - 4),
                      float(screenHeight - margin) - bounds.height + backButton->getVerticalPadding() / 2 + 5, 0.0f);
        addChild(backButton);
        lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, backButton);
    }
    backButton->setLabel(foundation::uppercased(label));
}

// The null test matters because backButton is null until a label is set, and a null sender would
// otherwise match it.
bool Page::isBackButton(const lm::Object* sender) const { return sender != nullptr && sender == backButton; }

void Page::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE) return;
    ViewController& controller = ViewController::instance();
    if (isBackButton(sender)) {
        controller.back();
    } else if (sender != nullptr && sender->getParent() == menu) {
        // The cast relies on the menu holding only the buttons that addMenuButton put there.
        controller.showPage(static_cast<lm::UI::Button*>(sender)->dictionary.getInt("id"));
    }
    // Serves links set inside a text, which are known by their dictionary and not by the sender.
    // Both keys are needed; an id alone does nothing here.
    if (dictionary.has("id") && dictionary.has("channel_finder_link")) controller.showPage(dictionary.getInt("id"));
}

}  // namespace OVL::Settings
