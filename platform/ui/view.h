#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"
#include "platform/ui/layer.h"
#include "platform/ui/touch.h"

namespace ui {

class GestureRecognizer;
class LayoutConstraint;
class Window;

// The object whose root view this is (a view controller): told whenever the
// view enters or leaves a window, so it can send its appearance calls.
class ViewOwner {
public:
    virtual ~ViewOwner() = default;
    virtual void ownedViewDidMoveToWindow(bool inWindow) = 0;
    // After the view laid out its subviews in a layout pass.
    virtual void ownedViewDidLayoutSubviews() {}
};

// How a view follows its superview's size change: the flexible parts share it.
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1 << 0,
    AutoresizingFlexibleWidth = 1 << 1,
    AutoresizingFlexibleRightMargin = 1 << 2,
    AutoresizingFlexibleTopMargin = 1 << 3,
    AutoresizingFlexibleHeight = 1 << 4,
    AutoresizingFlexibleBottomMargin = 1 << 5,
};

// A rectangle of the retained tree, drawn by its layer. Geometry lives in the
// layer (frame, bounds, centre, transform, alpha); setting it inside a view
// animation block animates from what is on screen to the new model value.
// Views are owned by shared_ptr: a superview owns its subviews.
class View : public std::enable_shared_from_this<View> {
public:
    static constexpr double kNoIntrinsicMetric = -1;

    View();
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    template <class T = View, class... Args>
    static std::shared_ptr<T> make(const Rect& frame, Args&&... args)
    {
        auto view = std::make_shared<T>(std::forward<Args>(args)...);
        view->setFrame(frame);
        return view;
    }

    const LayerRef& layer() const { return layer_; }

    // Geometry.
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return layer_->bounds(); }
    void setBounds(const Rect& bounds);
    Point center() const { return layer_->position(); }
    void setCenter(Point center);
    AffineTransform transform() const { return layer_->transform().affine(); }
    void setTransform(const AffineTransform& transform);
    // The layer's full transform, for the 3D scale some screens use.
    void setTransform3D(const Transform3D& transform);

    // Appearance.
    double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha);
    bool isHidden() const { return layer_->isHidden(); }
    void setHidden(bool hidden) { layer_->setHidden(hidden); }
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    std::optional<Color> backgroundColor() const { return layer_->backgroundColor(); }
    void setBackgroundColor(std::optional<Color> color);
    // The tint of this view, or the nearest ancestor's, or the default blue.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    std::shared_ptr<View> viewWithTag(int tag);

    // Tree.
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendantOf(const View* view) const;
    // The window at the top of the tree, if the view is in one.
    virtual std::shared_ptr<Window> window() const;

    // Coordinates between views of one tree (null: the window / root space).
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;

    // Hit testing: the deepest visible, interactive view under the point
    // (in this view's bounds space), front-most subviews first.
    virtual std::shared_ptr<View> hitTest(Point point, const TouchEvent* event);
    virtual bool pointInside(Point point, const TouchEvent* event) const;

    // Layout.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view and its subtree now if any of it needs layout.
    void layoutIfNeeded();
    // Positions the subviews: applies the installed constraints, then the
    // layout handler. Subclasses override and call the base.
    virtual void layoutSubviews();
    // Called on every view of a tree loaded from an interface file, once the whole tree is built.
    virtual void awakeFromNib() {}
    void setLayoutHandler(std::function<void(View&)> handler) { layoutHandler_ = std::move(handler); }

    // Constraints between this view's subviews and this view.
    void addConstraint(std::shared_ptr<LayoutConstraint> constraint);
    void removeConstraint(const LayoutConstraint* constraint);
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizing_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool on) { translatesAutoresizing_ = on; }

    // Sizes. kNoIntrinsicMetric in a dimension means the view has none.
    virtual Size intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    // The smallest size that holds the content at most `targetSize` wide:
    // the subviews' extent after layout for a plain view.
    virtual Size fittingSize(Size targetSize);

    // The view and its subtree as they look now (presentation values), at
    // the main screen's scale; and a new image view showing that picture in
    // the view's frame.
    ImageRef snapshotImage() const;
    std::shared_ptr<View> snapshotView() const;

    // Drawing in bounds coordinates. A view whose drawing depends on its own
    // state calls setNeedsDisplay when that state changes, so that a kept
    // picture of the window (the layer over a GL view) is drawn again.
    virtual void draw(cairo_t* cr, const Rect& bounds);
    void setNeedsDisplay() { layer_->setNeedsDisplay(); }

    // Responder chain.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // Told by the window when this view became or stopped being first responder.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // Typing, delivered to the first responder.
    virtual void insertText(const std::string&) {}
    virtual void deleteBackward() {}
    virtual void returnKeyPressed() {}

    // Touches, after the gesture recognizers saw them.
    virtual void touchesBegan(const TouchEvent&) {}
    virtual void touchesMoved(const TouchEvent&) {}
    virtual void touchesEnded(const TouchEvent&) {}
    virtual void touchesCancelled(const TouchEvent&) {}

    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Tree notifications for subclasses (view controllers hook in here).
    virtual void willMoveToSuperview(View*) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    // After the frame or the centre was set (views that keep something
    // else in step with their place hook in here).
    virtual void frameDidChange() {}
    std::shared_ptr<ViewOwner> owner() const { return owner_.lock(); }
    void setOwner(std::weak_ptr<ViewOwner> owner) { owner_ = std::move(owner); }

protected:
    // True while the drawing changes with time alone (a spinning indicator).
    virtual bool drawsOverTime() const { return false; }
    // Called with the old value while an animation block runs, so the
    // change animates from what is on screen.
    void animateChange(const char* keyPath, const AnimationValue& newValue);

private:
    void attach(const std::shared_ptr<View>& view, std::size_t index);
    void detachFromSuperview();
    void resizeSubviews(Size oldSize);
    void notifyWindowChange();

    LayerRef layer_;
    std::weak_ptr<View> superview_;
    std::weak_ptr<ViewOwner> owner_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::function<void(View&)> layoutHandler_;
    std::optional<Color> tintColor_;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool translatesAutoresizing_ = true;
    bool userInteractionEnabled_ = true;
    bool needsLayout_ = true;
    int tag_ = 0;
};

using ViewRef = std::shared_ptr<View>;

}  // namespace ui
