#pragma once

#include <memory>

namespace ui {

class View;

enum class LayoutAttribute { None, Left, Right, Top, Bottom, Leading, Trailing, Width, Height, CenterX, CenterY };
enum class LayoutRelation { LessThanOrEqual, Equal, GreaterThanOrEqual };

// first.attribute (relation) multiplier × second.attribute + constant.
// Installed on a view (the common superview of the items), constraints are
// applied by that view's layout pass in the order installed: each sets or
// bounds one edge, size or centre of its first item, which must be a subview
// of the installing view; the second item is that view or a sibling laid out
// before. Changing the constant asks the installing view for layout, so a
// change followed by layoutIfNeeded() inside an animation block animates.
class LayoutConstraint {
public:
    static std::shared_ptr<LayoutConstraint> make(const std::shared_ptr<View>& first, LayoutAttribute firstAttribute,
                                                  LayoutRelation relation, const std::shared_ptr<View>& second,
                                                  LayoutAttribute secondAttribute, double multiplier, double constant);
    // A size or position with no second item: first.attribute = constant.
    static std::shared_ptr<LayoutConstraint> make(const std::shared_ptr<View>& first, LayoutAttribute attribute,
                                                  double constant);

    std::shared_ptr<View> firstItem() const { return first_.lock(); }
    std::shared_ptr<View> secondItem() const { return second_.lock(); }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    LayoutRelation relation() const { return relation_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    void setConstant(double constant);
    bool isActive() const { return active_; }
    void setActive(bool active);

    // Installed by View::addConstraint.
    void setOwner(const std::shared_ptr<View>& owner) { owner_ = owner; }

private:
    std::weak_ptr<View> first_;
    std::weak_ptr<View> second_;
    std::weak_ptr<View> owner_;
    LayoutAttribute firstAttribute_ = LayoutAttribute::None;
    LayoutAttribute secondAttribute_ = LayoutAttribute::None;
    LayoutRelation relation_ = LayoutRelation::Equal;
    double multiplier_ = 1;
    double constant_ = 0;
    bool active_ = true;
};

// Applies the constraints installed on `container` to its subviews. With
// `fittingHeight`, constraints that tie a subview's bottom to the
// container's are left out and the height they would need is raised into
// it instead (how a view finds its fitting size).
void applyConstraints(View& container, double* fittingHeight = nullptr);

}  // namespace ui
