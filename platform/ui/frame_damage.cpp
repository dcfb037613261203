/*
 * Each update takes a new walk number, visits the tree depth first and stamps the record of each
 * shown layer with it. A record left with an older stamp belongs to a layer that went or was
 * hidden, so its last extent is damaged before the record is dropped. An extent takes in the
 * sublayers' extents, so it stands for the whole subtree.
 */
#include "platform/ui/frame_damage.h"

namespace ui {
namespace {

constexpr std::size_t kMostAreas = 8;

// The walk follows sublayers only, so the mask's counts are added here to let a change in the mask
// damage the layer that carries it.
std::uint64_t changeCount(const Layer& layer)
{
    std::uint64_t count = layer.changes();
    if (const auto& mask = layer.mask()) count += mask->treeChanges() + mask->changes();
    return count;
}

}  // namespace

std::vector<Rect> FrameDamage::update(const Layer& root, double time)
{
    ++walk_;
    damaged_.clear();
    const LayerProperties shownRoot = root.presentationAt(time);
    everywhere_ = shownRoot.toSuperlayer().apply(shownRoot.bounds);
    visit(root, nullptr, AffineTransform{}, time);
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (it->second.walk == walk_ && !it->second.layer.expired()) {
            ++it;
            continue;
        }
        damage(it->second.extent);
        it = seen_.erase(it);
    }
    return damaged_;
}

Rect FrameDamage::visit(const Layer& layer, const LayerProperties* superlayer, const AffineTransform& superlayerToRoot,
                        double time)
{
    const LayerProperties shown = layer.presentationAt(time);
    // Returning before the stamp is what makes update damage the area a newly hidden subtree
    // covered.
    if (shown.hidden || shown.opacity <= 0) return {};
    const AffineTransform toRoot = shown.toSuperlayer(superlayer).concat(superlayerToRoot);
    const Rect own = toRoot.apply(shown.bounds);
    // A drawer that may draw anywhere may cover the whole picture.
    Rect extent = layer.drawer() && !layer.drawerClippedToBounds() && !shown.masksToBounds ? everywhere_ : own;
    for (const auto& sublayer : layer.sublayers()) {
        const Rect inner = visit(*sublayer, &shown, toRoot, time);
        if (inner.isEmpty()) continue;
        extent = extent.isEmpty() ? inner : extent.unionWith(inner);
    }
    if (shown.masksToBounds) extent = extent.intersection(own);

    const bool overTime = layer.changesOverTime(time);
    auto [entry, added] = seen_.try_emplace(&layer);
    Seen& seen = entry->second;
    if (!added && seen.layer.expired()) added = true;
    if (added) {
        // seen.overTime keeps a layer damaged for one more walk after its change stops, so the
        // settled picture replaces the last moving one.
        damage(extent);
    } else if (seen.changes != changeCount(layer) || !(seen.extent == extent) || overTime || seen.overTime ||
               layer.drawingOutdated()) {
        damage(seen.extent);
        damage(extent);
    }
    seen = {layer.weak_from_this(), changeCount(layer), extent, overTime, walk_};
    return extent;
}

void FrameDamage::damage(const Rect& area)
{
    if (area.isEmpty()) return;
    for (auto& known : damaged_) {
        if (!known.intersection(area).isEmpty()) {
            known = known.unionWith(area);
            return;
        }
    }
    damaged_.push_back(area);
    // Eight areas stay separate; a ninth collapses them all into one bounding box.
    if (damaged_.size() <= kMostAreas) return;
    Rect all = damaged_.front();
    for (const auto& r : damaged_) all = all.unionWith(r);
    damaged_ = {all};
}

}  // namespace ui
