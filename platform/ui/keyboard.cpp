#include "platform/ui/keyboard.h"

#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/screen.h"

namespace ui {

Keyboard& Keyboard::shared()
{
    static Keyboard keyboard;
    return keyboard;
}

Rect Keyboard::frame() const
{
    const Rect screen = Screen::main().bounds();
    return Rect::make(0, screen.height() - kHeight, screen.width(), kHeight);
}

void Keyboard::post(std::string_view name, const Rect& endFrame)
{
    foundation::Dictionary info;
    info[std::string(UIKeyboardFrameEndUserInfoKey)] = foundation::Value::dictionary(
        {{"x", endFrame.minX()}, {"y", endFrame.minY()}, {"width", endFrame.width()}, {"height", endFrame.height()}});
    info[std::string(UIKeyboardAnimationDurationUserInfoKey)] = kAnimationDuration;
    info[std::string(UIKeyboardAnimationCurveUserInfoKey)] = kAnimationCurve;
    foundation::NotificationCenter::defaultCenter().post(std::string(name), nullptr, info);
}

void Keyboard::textInputBegan()
{
    ++editing_;
    if (visible_) return;
    visible_ = true;
    post(UIKeyboardWillShowNotification, frame());
    post(UIKeyboardDidShowNotification, frame());
}

void Keyboard::textInputEnded()
{
    if (editing_ > 0) --editing_;
    // Moving from one field to the next keeps the keyboard up: it falls only
    // when no field edits on the next turn of the run loop.
    foundation::MainQueue::async([] {
        Keyboard& keyboard = shared();
        if (keyboard.editing_ > 0 || !keyboard.visible_) return;
        keyboard.visible_ = false;
        const Rect below = keyboard.frame().offsetBy(0, kHeight);
        keyboard.post(UIKeyboardWillHideNotification, below);
        keyboard.post(UIKeyboardDidHideNotification, below);
    });
}

}  // namespace ui
