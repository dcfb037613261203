#pragma once

#include <string_view>

#include "platform/ui/geometry.h"

namespace ui {

inline constexpr std::string_view UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr std::string_view UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr std::string_view UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr std::string_view UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
// User info of the keyboard notifications: the end frame as a dictionary
// of "x", "y", "width" and "height" (screen points), the animation's
// duration in seconds and its curve (7, the keyboard's own).
inline constexpr std::string_view UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr std::string_view UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr std::string_view UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// The on-screen keyboard, simulated: it rises when a text field or text view
// starts editing and falls when the last one stops, telling the default
// notification center as the platform does. Typing itself comes from the
// window host's keyboard.
class Keyboard {
public:
    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;

    static Keyboard& shared();
    bool isVisible() const { return visible_; }
    Rect frame() const;

    void textInputBegan();
    void textInputEnded();
    // Down, with nothing editing (test set-up).
    void reset()
    {
        visible_ = false;
        editing_ = 0;
    }

private:
    void post(std::string_view name, const Rect& endFrame);

    bool visible_ = false;
    int editing_ = 0;
};

}  // namespace ui
