/*
 * Keeps a tree of views and a matching tree of layers in step: the layer holds geometry and
 * appearance, subviews_ owns the children, and superview_ points back weakly. Insertions and
 * removals go through attach and detachFromSuperview, which change both trees. Setters that can
 * animate call animateChange before they touch the layer, because it reads what is on screen. A
 * size change resizes the subviews by their masks and marks the view for layout; a queued pass
 * then walks down from the top of the tree.
 */
#include "platform/ui/view.h"

#include <algorithm>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/image_view.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

// Lays out the top of the view's tree on the next turn of the main run loop.
void scheduleLayoutPass(const std::weak_ptr<View>& weak)
{
    // The weak pointer keeps a queued pass from prolonging the view's life. The top is looked up
    // when the pass runs, so a view moved in the meantime is laid out with its new tree.
    foundation::MainQueue::async([weak] {
        auto view = weak.lock();
        if (!view) return;
        while (auto parent = view->superview()) view = parent;
        view->layoutIfNeeded();
    });
}

}  // namespace

View::View() : layer_(Layer::make())
{
    // The layer calls back through a raw this pointer, so the destructor has to clear both
    // callbacks: the layer is shared and may outlive the view.
    layer_->setDrawer([this](cairo_t* cr, const Rect& bounds) { draw(cr, bounds); });
    layer_->setDrawerClippedToBounds(true);
    layer_->setDrawsOverTime([this] { return drawsOverTime(); });
}

View::~View()
{
    layer_->setDrawer({});
    layer_->setDrawsOverTime({});
    for (auto& sub : subviews_) sub->superview_.reset();
}

Rect View::frame() const { return layer_->frame(); }

void View::setFrame(const Rect& frame)
{
    const Size oldSize = bounds().size;
    // Only the size is replaced; the bounds origin, and with it any scrolled position of the
    // content, stays.
    Rect newBounds = bounds();
    newBounds.size = frame.size;
    const Point anchor = layer_->anchorPoint();
    // The layer stores a position, not a frame. With the anchor at (0.5, 0.5), a frame at (10, 20)
    // of size 100 by 50 gives position (60, 45).
    const Point newCenter{frame.origin.x + anchor.x * frame.size.width, frame.origin.y + anchor.y * frame.size.height};
    // Both animations are set up before either model value changes, so each starts from the old
    // picture.
    animateChange("position", newCenter);
    animateChange("bounds", newBounds);
    layer_->setPosition(newCenter);
    layer_->setBounds(newBounds);
    // A pure move skips this, so it causes no layout.
    if (oldSize != frame.size) resizeSubviews(oldSize);
    frameDidChange();
}

void View::setBounds(const Rect& bounds)
{
    const Size oldSize = this->bounds().size;
    animateChange("bounds", bounds);
    layer_->setBounds(bounds);
    // Unlike setFrame and setCenter, this does not call frameDidChange.
    if (oldSize != bounds.size) resizeSubviews(oldSize);
}

void View::setCenter(Point center)
{
    animateChange("position", center);
    layer_->setPosition(center);
    frameDidChange();
}

void View::setTransform(const AffineTransform& transform) { setTransform3D(Transform3D::fromAffine(transform)); }

void View::setTransform3D(const Transform3D& transform)
{
    animateChange("transform", transform);
    layer_->setTransform(transform);
}

void View::setAlpha(double alpha)
{
    animateChange("opacity", alpha);
    layer_->setOpacity(alpha);
}

void View::setBackgroundColor(std::optional<Color> color)
{
    // Removing the colour is not animated, as there is no end value to animate to; the layer takes
    // it at once.
    if (color) animateChange("backgroundColor", *color);
    layer_->setBackgroundColor(color);
}

// Turns a property change into an animation when a view animation block is running, and does
// nothing otherwise. It starts from the presentation value, so a change made halfway through an
// earlier animation continues from there without a jump.
void View::animateChange(const char* keyPath, const AnimationValue& newValue)
{
    const auto* context = ViewAnimation::current();
    if (!context) return;
    const auto shown = propertyValue(layer_->presentation(), keyPath);
    if (!shown) return;
    if (*shown == newValue) {
        // Already showing the new value: an earlier change must not carry on past it.
        layer_->removeAnimation(keyPath);
        return;
    }
    BasicAnimation change(keyPath);
    change.fromValue = *shown;
    change.toValue = newValue;
    change.duration = context->duration;
    change.timingFunction = context->options.curve;
    change.autoreverses = context->options.autoreverse;
    if (context->options.repeat) change.repeatCount = Animation::kRepeatForever;
    std::string key = keyPath;
    bool holdsFromValue = true;
    if (context->keyframed) {
        // Each key frame is its own animation; until it starts, an earlier
        // key frame of the same property shows, or else its from value.
        auto& seen = *context->keyframed;
        // The layer and key path together identify a property. Only its first key frame holds the
        // from value during the delay; a later one doing so would cover the key frame still
        // playing.
        const auto entry = std::make_pair(static_cast<const void*>(layer_.get()), std::string(keyPath));
        holdsFromValue = std::find(seen.begin(), seen.end(), entry) == seen.end();
        seen.push_back(entry);
        // The count runs over all properties, so keys stay distinct: position, opacity and
        // position again give "position-keyframe-1", "opacity-keyframe-2" and
        // "position-keyframe-3".
        key += "-keyframe-" + std::to_string(seen.size());
    }
    if (context->options.delay > 0) {
        change.beginTime = foundation::sharedClock().now() + context->options.delay;
        // The model value is set to the new value right after this call. Filling backwards shows
        // the old value until beginTime; without it the view would jump ahead during the delay.
        if (holdsFromValue) change.fillMode = FillMode::Backwards;
    }
    layer_->addAnimation(change, key);
}

Color View::tintColor() const
{
    for (const View* view = this; view; view = view->superview().get()) {
        if (view->tintColor_) return *view->tintColor_;
    }
    return Color::rgba(0.0, 122 / 255.0, 1.0);
}

void View::setTintColor(std::optional<Color> color)
{
    tintColor_ = color;
    setNeedsDisplay();
}

// Searches depth first, with the view itself before its subviews. Tags start at 0, so asking for 0
// on an untagged view returns that view.
std::shared_ptr<View> View::viewWithTag(int tag)
{
    if (tag_ == tag) return shared_from_this();
    for (auto& sub : subviews_) {
        if (auto found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

void View::attach(const std::shared_ptr<View>& view, std::size_t index)
{
    // Refuses null, the view itself and its own ancestors; putting an ancestor inside would close
    // a cycle of owning pointers and make upward walks endless.
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    // Remembered before the detach, so that a move within one window sends no window notices.
    const auto oldWindow = view->window();
    view->willMoveToSuperview(this);
    view->detachFromSuperview();
    // Clamped after the detach, because removing the view from this same parent shortens the list
    // by one.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = weak_from_this();
    // The layer goes below the layer of the next subview, above extra sublayers.
    if (index + 1 < subviews_.size()) layer_->insertSublayerBelow(view->layer_, subviews_[index + 1]->layer_.get());
    else layer_->addSublayer(view->layer_);
    view->didMoveToSuperview();
    if (view->window() != oldWindow) view->notifyWindowChange();
}

void View::detachFromSuperview()
{
    auto parent = superview();
    if (!parent) return;
    // The parent's list may hold the last reference; this one keeps the view alive after the
    // erase.
    auto self = shared_from_this();
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    superview_.reset();
    layer_->removeFromSuperlayer();
}

// The index is past the end on purpose: attach clamps it, so the view ends up in front even if it
// was already a subview here.
void View::addSubview(const std::shared_ptr<View>& view) { attach(view, subviews_.size() + 1); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) { attach(view, index); }

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling)
{
    if (view.get() == sibling) return;
    // Detaching first makes the sibling's index right. To put A below C in [A, B, C], the list
    // becomes [B, C], C is found at 1, and the result is [B, A, C]; with A still listed, index 2
    // would put it above C. An unknown sibling means the front.
    if (view->superview().get() == this) view->detachFromSuperview();
    auto at = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
    attach(view, at == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(at - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling)
{
    if (view.get() == sibling) return;
    if (view->superview().get() == this) view->detachFromSuperview();
    auto at = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
    attach(view, at == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(at - subviews_.begin()) + 1);
}

void View::removeFromSuperview()
{
    auto parent = superview();
    if (!parent) return;
    auto self = shared_from_this();
    const auto oldWindow = window();
    willMoveToSuperview(nullptr);
    // Focus must be given up while the view is still attached, since resignFirstResponder finds
    // the window through the superviews.
    if (oldWindow && oldWindow->firstResponder() && oldWindow->firstResponder()->isDescendantOf(this)) {
        oldWindow->firstResponder()->resignFirstResponder();
    }
    if (oldWindow && isFirstResponder()) resignFirstResponder();
    detachFromSuperview();
    didMoveToSuperview();
    if (oldWindow) notifyWindowChange();
}

void View::bringSubviewToFront(const View* view)
{
    auto at = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    if (at == subviews_.end()) return;
    // This copy of the pointer keeps the view alive between the erase and the reinsertion.
    auto keep = *at;
    subviews_.erase(at);
    subviews_.push_back(keep);
    layer_->addSublayer(keep->layer_);
}

void View::sendSubviewToBack(const View* view)
{
    auto at = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    if (at == subviews_.end()) return;
    auto keep = *at;
    subviews_.erase(at);
    subviews_.insert(subviews_.begin(), keep);
    layer_->insertSublayer(keep->layer_, 0);
}

// A view counts as its own descendant, which attach and removeFromSuperview rely on.
bool View::isDescendantOf(const View* view) const
{
    for (const View* v = this; v; v = v->superview().get()) {
        if (v == view) return true;
    }
    return false;
}

std::shared_ptr<Window> View::window() const
{
    auto parent = superview();
    return parent ? parent->window() : nullptr;
}

void View::notifyWindowChange()
{
    didMoveToWindow();
    // Iterates over a copy, since the hooks may add or remove subviews. The owner is told last,
    // when the whole subtree has heard of the change.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->notifyWindowChange();
    if (auto owner = owner_.lock()) owner->ownedViewDidMoveToWindow(window() != nullptr);
}

Point View::convertPointTo(Point point, const View* view) const { return layer_->convertPointTo(point, view ? view->layer_.get() : nullptr); }

Point View::convertPointFrom(Point point, const View* view) const
{
    if (!view) {
        auto back = layer_->transformToRoot().inverted();
        // A transform without an inverse, such as a scale to zero, leaves the point unchanged.
        return back ? back->apply(point) : point;
    }
    return view->convertPointTo(point, this);
}

Rect View::convertRectTo(const Rect& rect, const View* view) const
{
    AffineTransform t = layer_->transformToRoot();
    // Goes through root space: out of this view, then into the other. If the other transform has
    // no inverse, the result stays in root coordinates.
    if (view) t = t.concat(view->layer_->transformToRoot().inverted().value_or(AffineTransform{}));
    return t.apply(rect);
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const
{
    AffineTransform t = view ? view->layer_->transformToRoot() : AffineTransform{};
    t = t.concat(layer_->transformToRoot().inverted().value_or(AffineTransform{}));
    return t.apply(rect);
}

bool View::pointInside(Point point, const TouchEvent*) const { return bounds().contains(point); }

std::shared_ptr<View> View::hitTest(Point point, const TouchEvent* event)
{
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
    // Tested before the subviews, so the part of a subview that sticks out of its parent gets no
    // touches unless pointInside is overridden.
    if (!pointInside(point, event)) return nullptr;
    // Later subviews lie in front, so the search runs backwards and the first hit wins.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const auto& sub = *it;
        const auto toSub = sub->layer_->toSuperlayer().inverted();
        // A subview whose transform cannot be inverted has no point to test and is skipped.
        if (!toSub) continue;
        if (auto hit = sub->hitTest(toSub->apply(point), event)) return hit;
    }
    return shared_from_this();
}

void View::resizeSubviews(Size oldSize)
{
    setNeedsLayout();
    if (!autoresizesSubviews_) return;
    const Size newSize = bounds().size;
    const double dw = newSize.width - oldSize.width;
    const double dh = newSize.height - oldSize.height;
    for (auto& sub : subviews_) {
        const unsigned mask = sub->autoresizingMask_;
        if (mask == AutoresizingNone || !sub->translatesAutoresizing_) continue;
        Rect f = sub->frame();
        auto share = [](double delta, bool flexStart, bool flexSize, bool flexEnd, double start,
                        double size, double end, double& outStart, double& outSize) {
            // A width growing from 100 to 200, with left margin 20, size 60 and right margin 20,
            // both margins flexible: flexible is 40, each margin gains 100 * 20 / 40 = 50, so the
            // subview moves to 70 and stays 60 wide.
            const double flexible = (flexStart ? start : 0) + (flexSize ? size : 0) + (flexEnd ? end : 0);
            const int parts = int(flexStart) + int(flexSize) + int(flexEnd);
            outStart = start;
            outSize = size;
            if (parts == 0) return;
            // Flexible parts share the change in proportion to their sizes,
            // or equally when they are all zero.
            auto portion = [&](bool on, double length) {
                if (!on) return 0.0;
                return flexible > 0 ? delta * length / flexible : delta / parts;
            };
            outStart = start + portion(flexStart, start);
            outSize = size + portion(flexSize, size);
        };
        double x, w, y, h;
        share(dw, mask & AutoresizingFlexibleLeftMargin, mask & AutoresizingFlexibleWidth,
              mask & AutoresizingFlexibleRightMargin, f.minX(), f.width(), oldSize.width - f.maxX(), x, w);
        share(dh, mask & AutoresizingFlexibleTopMargin, mask & AutoresizingFlexibleHeight,
              mask & AutoresizingFlexibleBottomMargin, f.minY(), f.height(), oldSize.height - f.maxY(), y, h);
        // setFrame resizes the next level in turn, and inside an animation block it animates these
        // subviews too.
        sub->setFrame(Rect::make(x, y, w, h));
    }
}

void View::setNeedsLayout()
{
    // While the flag is set, repeated calls queue no further passes.
    if (needsLayout_) return;
    needsLayout_ = true;
    scheduleLayoutPass(weak_from_this());
}

void View::layoutIfNeeded()
{
    if (needsLayout_) {
        // Cleared before the layout runs, so a setNeedsLayout made during it queues another pass
        // instead of being lost.
        needsLayout_ = false;
        layoutSubviews();
        if (auto owner = owner_.lock()) owner->ownedViewDidLayoutSubviews();
    }
    // Subviews follow after the parent has placed them, so they lay out at their new sizes. The
    // copy allows layout code to change the tree.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->layoutIfNeeded();
}

void View::layoutSubviews()
{
    ui::applyConstraints(*this);
    // Runs after the constraints and so has the last word on frames.
    if (layoutHandler_) layoutHandler_(*this);
}

void View::addConstraint(std::shared_ptr<LayoutConstraint> constraint)
{
    if (!constraint) return;
    constraint->setOwner(shared_from_this());
    for (const auto& item : {constraint->firstItem(), constraint->secondItem()}) {
        // A direct subview named by a constraint stops following its autoresizing mask, which
        // would otherwise compete with the constraint. removeConstraint does not switch the mask
        // back on.
        if (item && item->superview().get() == this) item->translatesAutoresizing_ = false;
    }
    constraints_.push_back(std::move(constraint));
    setNeedsLayout();
}

void View::removeConstraint(const LayoutConstraint* constraint)
{
    constraints_.erase(std::remove_if(constraints_.begin(), constraints_.end(),
                                      [&](const auto& c) { return c.get() == constraint; }),
                       constraints_.end());
    setNeedsLayout();
}

Size View::sizeThatFits(Size) const
{
    const Size intrinsic = intrinsicContentSize();
    const Size current = bounds().size;
    // A negative metric means there is no intrinsic size in that dimension, so the current one is
    // kept.
    return {intrinsic.width >= 0 ? intrinsic.width : current.width, intrinsic.height >= 0 ? intrinsic.height : current.height};
}

void View::sizeToFit()
{
    Rect f = frame();
    f.size = sizeThatFits(f.size);
    setFrame(f);
}

// Measures by really laying out: the bounds take the target width and the subviews get new frames,
// which remain afterwards. A view with both intrinsic dimensions returns them before any of this.
Size View::fittingSize(Size targetSize)
{
    const Size intrinsic = intrinsicContentSize();
    if (intrinsic.width >= 0 && intrinsic.height >= 0) return intrinsic;
    Rect b = bounds();
    if (targetSize.width > 0) {
        b.size.width = targetSize.width;
        setBounds(b);
    }
    double fitted = 0;
    ui::applyConstraints(*this, &fitted);
    if (layoutHandler_) layoutHandler_(*this);
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->layoutIfNeeded();
    // The height starts from what the constraints asked for and grows to the lowest visible
    // subview: 52 from the constraints and a subview ending at 40 give 52. The target height is
    // not used.
    double maxX = 0, maxY = fitted;
    for (const auto& sub : subviews_) {
        if (sub->isHidden()) continue;
        const Rect f = sub->frame();
        maxX = std::max(maxX, f.maxX() - b.minX());
        maxY = std::max(maxY, f.maxY() - b.minY());
    }
    return {targetSize.width > 0 ? targetSize.width : maxX, maxY};
}

void View::draw(cairo_t*, const Rect&) {}

ImageRef View::snapshotImage() const { return Renderer::renderImage(*layer_, Screen::main().scale()); }

std::shared_ptr<View> View::snapshotView() const
{
    auto snapshot = make<ImageView>(frame(), snapshotImage());
    return snapshot;
}

bool View::becomeFirstResponder()
{
    auto win = window();
    if (!win || !canBecomeFirstResponder()) return false;
    return win->makeFirstResponder(shared_from_this());
}

bool View::resignFirstResponder()
{
    auto win = window();
    // A view that does not hold the focus must not clear it for the one that does.
    if (!win || win->firstResponder().get() != this) return false;
    return win->makeFirstResponder(nullptr);
}

bool View::isFirstResponder() const
{
    auto win = window();
    return win && win->firstResponder().get() == this;
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    if (!recognizer) return;
    // A recognizer belongs to one view. It leaves the old one first, since removal clears its view
    // pointer and would otherwise wipe out the new one.
    if (auto old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
    recognizers_.push_back(recognizer);
    recognizer->setView(weak_from_this());
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    auto at = std::find_if(recognizers_.begin(), recognizers_.end(), [&](const auto& r) { return r.get() == recognizer; });
    if (at == recognizers_.end()) return;
    (*at)->setView({});
    recognizers_.erase(at);
}

}  // namespace ui
