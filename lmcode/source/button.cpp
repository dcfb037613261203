/*
 * Input events set the pressed and toggled flags, and updateState turns those flags into colours
 * and attached images. A change of text, font or padding ends in setSize when it affects the size,
 * which fits the background around the content and places the label and images at the padding
 * corner. Messages are sent from the event path or on request through the send arguments, so
 * setters and toggle calls are silent. Images are attached and detached as the state changes, but
 * never deleted here.
 */
#include "lmcode/source/button.h"

#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"

namespace lm::UI {

Button::Button()
{
    // The background and label must exist before setPadding and updateState, which use both
    // without a null check.
    background = addChild(new RectShape(50, 50, 5));
    label = addChild(new TextBox(50, 50));
    label->setTextAlignment(LM_ALIGN_CENTER_CENTER);
    label->textColor = Color::black;
    setPadding(5);
    addEvent(LM_MOUSE_DOWN_INSIDE_EVENT, this, "", Dictionary());
    addEvent(LM_MOUSE_UP_EVERYWHERE_EVENT, this, "", Dictionary());
    addEvent(LM_TOUCH_BEGAN_INSIDE_EVENT, this, "", Dictionary());
    addEvent(LM_TOUCH_ENDED_EVERYWHERE_EVENT, this, "", Dictionary());
    addEvent(LM_TOUCH_CANCELLED_EVENT, this, "", Dictionary());
    // Inside a constructor this runs Button's own version, so a derived class with its own look
    // has to call its updateState itself.
    updateState();
}

Button::~Button() = default;

void Button::eventHandler(Event& event)
{
    switch (event.type) {
    case LM_MOUSE_DOWN_INSIDE_EVENT:
    case LM_TOUCH_BEGAN_INSIDE_EVENT:
        press(true);
        break;
    case LM_MOUSE_UP_EVERYWHERE_EVENT:
    case LM_TOUCH_ENDED_EVERYWHERE_EVENT:
        // The "everywhere" events also arrive for touches that began outside, so an end without a
        // press is ignored.
        if (pressed) {
            if (toggleMode) {
                // Toggling comes before the release, so the look goes straight to the new toggled
                // state and the toggled message is sent ahead of the released one.
                toggle();
                sendToggledMessage();
            }
            release(true);
        }
        break;
    case LM_TOUCH_CANCELLED_EVENT:
        if (pressed) {
            release(false);
        }
        break;
    default:
        break;
    }
}

void Button::press(bool send)
{
    pressed = true;
    updateState();
    if (send) {
        sendPressedMessage();
    }
}

void Button::release(bool send)
{
    pressed = false;
    updateState();
    if (send) {
        sendReleasedMessage();
    }
}

Button* Button::setToggleMode(bool on)
{
    toggleMode = on;
    return this;
}

// Sends no message; eventHandler does that itself after a touch.
Button* Button::toggle()
{
    return toggled ? toggleOff() : toggleOn();
}

Button* Button::toggleOn()
{
    toggled = true;
    updateState();
    return this;
}

Button* Button::toggleOff()
{
    toggled = false;
    updateState();
    return this;
}

Button* Button::setAutoSize(bool on)
{
    autoSize = on;
    label->useTextBounds(on);
    if (on) {
        // setSize leaves the label's box alone while autoSize is on, so the room for the layout is
        // given here. Both branches replace the alignment, so a custom one must be set after this
        // call.
        label->setSize(2000, 100);
        label->setTextAlignment(LM_ALIGN_TOP_LEFT);
    } else {
        label->setTextAlignment(LM_ALIGN_TOP_CENTER);
    }
    labelChanged();
    return this;
}

Button* Button::setText(const std::string& text)
{
    label->setText(text);
    labelChanged();
    return this;
}

Button* Button::setFont(Font* font)
{
    label->setFont(font, LM_TEXT_STYLE_REGULAR);
    labelChanged();
    return this;
}

Button* Button::setTextSize(float size)
{
    // The fraction is cut off, so 14.9 becomes 14; zero and negative sizes become 0.
    label->setTextSize(size > 0 ? int(size) : 0);
    labelChanged();
    return this;
}

Button* Button::setTextAlignment(int code)
{
    label->setTextAlignment(code);
    labelChanged();
    return this;
}

void Button::labelChanged()
{
    // The layout must come first, because autoSize reads the label's size from it.
    label->doLayout();
    if (autoSize) {
        setSize(label->getWidth(), label->getHeight());
    }
}

Button* Button::setTextColor(const Color& color)
{
    textColor = color;
    // The pressed colour is overwritten as well, so setPressedTextColor has to come after this
    // call. The fill colours work the same way.
    pressedTextColor = color;
    updateState();
    return this;
}

Button* Button::setPressedTextColor(const Color& color)
{
    pressedTextColor = color;
    updateState();
    return this;
}

Button* Button::setFillColor(const Color& color)
{
    fillColor = color;
    pressedFillColor = color;
    updateState();
    return this;
}

Button* Button::setPressedFillColor(const Color& color)
{
    pressedFillColor = color;
    updateState();
    return this;
}

Button* Button::setImage(Object* newImage)
{
    removeImage();
    image = newImage;
    // The same object now stands for both states. A separate pressed image has to be set after
    // this call, and so do fill colours, which are made transparent below.
    setPressedImage(newImage);
    setSize(newImage->getWidth(), newImage->getHeight());
    fillColor = Color::transparent;
    pressedFillColor = Color::transparent;
    updateState();
    return this;
}

Button* Button::setPressedImage(Object* newImage)
{
    removePressedImage();
    pressedImage = newImage;
    newImage->position = Point(paddingLeft, paddingTop, 0);
    updateState();
    return this;
}

void Button::removeImage()
{
    if (image != nullptr) {
        removeChild(image, false);
        // Cleared before updateState, which would otherwise attach the image again.
        image = nullptr;
    }
    removePressedImage();
    updateState();
}

void Button::removePressedImage()
{
    if (pressedImage != nullptr) {
        removeChild(pressedImage, false);
        pressedImage = nullptr;
    }
    updateState();
}

Button* Button::setWidth(float width)
{
    // The node's height includes the padding while setSize takes the content's, so it is
    // subtracted: 60 with padding 5 above and below passes 50.
    return setSize(width, getHeight() - getVerticalPadding());
}

Button* Button::setHeight(float height)
{
    return setSize(getWidth() - getHorizontalPadding(), height);
}

Button* Button::setSize(float width, float height)
{
    // Content of 100 × 40 with padding 5 on each side gives a 110 × 50 background.
    background->reshape(width + getHorizontalPadding(), height + getVerticalPadding(), 0);
    if (!autoSize) {
        label->setSize(int(width), int(height));
    }
    const Point contentCorner(paddingLeft, paddingTop, 0);
    // The hidden image is moved too, so it is in place when its state comes.
    for (Object* placed : {static_cast<Object*>(label), image, pressedImage}) {
        if (placed != nullptr) {
            placed->position = contentCorner;
        }
    }
    label->doLayout();
    return this;
}

Button* Button::setCornerRadius(float radius)
{
    background->reshape(background->getWidth(), background->getHeight(), radius);
    return this;
}

Button* Button::setPadding(float padding)
{
    return setPadding(padding, padding, padding, padding);
}

Button* Button::setPadding(float horizontal, float vertical)
{
    // setPadding(10, 4) gives 4 at the top and bottom and 10 at the right and left.
    return setPadding(vertical, horizontal, vertical, horizontal);
}

Button* Button::setPadding(float top, float right, float bottom, float left)
{
    // The content size must be worked out with the old padding, before the fields change. A button
    // 60 wide with 5 on both sides has 50 of content; with 10 on both sides it becomes 70 wide.
    const float contentWidth = getWidth() - getHorizontalPadding();
    const float contentHeight = getHeight() - getVerticalPadding();
    paddingTop = top;
    paddingRight = right;
    paddingBottom = bottom;
    paddingLeft = left;
    return setSize(contentWidth, contentHeight);
}

Button* Button::setPaddingTop(float padding)
{
    return setPadding(padding, paddingRight, paddingBottom, paddingLeft);
}

Button* Button::setPaddingRight(float padding)
{
    return setPadding(paddingTop, padding, paddingBottom, paddingLeft);
}

Button* Button::setPaddingBottom(float padding)
{
    return setPadding(paddingTop, paddingRight, padding, paddingLeft);
}

Button* Button::setPaddingLeft(float padding)
{
    return setPadding(paddingTop, paddingRight, paddingBottom, padding);
}

void Button::sendPressedMessage()
{
    MessageCenter::broadcastMessage(UI_BUTTON_PRESSED_MESSAGE, this, dictionary);
}

void Button::sendReleasedMessage()
{
    MessageCenter::broadcastMessage(UI_BUTTON_RELEASED_MESSAGE, this, dictionary);
}

void Button::sendToggledMessage()
{
    MessageCenter::broadcastMessage(isToggled() ? UI_BUTTON_TOGGLED_ON_MESSAGE : UI_BUTTON_TOGGLED_OFF_MESSAGE, this,
                                    dictionary);
}

void Button::showImage(Object* shown)
{
    if (shown->getParent() != this) {
        addChild(shown);
    }
    // The background goes to the back last, which leaves the order background, image, label.
    moveChildToBack(shown);
    moveChildToBack(background);
}

void Button::updateState()
{
    // The virtual getters are asked rather than the fields, so a derived class can redefine what
    // counts as active.
    if (isPressed() || isToggled()) {
        background->fillColor = pressedFillColor;
        if (image != nullptr) {
            // Detaching comes before showing, since image and pressedImage may be the same object;
            // the other order would remove the picture just shown.
            removeChild(image, false);
        }
        if (pressedImage != nullptr) {
            showImage(pressedImage);
        } else {
            label->textColor = pressedTextColor;
        }
    } else {
        background->fillColor = fillColor;
        if (pressedImage != nullptr) {
            removeChild(pressedImage, false);
        }
        if (image != nullptr) {
            showImage(image);
        } else {
            label->visible = true;
            label->textColor = textColor;
        }
    }
}

}  // namespace lm::UI
