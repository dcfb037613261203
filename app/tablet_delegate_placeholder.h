#pragma once

namespace app {

// Registers "AppDelegate", the tablet interface's delegate. It stands in
// until the tablet core is built: it logs that and shows an empty window.
void registerTabletDelegatePlaceholder();

}  // namespace app
