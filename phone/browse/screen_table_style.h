#pragma once

#include "platform/ui/table_view.h"

namespace ovl {

// The look of every table the browse screens scroll: drawn straight on the
// screen's black background, rows without separator lines.
void applyOVLScreenTableStyle(ui::TableView& table);

}  // namespace ovl
