#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

// A table header whose visible content, its floating view, can be lifted
// out of the table into another container view while keeping its place on
// screen: the header stays in the table and is laid out there, and the
// floating view follows every change of the header's frame.
class OVLFloatingHeaderView : public ui::TableViewHeaderFooterView {
public:
    explicit OVLFloatingHeaderView(std::string reuseIdentifier = {});

    const ui::ViewRef& floatingView() const { return floatingView_; }
    ui::ViewRef floatingViewContainer() const { return floatingViewContainer_.lock(); }
    // Null keeps the floating view inside the header.
    void setFloatingViewContainer(const ui::ViewRef& container);

    // Puts the floating view into the container (while the header is in a
    // window) or back into the header.
    void swapFloatingViewContainer();
    // Puts the floating view where the header is.
    void synchronizeFloatingViewPosition();

    void prepareForReuse() override;
    void didMoveToSuperview() override;
    void didMoveToWindow() override;
    void frameDidChange() override;

private:
    ui::ViewRef floatingView_;
    std::weak_ptr<ui::View> floatingViewContainer_;
};

// The floating header with one title label, used by the list screens with
// sections and by the About screen.
class OVLSectionIndexHeaderView : public OVLFloatingHeaderView {
public:
    static constexpr double kTitlePreferredMaxLayoutWidth = 282;
    static constexpr double kTitleLeftInset = 19;

    explicit OVLSectionIndexHeaderView(std::string reuseIdentifier = {});

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void prepareForReuse() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace ovl
