/*
 * Shared building blocks of the browse screens: finding the view for native overlays, making text
 * boxes, pictures and text buttons, and restarting tweens. Font and picture paths are resolved
 * through bundlePath. The make functions return objects created with plain new, so the caller has
 * to take them over, usually by passing them to addChild.
 */
#include "tablet/browse/browse_parts.h"

#include "lmcode/source/button.h"
#include "lmcode/source/easing.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/texture.h"
#include "platform/ui/application.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tablet/core/bundle_path.h"

namespace OVL::Browse {

std::shared_ptr<ui::View> overlayRootView()
{
    const auto window = ui::Application::shared().keyWindow();
    if (!window || !window->rootViewController()) return nullptr;
    return window->rootViewController()->view();
}

void applyFont(lm::TextBox& box, const FontSpec& font)
{
    box.setFont(lm::getFont(bundlePath(font.file), 0), "");
    box.setTextSize(font.size);
}

lm::TextBox* makeTextBox(int width, const FontSpec& font, const lm::Color& color, const std::string& text)
{
    auto* box = new lm::TextBox(width);
    applyFont(*box, font);
    box->textColor = color;
    box->setText(text);
    // Comes after font, size and text, because callers read the box's height right away to place
    // what stands below it.
    box->doLayout();
    return box;
}

lm::RectShape* makePicture(const std::string& path)
{
    return new lm::RectShape(lm::FilePath(bundlePath(path)), 0, lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT);
}

void tweenPosition(lm::Object& object, const lm::Point& target, float duration, float delay)
{
    lm::Tween<lm::Point>& tween = object.positionTween;
    // Resetting first and starting from the present position lets a move that is interrupted
    // halfway turn to its new target without a jump.
    tween.reset();
    tween.startValue = object.position;
    tween.endValue = target;
    tween.setTweenFunction(lm::quadOutFunc).setDuration(duration).setDelay(delay);
    tween.start();
}

void tweenFloat(lm::Tween<float>& tween, float target, float duration)
{
    tween.reset();
    // The tween's target pointer leads to the animated float and must be set before this call.
    tween.startValue = *tween.target;
    tween.endValue = target;
    tween.setTweenFunction(lm::quadOutFunc).setDuration(duration).setDelay(0.0f);
    tween.start();
}

lm::UI::Button* makeTextButton(const std::string& text, const FontSpec& font, const lm::Color& color,
                               const lm::Color& pressedColor, float padding)
{
    auto* button = new lm::UI::Button();
    button->setFont(lm::getFont(bundlePath(font.file), 0));
    button->setTextSize(float(font.size));
    button->setTextColor(color);
    button->setPressedTextColor(pressedColor);
    // Both fills are transparent, so a press shows in the text colour alone.
    button->setFillColor(lm::Color::transparent);
    button->setPressedFillColor(lm::Color::transparent);
    button->setAutoSize(true);
    button->setTextAlignment(lm::LM_ALIGN_TOP_LEFT);
    button->setPadding(padding);
    button->setText(text);
    return button;
}

}  // namespace OVL::Browse
