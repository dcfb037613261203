#pragma once

#include <string>

#include "phone/browse/more_screens_title_cell.h"

namespace ovl {

inline constexpr const char* kOVLTableOfContentsMenuTableViewCellIdentifier =
    "kOVLTableOfContentsMenuTableViewCellIdentifier";

// A row of the table-of-contents menu: one title, highlighted while selected.
class OVLTableOfContentsMenuTableViewCell : public OVLTitleRowTableViewCell {
public:
    static constexpr double kTitleInset = 20;

    explicit OVLTableOfContentsMenuTableViewCell(std::string reuseIdentifier = kOVLTableOfContentsMenuTableViewCellIdentifier);
};

}  // namespace ovl
