/*
 * Keeps a tree of nodes and moves the actions running on them. advance reads the clock once and
 * walks the tree through collect, which updates a node's runs, then its own simulation, then its
 * children; the completions gathered on the way are called last. Actions may change the runs or
 * the tree during the walk, so it goes over copies and checks each entry again. Parents own their
 * children, while the pointer back is raw and has to be cleared on removal.
 */
#include "platform/sprite/node.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/clock.h"

namespace sprite {

NodeRef Node::sprite(TextureRef texture)
{
    auto node = make();
    if (texture) {
        node->setSize(texture->size());
        node->setTexture(std::move(texture));
    }
    return node;
}

void Node::addChild(NodeRef child)
{
    if (!child || child.get() == this) return;
    child->removeFromParent();
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void Node::removeFromParent()
{
    if (!parent_) return;
    // The parent's list may hold the last reference; without this one the erase could destroy the
    // node before parent_ is cleared.
    auto keep = shared_from_this();
    auto& siblings = parent_->children_;
    std::erase_if(siblings, [&](const NodeRef& n) { return n.get() == this; });
    parent_ = nullptr;
}

void Node::removeAllChildren()
{
    for (auto& child : children_) child->parent_ = nullptr;
    children_.clear();
}

NodeRef Node::childNodeWithName(const std::string& name) const
{
    for (const auto& child : children_)
        if (child->name() == name) return child;
    return nullptr;
}

std::vector<NodeRef> Node::descendantsWithNamePrefix(const std::string& prefix) const
{
    std::vector<NodeRef> found;
    for (const auto& child : children_) {
        if (child->name().starts_with(prefix)) found.push_back(child);
        auto deeper = child->descendantsWithNamePrefix(prefix);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

void Node::runAction(ActionRef action, std::string key, std::function<void()> completion)
{
    if (!action) return;
    if (!key.empty()) removeActionForKey(key);
    auto run = std::make_shared<Run>();
    run->action = std::move(action);
    run->key = std::move(key);
    run->completion = std::move(completion);
    run->startedAt = foundation::sharedClock().now();
    runs_.push_back(std::move(run));
}

void Node::removeActionForKey(const std::string& key)
{
    // collect may be going over a copy of the list, where erasing has no effect; the flag is what
    // stops the run there.
    for (auto& run : runs_)
        if (run->key == key) run->cancelled = true;
    std::erase_if(runs_, [&](const std::shared_ptr<Run>& run) { return run->key == key; });
}

void Node::removeAllActions()
{
    for (auto& run : runs_) run->cancelled = true;
    runs_.clear();
}

bool Node::hasActionForKey(const std::string& key) const
{
    return std::any_of(runs_.begin(), runs_.end(), [&](const std::shared_ptr<Run>& run) { return run->key == key; });
}

void Node::advance(double seconds)
{
    std::vector<std::function<void()>> completions;
    collect(seconds, foundation::sharedClock().now(), completions);
    for (auto& completion : completions) completion();
}

void Node::collect(double seconds, double now, std::vector<std::function<void()>>& completions)
{
    if (paused_) return;
    auto keep = shared_from_this();
    auto runs = runs_;
    for (const auto& run : runs) {
        if (run->cancelled) continue;
        // A fresh run counts only from when it was asked: 0.004 seconds before now in a frame of
        // 0.016 adds 0.004. The clamp keeps it within the frame.
        run->elapsed += run->fresh ? std::clamp(now - run->startedAt, 0.0, seconds) : seconds;
        run->fresh = false;
        // Starting waits until the first move, so the action sees the node as it is then, not as
        // it was in runAction.
        if (!run->run) run->run = run->action->start(*this);
        // The update itself may have removed this run, in which case its completion must not be
        // called.
        if (!run->run->update(*this, run->elapsed) || run->cancelled) continue;
        run->cancelled = true;
        std::erase(runs_, run);
        if (run->completion) completions.push_back(std::move(run->completion));
    }
    simulate(seconds);
    auto children = children_;
    for (const auto& child : children)
        if (child->parent_ == this) child->collect(seconds, now, completions);
}

ui::AffineTransform Node::transformToParent() const
{
    const double c = std::cos(zRotation_), s = std::sin(zRotation_);
    // Scale comes before rotation: at scale 2 and a quarter turn, (1, 0) goes to (0, 2), and then
    // the position is added.
    return {c * xScale_, s * xScale_, -s * yScale_, c * yScale_, position_.x, position_.y};
}

}  // namespace sprite
