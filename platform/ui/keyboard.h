#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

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
// notification center as the platform does. Its keys are not drawn (typing
// comes from the window host's keyboard), but the editing view's input
// accessory view is: the keyboard lays it over the window, as wide as the
// window, right above the keys' area at the window's bottom, and takes it
// away when that view stops editing. The keyboard's frame takes the
// accessory in, as on the platform; when editing moves to a view whose
// accessory is another height, the keyboard tells its new frame with a
// second will/did show.
class Keyboard {
public:
    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;

    static Keyboard& shared();
    bool isVisible() const { return visible_; }
    // The keys' area and the accessory view above it, in screen points.
    Rect frame() const;

    void textInputBegan(const std::shared_ptr<Window>& window, const ViewRef& accessory);
    void textInputEnded(const ViewRef& accessory);
    // Down, with nothing editing and no accessory view (test set-up).
    void reset();

private:
    void post(std::string_view name, const Rect& endFrame);
    void removeAccessory();

    bool visible_ = false;
    int editing_ = 0;
    std::weak_ptr<View> accessory_;
    Rect shownFrame_;
};

}  // namespace ui
