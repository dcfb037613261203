#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/animation.h"
#include "platform/ui/layer_properties.h"

namespace ui {

class TransactionGroup;

// A node of the drawn tree. Setting a property changes the model value at
// once; what is drawn is presentation(now): the model with the running
// animations applied. Animations end on the main run loop at their end time
// (the shared clock), which removes them and tells whoever waits.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    using Drawer = std::function<void(cairo_t*, const Rect& bounds)>;

    static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }
    virtual ~Layer();

    const LayerProperties& model() const { return model_; }
    // The model with the animations applied at `time` (default: now).
    LayerProperties presentation() const;
    LayerProperties presentationAt(double time) const;

    Point position() const { return model_.position; }
    void setPosition(Point p) { model_.position = p; setNeedsDisplay(); }
    Rect bounds() const { return model_.bounds; }
    void setBounds(const Rect& b) { model_.bounds = b; setNeedsDisplay(); }
    Point anchorPoint() const { return model_.anchorPoint; }
    void setAnchorPoint(Point p) { model_.anchorPoint = p; setNeedsDisplay(); }
    const Transform3D& transform() const { return model_.transform; }
    void setTransform(const Transform3D& t) { model_.transform = t; setNeedsDisplay(); }
    const Transform3D& sublayerTransform() const { return model_.sublayerTransform; }
    void setSublayerTransform(const Transform3D& t) { model_.sublayerTransform = t; setNeedsDisplay(); }
    // Maps this layer's bounds space into its superlayer's (model values).
    AffineTransform toSuperlayer() const;
    double opacity() const { return model_.opacity; }
    void setOpacity(double o) { model_.opacity = o; setNeedsDisplay(); }
    const std::optional<Color>& backgroundColor() const { return model_.backgroundColor; }
    void setBackgroundColor(std::optional<Color> c) { model_.backgroundColor = c; setNeedsDisplay(); }
    bool isHidden() const { return model_.hidden; }
    void setHidden(bool h) { model_.hidden = h; setNeedsDisplay(); }
    bool masksToBounds() const { return model_.masksToBounds; }
    void setMasksToBounds(bool m) { model_.masksToBounds = m; setNeedsDisplay(); }
    double cornerRadius() const { return model_.cornerRadius; }
    void setCornerRadius(double r) { model_.cornerRadius = r; setNeedsDisplay(); }
    void setBorder(double width, Color color)
    {
        model_.borderWidth = width;
        model_.borderColor = color;
        setNeedsDisplay();
    }
    const ImageRef& contents() const { return model_.contents; }
    void setContents(ImageRef image) { model_.contents = std::move(image); setNeedsDisplay(); }
    // Sets bounds size and position so that the frame is `frame` (with the
    // current anchor point and an identity transform's meaning).
    Rect frame() const { return model_.frame(); }
    void setFrame(const Rect& frame);
    void setValue(std::string_view keyPath, const AnimationValue& value)
    {
        setPropertyValue(model_, keyPath, value);
        setNeedsDisplay();
    }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Tree.
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
    void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    // Puts `replacement` where `old` was; nothing when `old` is not a sublayer.
    void replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& replacement);
    void removeFromSuperlayer();
    bool isDescendantOf(const Layer& other) const;

    // A layer whose alpha masks this one's drawing (in this layer's space).
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask)
    {
        mask_ = std::move(mask);
        setNeedsDisplay();
    }

    // Custom drawing in bounds coordinates, over background and contents
    // and under the sublayers (a view draws itself here).
    void setDrawer(Drawer drawer)
    {
        drawer_ = std::move(drawer);
        setNeedsDisplay();
    }
    const Drawer& drawer() const { return drawer_; }
    // The drawer's picture is cut at the bounds (a view's drawing, as on the
    // platform); otherwise it may draw anywhere.
    void setDrawerClippedToBounds(bool clipped)
    {
        drawerClipped_ = clipped;
        setNeedsDisplay();
    }
    bool drawerClippedToBounds() const { return drawerClipped_; }
    // Whether the drawer's picture changes with time alone (a spinner), asked
    // while the layer is shown.
    void setDrawsOverTime(std::function<bool()> drawsOverTime) { drawsOverTime_ = std::move(drawsOverTime); }
    // Whether the drawer would now draw another picture than the one it drew
    // last (a player's next frame), asked while the layer is shown: a kept
    // picture of the tree draws the layer again once for each yes, and not
    // again while it says no.
    void setDrawingOutdated(std::function<bool()> outdated) { drawingOutdated_ = std::move(outdated); }
    bool drawingOutdated() const { return drawingOutdated_ && drawingOutdated_(); }

    // Change tracking for whoever keeps a picture of the tree: every change of
    // a layer's model, its drawing, its sublayers or its animations counts
    // one change at the root of its tree.
    void setNeedsDisplay();
    // Changes counted at this layer while it was a root.
    std::uint64_t treeChanges() const { return treeChanges_; }
    // Changes of this layer itself (its model, drawing, sublayer list or
    // animations), wherever it is.
    std::uint64_t changes() const { return changes_; }
    // Whether a shown layer of this tree looks different at `time` without
    // any change: an animation that has not ended, or drawing over time.
    bool treeChangesOverTime(double time) const;
    // The same for this layer alone (and its mask), not its sublayers.
    bool changesOverTime(double time) const;

    // Animations. A copy is kept under the key (an empty key gets a unique
    // one); an animation already under that key is removed first.
    void addAnimation(const Animation& animation, std::string key = {});
    void removeAnimation(std::string_view key);
    void removeAllAnimations();
    // The running copy under the key, or null.
    std::shared_ptr<const Animation> animationForKey(std::string_view key) const;
    std::vector<std::string> animationKeys() const;
    bool hasAnimations() const { return !animations_.empty(); }

    // Maps points between the bounds spaces of two layers of one tree
    // (model values).
    Point convertPointTo(Point p, const Layer* other) const;
    AffineTransform transformToRoot() const;

private:
    struct Running {
        std::string key;
        AnimationRef animation;
        std::vector<std::shared_ptr<TransactionGroup>> groups;
        foundation::RunLoop::ItemId endItem = 0;
    };
    void detach(const std::shared_ptr<Layer>& layer);
    void finish(const Animation* animation);
    void stop(Running running, bool finished);

    LayerProperties model_;
    std::string name_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::weak_ptr<Layer> superlayer_;
    std::shared_ptr<Layer> mask_;
    Drawer drawer_;
    bool drawerClipped_ = false;
    std::function<bool()> drawsOverTime_;
    std::function<bool()> drawingOutdated_;
    std::uint64_t treeChanges_ = 0;
    std::uint64_t changes_ = 0;
    std::vector<Running> animations_;
    std::uint64_t nextAnimationNumber_ = 1;
};

using LayerRef = std::shared_ptr<Layer>;

}  // namespace ui
