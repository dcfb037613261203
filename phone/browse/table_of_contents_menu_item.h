#pragma once

#include <cstdint>
#include <string>

namespace ovl {

// An entry the host of a table-of-contents menu keeps behind its menu: the
// host's section (or list position) it stands for, the text the menu shows
// and a key of the host's own. The menu itself never reads these.
struct OVLTableOfContentsMenuItem {
    std::uint32_t section = 0;
    std::string title;
    std::string identifier;
};

}  // namespace ovl
