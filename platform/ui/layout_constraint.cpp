/*
 * Places a view's subviews from its constraints, without solving them as a system of equations.
 * applyConstraints takes the items in the order their first placing constraint is listed, gathers
 * what is asked of each along the two axes, lets solve turn that into an origin and a length, and
 * sets the frame before going on. Values are read from frames as they stand, so an item must come
 * after the siblings it refers to. Changing a constraint only asks its owner for layout; the
 * constraint itself moves nothing.
 */
#include "platform/ui/layout_constraint.h"

#include <algorithm>
#include <optional>
#include <optional>

#include "platform/ui/view.h"

namespace ui {
namespace {

bool horizontal(LayoutAttribute a)
{
    return a == LayoutAttribute::Left || a == LayoutAttribute::Right || a == LayoutAttribute::Leading ||
           a == LayoutAttribute::Trailing || a == LayoutAttribute::Width || a == LayoutAttribute::CenterX;
}

// The attribute's value of `view` in the container's bounds space.
double valueOf(const View& view, LayoutAttribute a, const View& container)
{
    // Subview frames lie in the container's bounds space, whereas the container's own frame lies
    // in its superview's, so its bounds are used.
    const Rect r = &view == &container ? container.bounds() : view.frame();
    switch (a) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Leading: return r.minX();
    case LayoutAttribute::Right:
    case LayoutAttribute::Trailing: return r.maxX();
    case LayoutAttribute::Top: return r.minY();
    case LayoutAttribute::Bottom: return r.maxY();
    case LayoutAttribute::Width: return r.width();
    case LayoutAttribute::Height: return r.height();
    case LayoutAttribute::CenterX: return r.midX();
    case LayoutAttribute::CenterY: return r.midY();
    case LayoutAttribute::None: return 0;
    }
    return 0;
}

// The values one item's constraints ask for along one axis.
struct Axis {
    // start is left or top, end is right or bottom. An empty field was not asked for; a later
    // constraint on the same field overwrites the earlier one.
    std::optional<double> start, end, size, center;
    std::optional<double> maxSize, minSize;
};

// A fixed size wins over two edges, and those over the intrinsic length; a negative intrinsic
// means there is none, and the current length stays. The length has to be settled first because
// the end and centre need it: end 300 with size 80 gives origin 220.
void solve(const Axis& axis, double intrinsic, double& origin, double& length)
{
    if (axis.size) length = *axis.size;
    else if (axis.start && axis.end) length = *axis.end - *axis.start;
    else if (intrinsic >= 0) length = intrinsic;
    if (axis.maxSize) length = std::min(length, *axis.maxSize);
    // Applied after the maximum, so the minimum wins: with a maximum of 50 and a minimum of 80 the
    // length is 80.
    if (axis.minSize) length = std::max(length, *axis.minSize);
    if (axis.start) origin = *axis.start;
    else if (axis.end) origin = *axis.end - length;
    else if (axis.center) origin = *axis.center - length / 2;
}

}  // namespace

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(const std::shared_ptr<View>& first, LayoutAttribute firstAttribute,
                                                         LayoutRelation relation, const std::shared_ptr<View>& second,
                                                         LayoutAttribute secondAttribute, double multiplier, double constant)
{
    auto c = std::make_shared<LayoutConstraint>();
    // The views are held weakly, so a constraint does not keep its items alive.
    c->first_ = first;
    c->firstAttribute_ = firstAttribute;
    c->relation_ = relation;
    c->second_ = second;
    c->secondAttribute_ = second ? secondAttribute : LayoutAttribute::None;
    c->multiplier_ = multiplier;
    c->constant_ = constant;
    return c;
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(const std::shared_ptr<View>& first, LayoutAttribute attribute,
                                                         double constant)
{
    return make(first, attribute, LayoutRelation::Equal, nullptr, LayoutAttribute::None, 1, constant);
}

void LayoutConstraint::setConstant(double constant)
{
    if (constant_ == constant) return;
    constant_ = constant;
    // Before the constraint is installed there is no owner, and the new value is simply kept.
    if (auto owner = owner_.lock()) owner->setNeedsLayout();
}

void LayoutConstraint::setActive(bool active)
{
    if (active_ == active) return;
    active_ = active;
    if (auto owner = owner_.lock()) owner->setNeedsLayout();
}

// With fittingHeight the frames are still set, so measuring moves the subviews too. The caller's
// starting height counts, since it is only ever raised.
void applyConstraints(View& container, double* fittingHeight)
{
    // The subview a constraint places, with the attribute and the value it
    // asks for. A constraint may name the container first
    // ("container.bottom = item.bottom + distance"); it then places its
    // second item.
    struct Placement {
        std::shared_ptr<View> item;
        LayoutAttribute attribute;
        double value;
        LayoutRelation relation;
        // Ties the item's bottom to the container's: the space between them.
        std::optional<double> bottomSpacing;
    };
    // Empty when the constraint is inactive, its first item is gone, or it places no subview of
    // the container.
    auto placementOf = [&](const LayoutConstraint& c) -> std::optional<Placement> {
        auto first = c.firstItem();
        auto second = c.secondItem();
        if (!c.isActive() || !first) return std::nullopt;
        const bool bottoms = c.firstAttribute() == LayoutAttribute::Bottom &&
                             c.secondAttribute() == LayoutAttribute::Bottom && c.multiplier() == 1;
        if (first->superview().get() == &container) {
            double value = c.constant();
            if (second) value += c.multiplier() * valueOf(*second, c.secondAttribute(), container);
            Placement p{first, c.firstAttribute(), value, c.relation(), std::nullopt};
            // item.bottom = container.bottom - 12 leaves 12 below the item, hence the sign.
            if (bottoms && second.get() == &container) p.bottomSpacing = -c.constant();
            return p;
        }
        if (first.get() == &container && second && second->superview().get() == &container && c.multiplier() != 0) {
            // The equation solved for the item: container.bottom = item.bottom + 12 with a
            // container bottom of 200 puts the item's bottom at 188. A multiplier of 0 is ruled
            // out above because it cannot be divided by.
            const double value = (valueOf(container, c.firstAttribute(), container) - c.constant()) / c.multiplier();
            Placement p{second, c.secondAttribute(), value, c.relation(), std::nullopt};
            if (bottoms) p.bottomSpacing = c.constant();
            return p;
        }
        return std::nullopt;
    };
    std::vector<std::shared_ptr<View>> order;
    for (const auto& c : container.constraints()) {
        auto placement = placementOf(*c);
        if (placement && std::find(order.begin(), order.end(), placement->item) == order.end()) {
            order.push_back(placement->item);
        }
    }
    for (const auto& item : order) {
        Axis h, v;
        std::optional<double> bottomSpacing;
        for (const auto& c : container.constraints()) {
            // Worked out again for each item, because siblings placed in earlier rounds may now
            // have new frames.
            auto placement = placementOf(*c);
            if (!placement || placement->item != item) continue;
            if (fittingHeight && placement->bottomSpacing) {
                // Fitting: the container grows to the item instead.
                bottomSpacing = placement->bottomSpacing;
                continue;
            }
            const double value = placement->value;
            const LayoutAttribute attribute = placement->attribute;
            Axis& axis = horizontal(attribute) ? h : v;
            const bool isSize = attribute == LayoutAttribute::Width || attribute == LayoutAttribute::Height;
            // The relation matters for sizes only; an edge or centre takes the value whatever the
            // relation.
            if (isSize && placement->relation == LayoutRelation::LessThanOrEqual) {
                axis.maxSize = value;
                continue;
            }
            if (isSize && placement->relation == LayoutRelation::GreaterThanOrEqual) {
                axis.minSize = value;
                continue;
            }
            switch (attribute) {
            case LayoutAttribute::Left:
            case LayoutAttribute::Leading:
            case LayoutAttribute::Top: axis.start = value; break;
            case LayoutAttribute::Right:
            case LayoutAttribute::Trailing:
            case LayoutAttribute::Bottom: axis.end = value; break;
            case LayoutAttribute::Width:
            case LayoutAttribute::Height: axis.size = value; break;
            case LayoutAttribute::CenterX:
            case LayoutAttribute::CenterY: axis.center = value; break;
            case LayoutAttribute::None: break;
            }
        }
        // Starting from the current frame keeps whatever neither the constraints nor the intrinsic
        // size settle.
        Rect frame = item->frame();
        const Size intrinsic = item->intrinsicContentSize();
        solve(h, intrinsic.width, frame.origin.x, frame.size.width);
        // Text wraps at the width just found, so its height follows from it.
        const double height = intrinsic.height >= 0 ? item->sizeThatFits({frame.size.width, 0}).height : intrinsic.height;
        solve(v, height, frame.origin.y, frame.size.height);
        item->setFrame(frame);
        // An item ending at 90 with 12 below it needs 102.
        if (fittingHeight && bottomSpacing) *fittingHeight = std::max(*fittingHeight, frame.maxY() + *bottomSpacing);
    }
}

}  // namespace ui
