#pragma once

#include <memory>
#include <string>

#include "lmcode/source/color.h"
#include "lmcode/source/object.h"
#include "tablet/data/globals.h"

namespace ui {
class View;
}

namespace lm {
class RectShape;
class TextBox;
namespace UI {
class Button;
}
}  // namespace lm

namespace OVL::Browse {

// The view of the key window's root view controller, over the GL view; null without one.
std::shared_ptr<ui::View> overlayRootView();

// Sets a text box's face and size to one of the tablet's fonts.
void applyFont(lm::TextBox& box, const FontSpec& font);
// A text box of the width in one of the tablet's fonts, laid out.
lm::TextBox* makeTextBox(int width, const FontSpec& font, const lm::Color& color, const std::string& text = "");
// A rectangle showing a package picture at its own size, origin top left.
lm::RectShape* makePicture(const std::string& path);
// Restarts an object's position tween from where it stands to the target.
void tweenPosition(lm::Object& object, const lm::Point& target, float duration, float delay = 0.0f);
// Restarts a float tween from the value it now has to the target.
void tweenFloat(lm::Tween<float>& tween, float target, float duration);
// The tablet's yellow text buttons: auto-sized, transparent, padded.
lm::UI::Button* makeTextButton(const std::string& text, const FontSpec& font, const lm::Color& color,
                               const lm::Color& pressedColor, float padding);

}  // namespace OVL::Browse
