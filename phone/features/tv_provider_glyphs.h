#pragma once

#include "platform/ui/image.h"

namespace ovl {

// The finder's small button pictures, drawn: the clear cross, the
// current-location arrow and the drop-down chevron, in the given colour.
ui::ImageRef ovlTVProviderClearGlyph(const ui::Color& color);
ui::ImageRef ovlTVProviderLocationGlyph(const ui::Color& color);
ui::ImageRef ovlTVProviderDropDownGlyph(const ui::Color& color);

}  // namespace ovl
