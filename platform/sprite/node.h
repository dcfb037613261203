#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sprite/action.h"
#include "platform/sprite/texture.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace sprite {

class Node;
using NodeRef = std::shared_ptr<Node>;

// A node of a sprite scene: position (y up), uniform or separate scale,
// rotation, opacity and z position, children it owns, and the actions that
// run on it. A node with a texture draws it at its size, centred on its
// position (anchor 0.5, 0.5).
class Node : public std::enable_shared_from_this<Node> {
public:
    Node() = default;
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static NodeRef make() { return std::make_shared<Node>(); }
    // A sprite of the texture at the texture's size; an empty node for none.
    static NodeRef sprite(TextureRef texture);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    ui::Point position() const { return position_; }
    void setPosition(ui::Point p) { position_ = p; }
    double xScale() const { return xScale_; }
    double yScale() const { return yScale_; }
    void setScale(double s) { xScale_ = yScale_ = s; }
    void setXScale(double s) { xScale_ = s; }
    void setYScale(double s) { yScale_ = s; }
    double zRotation() const { return zRotation_; }
    void setZRotation(double radians) { zRotation_ = radians; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }
    double zPosition() const { return zPosition_; }
    void setZPosition(double z) { zPosition_ = z; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    const TextureRef& texture() const { return texture_; }
    void setTexture(TextureRef texture) { texture_ = std::move(texture); }
    ui::Size size() const { return size_; }
    void setSize(ui::Size size) { size_ = size; }
    ui::Color color() const { return color_; }
    void setColor(ui::Color color) { color_ = color; }

    // The tree.
    Node* parent() const { return parent_; }
    const std::vector<NodeRef>& children() const { return children_; }
    void addChild(NodeRef child);
    void removeFromParent();
    void removeAllChildren();
    NodeRef childNodeWithName(const std::string& name) const;
    // Every descendant (depth first) whose name begins with `prefix`.
    std::vector<NodeRef> descendantsWithNamePrefix(const std::string& prefix) const;

    // Actions: a keyed run replaces the one under that key (without calling
    // its completion); the completion runs once, when the action ends.
    void runAction(ActionRef action, std::string key = {}, std::function<void()> completion = {});
    void removeActionForKey(const std::string& key);
    void removeAllActions();
    bool hasActions() const { return !runs_.empty(); }
    bool hasActionForKey(const std::string& key) const;
    bool isPaused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

    // Moves this node's actions and its subtree's by `seconds` up to the
    // shared clock's now (the scene does this each frame); an action asked
    // to run since the last move counts from when it was asked. Completions
    // run after the whole tree moved.
    void advance(double seconds);

    // This node's transform into its parent's space (scale, rotate, move).
    ui::AffineTransform transformToParent() const;

protected:
    // Time-driven state of the node's own (particles), after its actions.
    virtual void simulate(double /*seconds*/) {}

private:
    struct Run {
        ActionRef action;
        std::string key;
        std::function<void()> completion;
        std::unique_ptr<ActionRun> run;
        double elapsed = 0;
        double startedAt = 0;  // the shared clock when it was asked to run
        bool fresh = true;
        bool cancelled = false;
    };
    void collect(double seconds, double now, std::vector<std::function<void()>>& completions);

    std::string name_;
    ui::Point position_;
    double xScale_ = 1, yScale_ = 1, zRotation_ = 0, alpha_ = 1, zPosition_ = 0;
    bool hidden_ = false;
    bool paused_ = false;
    TextureRef texture_;
    ui::Size size_;
    ui::Color color_ = ui::Color::rgba(1, 1, 1, 1);
    Node* parent_ = nullptr;
    std::vector<NodeRef> children_;
    std::vector<std::shared_ptr<Run>> runs_;
};

}  // namespace sprite
