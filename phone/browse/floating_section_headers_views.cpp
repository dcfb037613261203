/*
 * Lets a table header show its content in another view while the header itself stays in the table.
 * Each move of the header to a superview or window first picks the floating view's parent and then
 * its frame, and later frame changes only update the frame. The section index header adds a title
 * label inside that floating view.
 */
#include "phone/browse/floating_section_headers_views.h"

#include "platform/ui/window.h"

namespace ovl {

OVLFloatingHeaderView::OVLFloatingHeaderView(std::string reuseIdentifier)
    : ui::TableViewHeaderFooterView(std::move(reuseIdentifier)), floatingView_(std::make_shared<ui::View>())
{
    contentView()->setBackgroundColor(ui::Color::clear());
    floatingView_->setBackgroundColor(ui::Color::clear());
}

void OVLFloatingHeaderView::setFloatingViewContainer(const ui::ViewRef& container)
{
    // Setting the same container again leaves the view hierarchy untouched.
    if (container == floatingViewContainer_.lock()) return;
    floatingViewContainer_ = container;
    swapFloatingViewContainer();
}

// The floating view is lifted out only while the header is in a window; a header that leaves the
// window takes its content back, so none stays behind in the container.
void OVLFloatingHeaderView::swapFloatingViewContainer()
{
    floatingView_->removeFromSuperview();
    auto container = floatingViewContainer_.lock();
    if (container && window()) container->addSubview(floatingView_);
    else addSubview(floatingView_);
}

void OVLFloatingHeaderView::synchronizeFloatingViewPosition()
{
    const ui::Rect frame = this->frame();
    auto container = floatingViewContainer_.lock();
    auto parent = superview();
    // The parent actually in use decides the coordinates, which is why swapping must come before
    // synchronizing.
    if (container && parent && floatingView_->superview() == container && window()) {
        // The header's frame is in its superview's coordinates. A header at y 500 in a table
        // scrolled to 480 lands at 20 in a container that shares the table's origin.
        floatingView_->setFrame(container->convertRectFrom(frame, parent.get()));
        return;
    }
    floatingView_->setFrame(ui::Rect::make(frame.minX(), 0, frame.width(), frame.height()));
}

void OVLFloatingHeaderView::prepareForReuse()
{
    ui::TableViewHeaderFooterView::prepareForReuse();
    // Dropping the container before the swap brings the floating view back into the header, so a
    // recycled header starts without its former container.
    floatingViewContainer_.reset();
    swapFloatingViewContainer();
}

void OVLFloatingHeaderView::didMoveToSuperview()
{
    ui::TableViewHeaderFooterView::didMoveToSuperview();
    swapFloatingViewContainer();
    synchronizeFloatingViewPosition();
}

void OVLFloatingHeaderView::didMoveToWindow()
{
    ui::TableViewHeaderFooterView::didMoveToWindow();
    swapFloatingViewContainer();
    synchronizeFloatingViewPosition();
}

void OVLFloatingHeaderView::frameDidChange()
{
    ui::TableViewHeaderFooterView::frameDidChange();
    synchronizeFloatingViewPosition();
}

OVLSectionIndexHeaderView::OVLSectionIndexHeaderView(std::string reuseIdentifier)
    : OVLFloatingHeaderView(std::move(reuseIdentifier)), titleLabel_(std::make_shared<ui::Label>())
{
    titleLabel_->setPreferredMaxLayoutWidth(kTitlePreferredMaxLayoutWidth);
    floatingView()->addSubview(titleLabel_);
    // The floating view may outlive the header in its container.
    std::weak_ptr<ui::Label> title = titleLabel_;
    // The label keeps a fixed width, from x 19 to 301, and takes its height from the floating view
    // on each layout.
    floatingView()->setLayoutHandler([title](ui::View& view) {
        if (auto label = title.lock())
            label->setFrame(ui::Rect::make(kTitleLeftInset, 0, kTitlePreferredMaxLayoutWidth, view.bounds().height()));
    });
}

void OVLSectionIndexHeaderView::prepareForReuse()
{
    OVLFloatingHeaderView::prepareForReuse();
    titleLabel_->setText("");
}

}  // namespace ovl
