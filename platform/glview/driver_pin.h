#pragma once

namespace glview {

// Keeps Mesa's software driver loaded until the process ends. Unloading it at
// exit makes LeakSanitizer report the driver's own allocations as leaks; test
// executables that draw call this once before the first context.
void keepDriverLoaded();

}  // namespace glview
