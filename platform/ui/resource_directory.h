#pragma once

#include "platform/foundation/bundle.h"

namespace ui {

// The toolkit reads its fonts and images from the package's resources/ folder.
using foundation::resourceDirectory;
using foundation::setResourceDirectory;

}  // namespace ui
