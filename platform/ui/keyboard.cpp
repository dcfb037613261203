/*
 * Keeps the simulated keyboard's state in one shared object and posts its show and hide
 * notifications. Text inputs report through textInputBegan and textInputEnded, and a count of
 * those editing decides on a later main queue turn whether the keyboard falls. The accessory view
 * is held weakly, and while it lives its height adds to the frame.
 */
#include "platform/ui/keyboard.h"

#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace ui {

Keyboard& Keyboard::shared()
{
    static Keyboard keyboard;
    return keyboard;
}

Rect Keyboard::frame() const
{
    const Rect screen = Screen::main().bounds();
    const auto accessory = accessory_.lock();
    // A 44-point accessory makes the height 260, so on a screen 800 high the frame starts at 540.
    const double height = kHeight + (accessory ? accessory->frame().height() : 0);
    return Rect::make(0, screen.height() - height, screen.width(), height);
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

void Keyboard::removeAccessory()
{
    if (auto accessory = accessory_.lock()) accessory->removeFromSuperview();
    accessory_.reset();
}

void Keyboard::reset()
{
    removeAccessory();
    visible_ = false;
    editing_ = 0;
}

void Keyboard::textInputBegan(const std::shared_ptr<Window>& window, const ViewRef& accessory)
{
    ++editing_;
    // The earlier accessory goes first, or two would lie over the window.
    removeAccessory();
    if (accessory && window) {
        const Rect area = window->bounds();
        const double height = accessory->frame().height();
        accessory->setFrame(Rect::make(area.minX(), area.maxY() - kHeight - height, area.width(), height));
        window->addSubview(accessory);
        accessory_ = accessory;
    }
    // Compared only after the accessory is swapped, because frame() reads its height.
    if (visible_ && frame() == shownFrame_) return;
    visible_ = true;
    shownFrame_ = frame();
    post(UIKeyboardWillShowNotification, shownFrame_);
    post(UIKeyboardDidShowNotification, shownFrame_);
}

void Keyboard::textInputEnded(const ViewRef& accessory)
{
    // Stopping at zero keeps an unmatched end, as after reset(), from cancelling out a later
    // begin.
    if (editing_ > 0) --editing_;
    // If the next field began first, accessory_ may already hold that field's view, which has to
    // stay.
    if (accessory && accessory == accessory_.lock()) removeAccessory();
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
