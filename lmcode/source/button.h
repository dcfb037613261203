#pragma once

#include <string>

#include "lmcode/source/color.h"
#include "lmcode/source/dictionary.h"
#include "lmcode/source/object.h"

namespace lm {

class Event;
class Font;
class RectShape;
class TextBox;

namespace UI {

// Broadcast by buttons with the button as sender and its dictionary as payload.
inline constexpr const char* UI_BUTTON_PRESSED_MESSAGE = "UI_BUTTON_PRESSED_MESSAGE";
inline constexpr const char* UI_BUTTON_RELEASED_MESSAGE = "UI_BUTTON_RELEASED_MESSAGE";
inline constexpr const char* UI_BUTTON_TOGGLED_ON_MESSAGE = "UI_BUTTON_TOGGLED_ON_MESSAGE";
inline constexpr const char* UI_BUTTON_TOGGLED_OFF_MESSAGE = "UI_BUTTON_TOGGLED_OFF_MESSAGE";

// A node with a background rectangle, an optional image per state and a
// text label (transparent until a text colour is set), that changes its look while pressed or toggled and announces
// presses, releases and toggles as messages (delivered on the next frame).
//
// A touch (or mouse button) going down inside presses it; ending anywhere
// releases it, in toggle mode toggling it first. A cancelled touch (the
// platform took it over) only releases it: no toggle and no released
// message, so nothing acts on a touch the person did not finish.
//
// Tablet buttons derive from it and redefine updateState (their own looks),
// eventHandler and messageHandler. The content size excludes the padding;
// the background spans content plus padding. Setters return the button.
class Button : public Object {
public:
    Button();
    ~Button() override;

    void eventHandler(Event& event) override;

    virtual void press(bool send);
    virtual void release(bool send);
    virtual bool isPressed() const { return pressed; }
    virtual Button* setToggleMode(bool on);
    virtual Button* toggle();
    virtual Button* toggleOn();
    virtual Button* toggleOff();
    virtual bool isToggled() const { return toggled; }
    // The button follows its text: the label's bounds follow the laid-out
    // text and every label change resizes the content to it.
    virtual Button* setAutoSize(bool on);
    // Plain text or markup.
    virtual Button* setText(const std::string& text);
    // The label's regular face.
    virtual Button* setFont(Font* font);
    // Whole points.
    virtual Button* setTextSize(float size);
    virtual Button* setTextAlignment(int code);
    virtual Button* setTextColor(const Color& color);
    virtual Button* setPressedTextColor(const Color& color);
    // The normal and the pressed fill colour.
    virtual Button* setFillColor(const Color& color);
    virtual Button* setPressedFillColor(const Color& color);
    // Shows the image (not owned while detached) in both states until a
    // pressed image is set, sizes the content to it and hides the background.
    virtual Button* setImage(Object* newImage);
    virtual Button* setPressedImage(Object* newImage);
    // Detach without deleting; removeImage also removes the pressed image.
    virtual void removeImage();
    virtual void removePressedImage();
    // Content sizes; a resize rebuilds the background with square corners.
    virtual Button* setWidth(float width);
    virtual Button* setHeight(float height);
    virtual Button* setSize(float width, float height);
    virtual Button* setCornerRadius(float radius);
    // The content keeps its size; the background grows or shrinks around it.
    virtual Button* setPadding(float padding);
    virtual Button* setPadding(float horizontal, float vertical);
    virtual Button* setPadding(float top, float right, float bottom, float left);
    virtual Button* setPaddingTop(float padding);
    virtual Button* setPaddingRight(float padding);
    virtual Button* setPaddingBottom(float padding);
    virtual Button* setPaddingLeft(float padding);
    virtual float getHorizontalPadding() const { return paddingLeft + paddingRight; }
    virtual float getVerticalPadding() const { return paddingTop + paddingBottom; }
    virtual void sendPressedMessage();
    virtual void sendReleasedMessage();
    virtual void sendToggledMessage();
    // The look of the state: active (pressed or toggled) or normal.
    virtual void updateState();

    // Payload of the button's messages; the owner puts its own keys in it.
    Dictionary dictionary;
    RectShape* background = nullptr;
    Color fillColor = Color::white;
    Color pressedFillColor = Color::red;
    // Transparent until set, so a label stays invisible until then.
    Color textColor;
    Color pressedTextColor;
    Object* image = nullptr;
    Object* pressedImage = nullptr;
    // Always a child; its box is the content size unless autoSize.
    TextBox* label = nullptr;
    bool autoSize = false;
    float paddingTop = 0;
    float paddingLeft = 0;
    float paddingBottom = 0;
    float paddingRight = 0;
    bool toggleMode = false;
    bool pressed = false;
    bool toggled = false;

private:
    // Lays the label out again; with autoSize the content takes its size.
    void labelChanged();
    // Attaches the state's image behind the label and the background behind it.
    void showImage(Object* shown);
};

}  // namespace UI
}  // namespace lm
