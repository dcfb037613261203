#pragma once

#include <functional>
#include <memory>

#include "platform/ui/pan_gesture_recognizer.h"
#include "platform/ui/view.h"

namespace foundation {
class Timer;
}

namespace ui {

class ScrollView;

// The delegate's calls, each optional, in the platform's order: will begin
// dragging, did scroll (every change of the offset), will end dragging (the
// delegate may move the target offset), did end dragging, will begin and did
// end decelerating, and did end scrolling animation (after an animated
// setContentOffset or scrollRectToVisible). Velocities are in points per
// millisecond in the direction the offset moves.
struct ScrollViewDelegate {
    std::function<void(ScrollView&)> didScroll;
    std::function<void(ScrollView&)> willBeginDragging;
    std::function<void(ScrollView&, Point velocity, Point& targetContentOffset)> willEndDragging;
    std::function<void(ScrollView&, bool decelerate)> didEndDragging;
    std::function<void(ScrollView&)> willBeginDecelerating;
    std::function<void(ScrollView&)> didEndDecelerating;
    std::function<void(ScrollView&)> didEndScrollingAnimation;
};

// A view that shows part of a larger content: the content offset is the
// bounds origin. A pan drags the content (past the edges by half the
// distance when it bounces); on release it decelerates on the shared clock
// to the target offset, or to the nearest page when paging.
class ScrollView : public View {
public:
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kFrameInterval = 1.0 / 60;

    ScrollView();
    ~ScrollView() override;

    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets) { contentInset_ = insets; }
    // The offsets the content may rest at.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    bool pagingEnabled = false;
    bool scrollEnabled = true;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    double decelerationRate = kDecelerationRateNormal;

    // Thin bars along the right and bottom edges that show while the content
    // moves (dragging, decelerating, animating) and fade out once it rests.
    bool showsVerticalScrollIndicator = true;
    bool showsHorizontalScrollIndicator = true;
    EdgeInsets scrollIndicatorInsets() const { return scrollIndicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { scrollIndicatorInsets_ = insets; }
    // The indicator views; null before the content first moved.
    const ViewRef& verticalScrollIndicator() const { return verticalIndicator_; }
    const ViewRef& horizontalScrollIndicator() const { return horizontalIndicator_; }
    // Shows the indicators for a moment without moving the content.
    void flashScrollIndicators();
    static constexpr double kIndicatorThickness = 2.5;
    static constexpr double kIndicatorFadeDelay = 0.3;
    static constexpr double kIndicatorFadeDuration = 0.2;

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    // Scrolls the least distance that shows the rect (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    ScrollViewDelegate delegate;

    void didMoveToSuperview() override;
    void touchesBegan(const TouchEvent& event) override;

protected:
    // Called after every change of the content offset (tables lay out here).
    virtual void contentOffsetChanged();
    // The offset a drag ends at before the delegate sees it (layouts snap).
    virtual Point targetContentOffsetForProposedContentOffset(Point proposed, Point /*velocity*/) { return proposed; }

private:
    enum class Motion { None, Decelerating, Animating };

    void panned(PanGestureRecognizer& pan);
    void endDragging(Point velocityPerSecond);
    Point clamped(Point offset) const;
    Point rubberBanded(Point offset) const;
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    Point pageTarget(Point velocity) const;
    // Moves the offset to `target` over `duration` seconds, frame by frame.
    void startMotion(Motion motion, Point target, double duration);
    void stopMotion();
    void applyOffset(Point offset);
    void showIndicators();
    void placeIndicators();
    // Fades the indicators once the content rests (nothing drags or moves it).
    void fadeIndicatorsWhenResting();

    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<foundation::Timer> timer_;
    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets scrollIndicatorInsets_;
    ViewRef verticalIndicator_;
    ViewRef horizontalIndicator_;
    unsigned indicatorShow_ = 0;
    Point dragStartOffset_;
    Point motionFrom_;
    Point motionTo_;
    double motionStart_ = 0;
    double motionDuration_ = 0;
    Motion motion_ = Motion::None;
    bool dragging_ = false;
    bool decelerating_ = false;
};

}  // namespace ui
