#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/ui/pan_gesture_recognizer.h"
#include "platform/ui/view_controller.h"

namespace ui {

// A side-menu container: the top screen covers the container; anchoring it
// to the left slides it away until only the peek amount shows and uncovers
// the under-right screen beneath (the reveal amount wide). Resetting slides
// it back. The pan gesture, once added to a view (usually the top view),
// drags the top view between the two and settles on the nearer end.
class SlidingViewController : public ViewController {
public:
    static constexpr std::string_view kUnderRightWillAppearNotification = "SlidingViewUnderRightWillAppear";
    static constexpr std::string_view kUnderRightWillDisappearNotification = "SlidingViewUnderRightWillDisappear";
    static constexpr double kAnimationDuration = 0.25;

    enum class Position { Centered, AnchoredLeft };

    SlidingViewController();

    ViewControllerRef topViewController() const { return top_; }
    virtual void setTopViewController(const ViewControllerRef& controller);
    ViewControllerRef underRightViewController() const { return underRight_; }
    void setUnderRightViewController(const ViewControllerRef& controller);

    double anchorLeftPeekAmount() const;
    void setAnchorLeftPeekAmount(double peek);
    double anchorLeftRevealAmount() const;
    void setAnchorLeftRevealAmount(double reveal);
    // The under-right view keeps the reveal amount's width.
    bool underRightWidthFixedToReveal = false;

    Position topViewPosition() const { return position_; }
    void anchorTopViewToLeft(bool animated, std::function<void()> completion = {});
    void resetTopView(bool animated, std::function<void()> completion = {});

    const std::shared_ptr<PanGestureRecognizer>& panGesture() const { return pan_; }

    void loadView() override;
    std::vector<ViewControllerRef> appearanceChildren() override;

private:
    // Starts showing or hiding the menu: the notification, the menu's view
    // under the top view, and the menu's will-appear or will-disappear call
    // (which the end of the latest slide completes).
    void showUnderRight(bool animated);
    void hideUnderRight(bool animated);
    // Slides the top view; only the latest slide ends the menu's appearance
    // transition (and, once centred, takes the menu's view out of the window).
    void slideTopView(double x, bool animated, std::function<void()> completion);
    void moveTopView(double x, bool animated, std::function<void()> completion);
    void layoutUnderRight();
    void panned(PanGestureRecognizer& pan);
    double width() const;

    ViewControllerRef top_;
    ViewControllerRef underRight_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    // The reveal amount when set directly, else width minus the peek.
    double revealAmount_ = 0;
    Position position_ = Position::Centered;
    double panStartX_ = 0;
    bool underRightShown_ = false;
    bool appearancePending_ = false;
    unsigned slide_ = 0;
};

}  // namespace ui
