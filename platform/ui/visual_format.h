#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/layout_constraint.h"

namespace ui {

class View;

struct VisualFormatError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Builds constraints from the platform's visual format language, the part
// of it this application writes: an optional "H:" or "V:", "|" for the
// superview's edges, views as "[name]" with optional sizes "[name(278)]",
// "[name(<=80)]" or "[name(==metric)]", and spacings "-", "-8-", "-(8)-" or
// "-(metric)-" between them (a plain "-" is 8 points between views and 20 to
// an edge; no dash is 0). As on the platform, a spacing to the trailing
// edge is "superview.edge = view.edge + spacing". The superview is the
// named views' common superview; the caller installs the constraints on it.
// A malformed format or an unknown name throws VisualFormatError.
std::vector<std::shared_ptr<LayoutConstraint>> constraintsWithVisualFormat(
    std::string_view format, const std::map<std::string, std::shared_ptr<View>>& views,
    const std::map<std::string, double>& metrics = {});

}  // namespace ui
