#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/browse/table_of_contents_menu.h"
#include "phone/browse/table_of_contents_menu_item.h"

namespace ovl {

// The menu entries of sectioned lists: one per section with a title, in
// section order, upper-cased; empty titles get no entry.
std::vector<OVLTableOfContentsMenuItem> ovlMenuItemsForSectionTitles(const std::vector<std::string>& titles);
// The entry standing for a section: the first entry of that section, else 0.
std::size_t ovlMenuIndexForSection(const std::vector<OVLTableOfContentsMenuItem>& items, std::uint32_t section);

// The jump menu of a Find screen (Category, Schedule): one entry per titled
// section; a choice is reported, jumps to its section and closes the menu
// 0.2 s later. Closing cancels only the menu's own delayed calls.
class OVLSectionJumpMenu {
public:
    static constexpr double kMenuCloseDelay = 0.2;

    struct Host {
        std::function<std::size_t()> sectionInView;
        std::function<void(const OVLTableOfContentsMenuItem&)> track;
        std::function<void(std::uint32_t section)> jump;
    };

    OVLSectionJumpMenu(const std::string& title, Host host);
    ~OVLSectionJumpMenu();

    const std::shared_ptr<OVLTableOfContentsMenu>& menu() const { return menu_; }
    const std::vector<OVLTableOfContentsMenuItem>& items() const { return state_->items; }
    void setSectionTitles(const std::vector<std::string>& titles);
    void didSelectItemAtIndex(std::size_t index);
    double headerHeight() const;

private:
    struct State {
        Host host;
        std::vector<OVLTableOfContentsMenuItem> items;
    };
    std::shared_ptr<OVLTableOfContentsMenu> menu_;
    std::shared_ptr<State> state_;
};

}  // namespace ovl
