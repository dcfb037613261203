/*
 * Checks the layout, label and two looks of the back button. The button keeps a normal and a
 * pressed content object, each with its own arrow and label box, and attaches one of them at a
 * time. Width is the arrow, a gap, the text and a right padding, so the tests measure the arrow
 * and derive the rest from it.
 */
#include <gtest/gtest.h>

#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/core/back_button.h"
#include "tablet/data/globals.h"
#include "tests/tablet/core/tablet_scene_fixture.h"

namespace {

using BackButtonTest = TabletSceneTest;

// Relies on the arrow being the first child of the normal content; the colour test below makes the
// same assumption for both looks.
float arrowWidth(const OVL::BackButton& button)
{
    return button.normalContent->getChild(0)->getWidth();
}

TEST_F(BackButtonTest, AnEmptyLabelLeavesTheArrowAndThePadding)
{
    OVL::BackButton button("");
    ASSERT_GT(arrowWidth(button), 5.0f) << "the arrow picture is there";
    // The 7 is the gap between arrow and label, the same offset the label box has in the next
    // test, and the 20 is the padding that remains. An arrow of width w therefore gives a button
    // of w + 27.
    EXPECT_FLOAT_EQ(button.getWidth(), arrowWidth(button) + 7.0f + 20.0f);
    EXPECT_FLOAT_EQ(button.position.x, 0.0f);
    EXPECT_FLOAT_EQ(button.position.y + button.getHeight(), 768.0f) << "the bottom-left corner of the stage";
}

TEST_F(BackButtonTest, ALongerLabelWidensTheButtonToTheRight)
{
    auto* button = root->addChild(new OVL::BackButton("Home"));
    const float shortWidth = button->getWidth();
    const float top = button->position.y;
    button->setLabel("Find a Show");
    EXPECT_GT(button->getWidth(), shortWidth + 20.0f);
    EXPECT_FLOAT_EQ(button->position.x, 0.0f);
    EXPECT_FLOAT_EQ(button->position.y, top) << "the place is kept";
    EXPECT_EQ(button->labelBox->getText(), "Find a Show");
    // Both label boxes take the new text, so the words stay the same when the look changes.
    EXPECT_EQ(button->pressedLabelBox->getText(), "Find a Show");
    EXPECT_FLOAT_EQ(button->labelBox->position.x, arrowWidth(*button) + 7.0f);
}

TEST_F(BackButtonTest, ThePressedLookIsWhiteAndTheNormalLabelTakesItsColour)
{
    OVL::BackButton button("Schedule");
    auto* arrow = static_cast<lm::RectShape*>(button.normalContent->getChild(0));
    auto* pressedArrow = static_cast<lm::RectShape*>(button.pressedContent->getChild(0));
    EXPECT_EQ(arrow->fillColor, OVL::mediumGrey);
    EXPECT_EQ(pressedArrow->fillColor, OVL::white);
    EXPECT_EQ(button.labelBox->textColor, OVL::yellow);
    EXPECT_EQ(button.pressedLabelBox->textColor, OVL::white);
    button.setLabelColor(OVL::blue);
    EXPECT_EQ(button.labelBox->textColor, OVL::blue);
    EXPECT_EQ(button.pressedLabelBox->textColor, OVL::white);

    EXPECT_EQ(button.normalContent->getParent(), &button);
    // Pressing swaps the contents: the pressed one becomes the button's child and the normal one
    // is left without a parent, so the parent pointers tell which look is on.
    button.press(false);
    EXPECT_EQ(button.pressedContent->getParent(), &button);
    EXPECT_EQ(button.normalContent->getParent(), nullptr);
}

}  // namespace
