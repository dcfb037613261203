#pragma once

#include "platform/ui/text_attributes.h"

namespace ovl {

// The theme's text-attribute sets; each call makes a new set.
ui::TextAttributes ovlDefaultBodyTextAttributes();
ui::TextAttributes ovlShowInfoBodyTextAttributes();
ui::TextAttributes ovlQuickPicksCellTitleAttributes();
ui::TextAttributes ovlNavigationBarTitleAttributes();
ui::TextAttributes ovlTodayShowDescriptionPrefaceAttributes();
ui::TextAttributes ovlTodayShowDescriptionAttributes();

}  // namespace ovl
