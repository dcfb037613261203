#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

inline constexpr const char* kOVLAboutImageTableViewCellIdentifier = "kOVLAboutImageTableViewCellIdentifier";
inline constexpr const char* kOVLAboutTitleTableViewCellIdentifier = "kOVLAboutTitleTableViewCellIdentifier";
inline constexpr const char* kOVLAboutTextTableViewCellIdentifier = "kOVLAboutTextTableViewCellIdentifier";

// A picture row of the About screen, centred, its height the picture's.
class OVLAboutImageTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kTopSpacing = 10;
    // The designed spacing between the picture and the cell's bottom.
    static constexpr double kBottomSpacing = 10;

    explicit OVLAboutImageTableViewCell(std::string reuseIdentifier = kOVLAboutImageTableViewCellIdentifier);

    const std::shared_ptr<ui::ImageView>& aboutImageView() const { return aboutImageView_; }
    const std::shared_ptr<ui::LayoutConstraint>& imageViewVerticalSpaceToBottomConstraint() const
    {
        return imageViewVerticalSpaceToBottomConstraint_;
    }
    void prepareForReuse() override;

private:
    std::shared_ptr<ui::ImageView> aboutImageView_;
    std::shared_ptr<ui::LayoutConstraint> imageViewVerticalSpaceToBottomConstraint_;
};

// A row of text that wraps, with the cell as high as its lines need.
class OVLAboutLabelTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kHorizontalInset = 20;
    static constexpr double kVerticalInset = 8;

    void prepareForReuse() override;

protected:
    OVLAboutLabelTableViewCell(std::string reuseIdentifier, double bottomInset);
    std::shared_ptr<ui::Label> label_;
};

// A section's heading.
class OVLAboutTitleTableViewCell : public OVLAboutLabelTableViewCell {
public:
    explicit OVLAboutTitleTableViewCell(std::string reuseIdentifier = kOVLAboutTitleTableViewCellIdentifier);
    const std::shared_ptr<ui::Label>& aboutTitleLabel() const { return label_; }
};

// A section's body text.
class OVLAboutTextTableViewCell : public OVLAboutLabelTableViewCell {
public:
    static constexpr double kBottomInset = 24;

    explicit OVLAboutTextTableViewCell(std::string reuseIdentifier = kOVLAboutTextTableViewCellIdentifier);
    const std::shared_ptr<ui::Label>& aboutTextLabel() const { return label_; }
};

}  // namespace ovl
