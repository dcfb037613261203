/*
 * Keeps a cell's content view attached and filling it, and copies a layout's attributes onto the
 * cell. Attaching is deferred until a shared_ptr owns the cell, so layout and hit testing try it
 * again first.
 */
#include "platform/ui/collection_view_cell.h"

namespace ui {

CollectionViewCell::CollectionViewCell() : contentView_(std::make_shared<View>()) {}

void CollectionViewCell::attachContentView()
{
    // Not while a subclass is being constructed: the cell is not owned yet.
    if (weak_from_this().expired()) return;
    if (contentView_->superview().get() != this) insertSubview(contentView_, 0);
}

void CollectionViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes)
{
    attributes_ = attributes;
    // Clearing the old transform first lets bounds and centre be set from the untransformed frame;
    // the new transform then goes on top.
    setTransform3D(Transform3D::identity());
    setBounds(Rect::make(0, 0, attributes.frame.width(), attributes.frame.height()));
    setCenter(attributes.center());
    setTransform3D(attributes.transform3D);
    setAlpha(attributes.alpha);
    setHidden(attributes.hidden);
}

void CollectionViewCell::layoutSubviews()
{
    attachContentView();
    contentView_->setFrame(bounds());
    View::layoutSubviews();
}

std::shared_ptr<View> CollectionViewCell::hitTest(Point point, const TouchEvent* event)
{
    attachContentView();
    return View::hitTest(point, event);
}

}  // namespace ui
