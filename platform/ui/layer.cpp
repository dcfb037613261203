/*
 * Keeps a tree of layers, each with model properties and running animations. A layer owns its
 * sublayers and is linked to its superlayer weakly. What is shown at a given time comes from
 * applying the animations to a copy of the model, which itself stays unchanged. An animation runs
 * until its run loop item finishes it or it is removed, and its didStop and the transaction groups
 * it joined then hear of the end.
 */
#include "platform/ui/layer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/clock.h"
#include "platform/ui/transaction.h"

namespace ui {

Layer::~Layer()
{
    // Each group was told of an added animation, so it must hear of an end even when the layer
    // goes away first. Animations kept after finishing have no groups left and are not told twice.
    for (auto& running : animations_) {
        if (running.endItem) foundation::RunLoop::main().cancel(running.endItem);
        for (auto& group : running.groups) group->animationEnded(false);
    }
}

LayerProperties Layer::presentation() const { return presentationAt(foundation::sharedClock().now()); }

LayerProperties Layer::presentationAt(double time) const
{
    LayerProperties shown = model_;
    // Applied in the order they were added, so a later animation works on what the earlier ones
    // left.
    for (const auto& running : animations_) running.animation->apply(time, 0, shown);
    return shown;
}

void Layer::setFrame(const Rect& frame)
{
    // The position is where the anchor point falls in the superlayer: x 10 and width 100 with an
    // anchor of 0.5 give 60. The origin of the bounds is left alone.
    model_.bounds.size = frame.size;
    model_.position = {frame.origin.x + model_.anchorPoint.x * frame.size.width,
                       frame.origin.y + model_.anchorPoint.y * frame.size.height};
    setNeedsDisplay();
}

void Layer::setNeedsDisplay()
{
    ++changes_;
    // The root's count covers changes anywhere in its tree, while changes_ covers this layer
    // alone. A layer without a superlayer is its own root and raises both.
    Layer* root = this;
    while (auto parent = root->superlayer_.lock()) root = parent.get();
    ++root->treeChanges_;
}

bool Layer::changesOverTime(double time) const
{
    if (drawsOverTime_ && drawsOverTime_()) return true;
    for (const auto& running : animations_) {
        const double end = running.animation->beginTime + running.animation->activeDuration(0);
        // An endless animation counts as changing at any time; one kept past its finite end no
        // longer does.
        if (!std::isfinite(end) || time < end) return true;
    }
    return mask_ && mask_->treeChangesOverTime(time);
}

bool Layer::treeChangesOverTime(double time) const
{
    // A hidden layer without animations is skipped along with its sublayers. With animations it is
    // still looked at, as the shown properties may differ from the model.
    if (model_.hidden && !hasAnimations()) return false;
    if (changesOverTime(time) || drawingOutdated()) return true;
    for (const auto& sublayer : sublayers_) {
        if (sublayer->treeChangesOverTime(time)) return true;
    }
    return false;
}

void Layer::detach(const std::shared_ptr<Layer>& layer)
{
    if (auto old = layer->superlayer()) {
        old->setNeedsDisplay();
        auto& siblings = old->sublayers_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), layer), siblings.end());
    }
    layer->superlayer_.reset();
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) { insertSublayer(layer, sublayers_.size() + 1); }

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index)
{
    if (!layer || layer.get() == this) return;
    detach(layer);
    // Clamped after detaching, since a move within the same parent shortens the list first: with 3
    // sublayers, moving the first to index 3 ends at index 2.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
    layer->superlayer_ = weak_from_this();
    setNeedsDisplay();
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling)
{
    if (layer.get() == sibling) return;
    // Detached before the search, or the index found could be one too high. In a, b, c, moving a
    // below c leaves b, c, finds index 1 and gives b, a, c. An unknown sibling puts the layer at
    // the bottom.
    detach(layer);
    auto at = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& l) { return l.get() == sibling; });
    insertSublayer(layer, at == sublayers_.end() ? 0 : static_cast<std::size_t>(at - sublayers_.begin()));
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling)
{
    if (layer.get() == sibling) return;
    detach(layer);
    auto at = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& l) { return l.get() == sibling; });
    // One place past the sibling; an unknown sibling puts the layer on top.
    insertSublayer(layer, at == sublayers_.end() ? sublayers_.size() : static_cast<std::size_t>(at - sublayers_.begin()) + 1);
}

void Layer::replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& replacement)
{
    auto at = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& l) { return l.get() == old; });
    if (at == sublayers_.end() || !replacement) return;
    // Taken before the erase, so the replacement gets the old layer's place in the order.
    const auto index = static_cast<std::size_t>(at - sublayers_.begin());
    (*at)->superlayer_.reset();
    sublayers_.erase(at);
    setNeedsDisplay();
    insertSublayer(replacement, index);
}

void Layer::removeFromSuperlayer()
{
    // Keeps this layer alive while the superlayer drops what may be the last other reference. The
    // layer must already be owned by a shared pointer.
    auto self = shared_from_this();
    detach(self);
}

bool Layer::isDescendantOf(const Layer& other) const
{
    for (auto layer = superlayer(); layer; layer = layer->superlayer()) {
        if (layer.get() == &other) return true;
    }
    return false;
}

void Layer::addAnimation(const Animation& animation, std::string key)
{
    // A key of its own lets unnamed animations run side by side, whereas reusing a key stops the
    // animation that holds it.
    if (key.empty()) key = "animation-" + std::to_string(nextAnimationNumber_++);
    removeAnimation(key);
    Running running;
    running.key = key;
    // A clone, so that filling in the begin time does not alter the caller's animation.
    running.animation = animation.clone();
    const double now = foundation::sharedClock().now();
    if (running.animation->beginTime <= 0) running.animation->beginTime = now;
    Transaction::joinOpenTransactions([&](const std::shared_ptr<TransactionGroup>& group) {
        group->animationAdded();
        running.groups.push_back(group);
    });
    const double end = running.animation->beginTime + running.animation->activeDuration(0);
    if (std::isfinite(end)) {
        std::weak_ptr<Layer> weak = weak_from_this();
        // The end item looks for the animation itself, not its key, which a newer animation may
        // have taken. It holds the layer weakly so that waiting does not keep the layer alive. A
        // start 2 seconds ahead and an active duration of 3 fire it after 5.
        const Animation* identity = running.animation.get();
        running.endItem = foundation::RunLoop::main().postAfter(end - now, [weak, identity] {
            if (auto layer = weak.lock()) layer->finish(identity);
        });
    }
    animations_.push_back(std::move(running));
    setNeedsDisplay();
}

void Layer::finish(const Animation* animation)
{
    auto at = std::find_if(animations_.begin(), animations_.end(),
                           [&](const Running& r) { return r.animation.get() == animation; });
    if (at == animations_.end()) return;
    // A copy, because the list must be settled before the callbacks run: they may add or remove
    // animations, which would make the iterator invalid.
    Running running = *at;
    // This item has already run, so stop() must not cancel it.
    running.endItem = 0;
    setNeedsDisplay();
    if (running.animation->removedOnCompletion) {
        animations_.erase(at);
    } else {
        // A kept animation goes on shaping what is shown. With no item and no groups it counts as
        // ended, and removeAnimation then drops it without a second didStop.
        at->endItem = 0;
        at->groups.clear();
    }
    stop(std::move(running), true);
}

void Layer::stop(Running running, bool finished)
{
    if (running.endItem) foundation::RunLoop::main().cancel(running.endItem);
    if (running.animation->didStop) running.animation->didStop(finished);
    for (auto& group : running.groups) group->animationEnded(finished);
}

void Layer::removeAnimation(std::string_view key)
{
    auto at = std::find_if(animations_.begin(), animations_.end(), [&](const Running& r) { return r.key == key; });
    if (at == animations_.end()) return;
    // Taken out of the list before stop() runs didStop, which may change the list.
    Running running = std::move(*at);
    animations_.erase(at);
    setNeedsDisplay();
    // An animation kept after its end has already told of its end.
    if (running.endItem == 0 && running.groups.empty() && std::isfinite(running.animation->activeDuration(0))) return;
    stop(std::move(running), false);
}

void Layer::removeAllAnimations()
{
    while (!animations_.empty()) removeAnimation(animations_.front().key);
}

std::shared_ptr<const Animation> Layer::animationForKey(std::string_view key) const
{
    for (const auto& running : animations_) {
        if (running.key == key) return running.animation;
    }
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& running : animations_) keys.push_back(running.key);
    return keys;
}

AffineTransform Layer::toSuperlayer() const
{
    auto parent = superlayer();
    return model_.toSuperlayer(parent ? &parent->model_ : nullptr);
}

AffineTransform Layer::transformToRoot() const
{
    AffineTransform t = AffineTransform::identity();
    const Layer* layer = this;
    while (layer) {
        auto parent = layer->superlayer();
        if (!parent) break;
        // Goes from this layer upward and leaves out the root's own transform, so the result is in
        // the root's coordinates. It uses model values, not animated ones.
        t = t.concat(layer->toSuperlayer());
        layer = parent.get();
    }
    return t;
}

Point Layer::convertPointTo(Point p, const Layer* other) const
{
    const Point inRoot = transformToRoot().apply(p);
    if (!other) return inRoot;
    auto back = other->transformToRoot().inverted();
    // A transform with no inverse, such as a scale of zero, leaves the point in root coordinates.
    return back ? back->apply(inRoot) : inRoot;
}

}  // namespace ui
