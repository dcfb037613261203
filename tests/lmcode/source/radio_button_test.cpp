/*
 * Tests radio buttons and the set that keeps one of them selected, first with taps sent through a
 * window and then through setters alone. In the tap tests a listener records which button sent
 * which message, and the fill colours show what the user would see. A button's own selected flag
 * and the set's choice are separate state, and several expectations depend on the two differing.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lmcode/source/message_center.h"
#include "lmcode/source/radio_button.h"
#include "lmcode/source/radio_button_set.h"
#include "lmcode/source/rect_shape.h"
#include "tests/lmcode/source/draw_fixture.h"
#include "tests/lmcode/source/scene_fixture.h"

namespace {

using lm::UI::RadioButton;
using lm::UI::RadioButtonSet;

// A row of three radio buttons at the window's top-left corner, tapped
// through the window; `heard` collects the radio messages by button index.
class RadioSet : public lmtest::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        window->setWindowHandle(&handle);
        set = add(new RadioButtonSet());
        for (int i = 0; i < 3; ++i) {
            buttons.push_back(new RadioButton());
            set->addButton(buttons.back());
        }
        set->setSelectedFillColor(lm::Color::green);
        listener = add(new lmtest::Probe("owner"));
        for (const char* name :
             {lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, lm::UI::UI_RADIO_BUTTON_SELECTED_PRESSED_MESSAGE}) {
            lm::MessageCenter::addSubscriber(name, listener);
        }
        listener->onMessage = [this](const std::string& name, const lm::Dictionary& dictionary, lm::Object* sender) {
            EXPECT_TRUE(dictionary.empty());
            for (int i = 0; i < 3; ++i) {
                // The sender's address is the only thing that tells the buttons apart, since the
                // message carries no data.
                if (sender == buttons[i]) heard.emplace_back(name, i);
            }
        };
        frame();
    }
    void tap(int index)
    {
        // Half of a 60 × 60 button. The set lies at the window's origin, so button 1 at (70, 5) is
        // tapped at (100, 35).
        const lm::Point centre = buttons[index]->position + lm::Point(30, 30);
        window->touchBegin(int(centre.x), int(centre.y), &finger, 1);
        window->touchEnd(int(centre.x), int(centre.y), &finger, 1);
        frame();
    }
    // Anything other than white counts as selected, so the result does not depend on which
    // selected colour is set.
    std::vector<bool> shownSelected() const
    {
        std::vector<bool> out;
        for (RadioButton* b : buttons) out.push_back(!(b->background->fillColor == lm::Color::white));
        return out;
    }

    int handle = 0;
    int finger = 0;
    RadioButtonSet* set = nullptr;
    std::vector<RadioButton*> buttons;
    lmtest::Probe* listener = nullptr;
    std::vector<std::pair<std::string, int>> heard;
};

TEST_F(RadioSet, TheFirstButtonStartsSelectedAndTapsMoveTheSelection)
{
    EXPECT_EQ(set->selectedButton, buttons[0]);
    EXPECT_EQ(shownSelected(), (std::vector<bool>{true, false, false}));
    // With spacing 5 and a first button 60 wide, this is 5 + 1 · (60 + 5).
    EXPECT_EQ(buttons[1]->position, lm::Point(70, 5)) << "s + i·(w0 + s)";

    tap(0);
    // The first tap sets the button's flag and reports a selection; this second one finds the flag
    // set and reports a press on a selected button instead.
    tap(0);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{
                         {lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, 0},
                         {lm::UI::UI_RADIO_BUTTON_SELECTED_PRESSED_MESSAGE, 0}}))
        << "the automatic selection did not set the first button's own flag";

    heard.clear();
    tap(2);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, 2}}));
    EXPECT_EQ(set->selectedButton, buttons[2]);
    EXPECT_EQ(shownSelected(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(buttons[2]->background->fillColor, lm::Color::green) << "the set's selected colour";
    EXPECT_FALSE(buttons[0]->selected);
    EXPECT_FALSE(buttons[0]->isPressed()) << "radio buttons never press";

    heard.clear();
    tap(0);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, 0}}))
        << "deselected by the set, so selected again";
    EXPECT_EQ(shownSelected(), (std::vector<bool>{true, false, false}));
}

TEST_F(RadioSet, ButtonsOutsideTheSetAreIgnored)
{
    // It belongs to no set, and is offered first by a direct call and then as the sender of a
    // selection message. Neither may move the selection.
    RadioButton stranger;
    set->select(&stranger);
    EXPECT_EQ(set->selectedButton, buttons[0]);
    set->messageHandler(lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, lm::Dictionary(), &stranger);
    EXPECT_EQ(set->selectedButton, buttons[0]);

    set->removeButton(buttons[1]);
    EXPECT_EQ(buttons[1]->getParent(), nullptr);
    EXPECT_EQ(buttons[2]->position, lm::Point(70, 5)) << "laid out again without the removed one";
    // Removal leaves the button without a parent, so the test has to free it.
    delete buttons[1];
}

// These sets and buttons stay outside the scene tree and no frame is run, so each setter must lay
// out or repaint by itself.
class RadioLayout : public lmtest::SceneTest {};

TEST_F(RadioLayout, TheFirstButtonsSizeAndTheSpacingPlaceEveryButton)
{
    RadioButtonSet set;
    auto* wide = new RadioButton();
    wide->setWidth(90);
    auto* narrow = new RadioButton();
    set.addButtons({wide, narrow, new RadioButton()});
    // A slot is 10 larger than the width that was set: 90 gives 100, and with spacing 5 the third
    // slot starts at 5 + 2 · 105 = 215. The narrower buttons take the same slots.
    EXPECT_EQ(set.getChild(2)->position, lm::Point(5 + 2 * 105, 5)) << "every slot is as wide as the first";
    set.setSpacing(0);
    EXPECT_EQ(wide->position, lm::Point(0, 0));
    EXPECT_EQ(narrow->position, lm::Point(100, 0)) << "edge to edge";
    set.setVertical(true);
    // Now the first button's height counts: 2 · 60 with no spacing.
    EXPECT_EQ(set.getChild(2)->position, lm::Point(0, 120));
    set.setButtonSize(20, 10);
    // A height of 10 makes slots of 20, so the third starts at 2 · 20.
    EXPECT_EQ(set.getChild(2)->position, lm::Point(0, 40));
    EXPECT_FLOAT_EQ(set.getSpacing(), 0.0f);
}

TEST_F(RadioLayout, APressedColourPaintsASelectedButtonAtOnce)
{
    RadioButton button;
    button.setPressedFillColor(lm::Color::blue);
    EXPECT_EQ(button.background->fillColor, lm::Color::white);
    // Only the flag is set here, without a tap, so the button counts as selected while its toggle
    // state stays off. The last expectation relies on that difference.
    button.selected = true;
    button.setPressedFillColor(lm::Color::green);
    EXPECT_EQ(button.background->fillColor, lm::Color::green);
    button.setNormalFillColor(lm::Color::grey);
    EXPECT_EQ(button.background->fillColor, lm::Color::grey) << "selected but not toggled on shows the normal look";
}

}  // namespace
