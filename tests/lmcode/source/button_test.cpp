/*
 * Covers the button in two ways: through a real window with touches, pixels and messages, and as a
 * bare object whose sizes, children and colours are read directly. In the window tests a touch
 * changes the button's state and queues messages, and the next frame both delivers them to the
 * listener and draws the new look. Tests therefore call frame() between a touch and the checks on
 * messages or pixels. The layout tests call press, release and toggle themselves and need no
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lmcode/source/button.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tests/lmcode/source/draw_fixture.h"
#include "tests/lmcode/source/scene_fixture.h"
#include "tests/lmcode/source/test_platform.h"

namespace {

using lm::UI::Button;
using lmtest::pixelNear;
using lmtest::pixelOf;

// frame is the window's count at delivery, not at sending, which lets a test measure the delay.
// key holds the payload's "tile" entry, or is empty if there is none.
struct Received {
    std::string name;
    lm::Object* sender;
    int frame;
    std::string key;
};

// Records the button messages of one sender with the window's frame count.
class Listener : public lmtest::Probe {
public:
    // Passing the button to addSubscriber ties the subscriptions to that sender, so the button
    // must exist before its listener.
    Listener(lm::Window& window, Button* button) : Probe("listener")
    {
        for (const char* name : {lm::UI::UI_BUTTON_PRESSED_MESSAGE, lm::UI::UI_BUTTON_RELEASED_MESSAGE,
                                 lm::UI::UI_BUTTON_TOGGLED_ON_MESSAGE, lm::UI::UI_BUTTON_TOGGLED_OFF_MESSAGE}) {
            lm::MessageCenter::addSubscriber(name, this, button);
        }
        onMessage = [this, &window](const std::string& name, const lm::Dictionary& dictionary, lm::Object* sender) {
            // The has() check comes first because getString throws for a name that is not in the
            // dictionary.
            received.push_back({name, sender, window.getFrameCount(),
                                dictionary.has("tile") ? dictionary.getString("tile") : ""});
        };
    }
    // Keeps the delivery order, so comparing the whole list checks order and duplicates as well as
    // presence.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Received& r : received) out.push_back(r.name);
        return out;
    }
    std::vector<Received> received;
};

// A button at (40, 40) in the window, driven by touches through the window.
class ButtonThroughWindow : public lmtest::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        window->setWindowHandle(&handle);
        button = add(new Button());
        button->position = lm::Point(40, 40);
        button->dictionary.set("tile", "news");
        listener = add(new Listener(*window, button));
        frame();
    }
    // The button spans 40 to 100 both ways, so (70, 70) is its centre.
    glview::Pixel colourAt(const glview::PixelImage& image) { return image.at(70, 70); }

    int handle = 0;
    // Its address identifies the touch; the same one is passed to begin, move, end and cancel.
    int finger = 0;
    Button* button = nullptr;
    Listener* listener = nullptr;
    const glview::Pixel kWhite = pixelOf(lm::Color::white);
    const glview::Pixel kRed = pixelOf(lm::Color::red);
};

TEST_F(ButtonThroughWindow, ATapPressesThenReleasesWithMessagesOnTheNextFrame)
{
    EXPECT_TRUE(pixelNear(colourAt(frame()), kWhite));
    window->touchBegin(70, 70, &finger, 1);
    EXPECT_TRUE(listener->received.empty());
    // Read after the touch and before the next frame, so the later check for touchedAt + 1 pins
    // delivery to exactly the following frame.
    const int touchedAt = window->getFrameCount();
    EXPECT_TRUE(pixelNear(colourAt(frame()), kRed)) << "pressed look";
    ASSERT_EQ(listener->names(), std::vector<std::string>{lm::UI::UI_BUTTON_PRESSED_MESSAGE});
    EXPECT_EQ(listener->received[0].sender, button);
    EXPECT_EQ(listener->received[0].frame, touchedAt + 1);
    EXPECT_EQ(listener->received[0].key, "news") << "the button's dictionary is the payload";

    // The press began on the button, so the button still gets the end of this touch at a point far
    // outside its 40 to 100 span.
    window->touchMove(300, 300, &finger, 1);
    window->touchEnd(300, 300, &finger, 1);
    EXPECT_TRUE(pixelNear(colourAt(frame()), kWhite)) << "released although the touch ended off the button";
    EXPECT_EQ(listener->names(),
              (std::vector<std::string>{lm::UI::UI_BUTTON_PRESSED_MESSAGE, lm::UI::UI_BUTTON_RELEASED_MESSAGE}));
    EXPECT_FALSE(button->isPressed());

    window->touchBegin(200, 150, &finger, 1);
    window->touchEnd(200, 150, &finger, 1);
    frame();
    EXPECT_EQ(listener->received.size(), 2u) << "a touch elsewhere ending changes nothing";
}

TEST_F(ButtonThroughWindow, AToggleButtonTogglesBeforeItsRelease)
{
    button->setToggleMode(true);
    // The first pass switches the button on and the second switches it off again, so the passes
    // depend on each other and on their order.
    for (const char* toggled : {lm::UI::UI_BUTTON_TOGGLED_ON_MESSAGE, lm::UI::UI_BUTTON_TOGGLED_OFF_MESSAGE}) {
        // Without this the second pass would also see the three messages of the first.
        listener->received.clear();
        window->touchBegin(50, 50, &finger, 1);
        // A frame between begin and end delivers the pressed message by itself; the toggle and
        // release messages then share the next one.
        frame();
        window->touchEnd(50, 50, &finger, 1);
        const glview::PixelImage image = frame();
        EXPECT_EQ(listener->names(), (std::vector<std::string>{lm::UI::UI_BUTTON_PRESSED_MESSAGE, toggled,
                                                               lm::UI::UI_BUTTON_RELEASED_MESSAGE}));
        EXPECT_EQ(listener->received[1].frame, listener->received[2].frame) << "queued together at the end";
        // With the touch over, red can only come from the toggled state.
        EXPECT_TRUE(pixelNear(colourAt(image), button->isToggled() ? kRed : kWhite));
    }
    EXPECT_FALSE(button->isToggled());
}

TEST_F(ButtonThroughWindow, ACancelledTouchReleasesWithoutReleaseMessageOrToggle)
{
    button->setToggleMode(true);
    window->touchBegin(70, 70, &finger, 1);
    frame();
    ASSERT_TRUE(button->isPressed());
    window->touchCancel(70, 70, &finger, 1);
    const glview::PixelImage image = frame();
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isToggled());
    EXPECT_TRUE(pixelNear(colourAt(image), kWhite)) << "back to the normal look";
    // One more frame would bring out a release or toggle message that was queued late.
    frame();
    EXPECT_EQ(listener->names(), std::vector<std::string>{lm::UI::UI_BUTTON_PRESSED_MESSAGE});
}

TEST_F(ButtonThroughWindow, TheLabelShowsOnlyOnceATextColourIsSet)
{
    // Black in both states means that any bright pixel inside the button comes from the label.
    button->setFillColor(lm::Color::black)->setPressedFillColor(lm::Color::black);
    button->setText("OK")->setTextSize(30);
    const auto litPixels = [](const glview::PixelImage& image) {
        int lit = 0;
        // Runs from 45 up to 95, the button's area less its padding of 5 on each side.
        for (int y = 45; y < 95; ++y) {
            for (int x = 45; x < 95; ++x) {
                // Green tells the two text colours apart: white has it in full and red has none,
                // so red text counts as unlit.
                if (image.at(x, y).g > 128) ++lit;
            }
        }
        return lit;
    };
    EXPECT_EQ(litPixels(frame()), 0) << "the text colour starts transparent";
    button->setTextColor(lm::Color::white);
    EXPECT_GT(litPixels(frame()), 20);
    button->setPressedTextColor(lm::Color::red);
    window->touchBegin(70, 70, &finger, 1);
    EXPECT_EQ(litPixels(frame()), 0) << "red while pressed";
}

// Layout and looks, without drawing.
class ButtonLayout : public lmtest::SceneTest {};

// The size is made of 50 of content plus 5 of padding on each side, which is why the label is 50
// wide and sits at (5, 5).
TEST_F(ButtonLayout, ADefaultButtonIsASixtySquareWhiteBackground)
{
    Button button;
    EXPECT_FLOAT_EQ(button.getWidth(), 60);
    EXPECT_FLOAT_EQ(button.getHeight(), 60);
    EXPECT_EQ(button.background->getNumPoints(), 4) << "the default padding resized it with square corners";
    EXPECT_EQ(button.background->fillColor, lm::Color::white);
    EXPECT_EQ(button.pressedFillColor, lm::Color::red);
    EXPECT_EQ(button.textColor, lm::Color::transparent);
    EXPECT_EQ(button.getChild(0), button.background);
    EXPECT_EQ(button.getChild(1), button.label);
    EXPECT_EQ(button.label->position, lm::Point(5, 5));
    EXPECT_FLOAT_EQ(button.label->getWidth(), 50);
    EXPECT_EQ(button.label->textAlignment, lm::LM_ALIGN_CENTER_CENTER);
    EXPECT_EQ(button.label->textColor, lm::Color::transparent);
    EXPECT_FLOAT_EQ(button.paddingLeft, 5);
}

TEST_F(ButtonLayout, AnAutoSizedButtonWrapsItsText)
{
    const lmtest::TestPlatform fonts(nullptr, nullptr);
    Button button;
    button.setAutoSize(true)->setTextSize(20)->setText("Watch");
    const float shortWidth = button.getWidth();
    // The 10 is the default padding, 5 left and 5 right; the height adds up the same way.
    EXPECT_FLOAT_EQ(shortWidth, button.label->getWidth() + 10);
    EXPECT_FLOAT_EQ(button.getHeight(), button.label->getHeight() + 10);
    button.setText("Watch our videos");
    EXPECT_GT(button.getWidth(), shortWidth + 20);
    EXPECT_FLOAT_EQ(button.getWidth(), button.label->getWidth() + 10);
    button.setAutoSize(false);
    // Switching auto size off also changes the alignment, and to the top rather than to the
    // centred default of a new button.
    EXPECT_EQ(button.label->textAlignment, lm::LM_ALIGN_TOP_CENTER);
}

TEST_F(ButtonLayout, PaddingKeepsTheContentAndResizesDropTheCorners)
{
    // The content starts at 50 by 50, and padding is added around it: 10 on each side gives 50 +
    // 20 = 70.
    Button button;
    button.setPadding(10);
    EXPECT_FLOAT_EQ(button.getWidth(), 70);
    EXPECT_FLOAT_EQ(button.getHeight(), 70);
    button.setPadding(2, 4);
    EXPECT_FLOAT_EQ(button.getWidth(), 54) << "2 left and right";
    EXPECT_FLOAT_EQ(button.getHeight(), 58) << "4 above and below";
    // With left and top at 0, the right 2 and bottom 4 remain. The paddings read back are sums of
    // both sides, so the width is 50 + 2 = 52.
    button.setPaddingLeft(0)->setPaddingTop(0);
    EXPECT_FLOAT_EQ(button.getHorizontalPadding(), 2);
    EXPECT_FLOAT_EQ(button.getVerticalPadding(), 4);
    EXPECT_FLOAT_EQ(button.getWidth(), 52);

    button.setCornerRadius(8);
    EXPECT_EQ(button.background->getNumPoints(), 40) << "rounded";
    EXPECT_FLOAT_EQ(button.getWidth(), 52) << "the corner radius keeps the size";
    // setWidth takes the content width, so the button becomes 100 + 2 = 102 wide and its height
    // stays 50 + 4 = 54. The background is rebuilt with four points, so a corner radius has to be
    // set again after a resize.
    button.setWidth(100);
    EXPECT_EQ(button.background->getNumPoints(), 4);
    EXPECT_FLOAT_EQ(button.getWidth(), 102);
    EXPECT_FLOAT_EQ(button.getHeight(), 54);
    button.setHeight(20);
    EXPECT_FLOAT_EQ(button.getWidth(), 102);
    EXPECT_FLOAT_EQ(button.getHeight(), 24);
}

TEST_F(ButtonLayout, ImagesReplaceTheBackgroundPerState)
{
    Button button;
    auto* normal = new lmtest::Probe("normal", lm::Rect(0, 0, 80, 30));
    auto* pressedLook = new lmtest::Probe("pressed", lm::Rect(0, 0, 80, 30));
    // The button takes its size from the image plus padding: 80 + 10 by 30 + 10. The background
    // turns transparent but stays as child 0.
    button.setImage(normal);
    EXPECT_FLOAT_EQ(button.getWidth(), 90);
    EXPECT_FLOAT_EQ(button.getHeight(), 40);
    EXPECT_EQ(button.background->fillColor, lm::Color::transparent);
    EXPECT_EQ(normal->getParent(), &button);
    EXPECT_EQ(normal->position, lm::Point(5, 5));
    button.press(false);
    EXPECT_EQ(normal->getParent(), &button) << "one image serves both states";

    // The button is still pressed here, so the new image replaces the normal one at once instead
    // of at the next press.
    button.setPressedImage(pressedLook);
    EXPECT_EQ(pressedLook->getParent(), &button);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(button.getChild(0), button.background);
    EXPECT_EQ(button.getChild(1), pressedLook);
    button.release(false);
    EXPECT_EQ(pressedLook->getParent(), nullptr);
    EXPECT_EQ(normal->getParent(), &button);

    button.removeImage();
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(button.image, nullptr);
    EXPECT_EQ(button.pressedImage, nullptr) << "removing the image removes the pressed one too";
    // removeImage detaches the images without deleting them, so they belong to the test again.
    delete normal;
    delete pressedLook;
}

TEST_F(ButtonLayout, TogglingShowsTheActiveLookUntilToggledOff)
{
    Button button;
    // The toggled look shares the pressed fill colour, so green marks either state and blue the
    // normal one.
    button.setFillColor(lm::Color::blue)->setPressedFillColor(lm::Color::green);
    button.toggle();
    EXPECT_TRUE(button.isToggled());
    EXPECT_EQ(button.background->fillColor, lm::Color::green);
    // A full press and release while toggled must not fall back to blue; the second toggle does
    // that.
    button.press(false);
    button.release(false);
    EXPECT_EQ(button.background->fillColor, lm::Color::green) << "a release keeps a toggled look";
    button.toggle();
    EXPECT_EQ(button.background->fillColor, lm::Color::blue);
}

}  // namespace
