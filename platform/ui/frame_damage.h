#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/layer.h"

namespace ui {

// Finds where a picture of a layer tree must be drawn again: each walk
// compares every shown layer with what the last walk saw of it (its own
// change count, where it lies in the root's superlayer space, whether it
// changes with time alone) and gives the areas whose pixels may differ. A
// layer that changed, moved, came or went damages what its subtree covered
// before and covers now. A drawer clipped to its layer's bounds stays inside
// them; any other may cover the whole picture.
class FrameDamage {
public:
    // The damaged areas in the root's superlayer space, at most a handful
    // (close ones merge); the first walk damages everything it sees.
    std::vector<Rect> update(const Layer& root, double time);
    // Forgets what was seen: the next walk damages everything.
    void reset() { seen_.clear(); }

private:
    struct Seen {
        std::weak_ptr<const Layer> layer;
        std::uint64_t changes = 0;
        Rect extent;
        bool overTime = false;
        std::uint64_t walk = 0;
    };
    // Walks a layer and its subtree; gives the area the subtree covers.
    Rect visit(const Layer& layer, const LayerProperties* superlayer, const AffineTransform& superlayerToRoot,
               double time);
    void damage(const Rect& area);

    std::unordered_map<const Layer*, Seen> seen_;
    std::vector<Rect> damaged_;
    Rect everywhere_;
    std::uint64_t walk_ = 0;
};

}  // namespace ui
