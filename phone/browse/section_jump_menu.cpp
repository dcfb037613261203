/*
 * Fills a table of contents menu from section titles and turns a choice into a report, a jump and
 * a delayed close. The menu's callbacks hold the shared State weakly, so they answer 0 or an empty
 * title if the menu outlives this object. Entries store section numbers, so setSectionTitles has
 * to be called again when the sections change.
 */
#include "phone/browse/section_jump_menu.h"

#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

namespace {

constexpr const char* kMenuCloseKind = "closeTableOfContentsMenu";

}  // namespace

std::vector<OVLTableOfContentsMenuItem> ovlMenuItemsForSectionTitles(const std::vector<std::string>& titles)
{
    std::vector<OVLTableOfContentsMenuItem> items;
    // The entry keeps the section's own index, not its place in the menu: the titles "A", "", "B"
    // give two entries, for sections 0 and 2.
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (!titles[i].empty()) items.push_back({static_cast<std::uint32_t>(i), foundation::uppercased(titles[i]), {}});
    return items;
}

std::size_t ovlMenuIndexForSection(const std::vector<OVLTableOfContentsMenuItem>& items, std::uint32_t section)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].section == section) return i;
    // Also the answer for an empty list, so 0 doesn't prove that an entry exists.
    return 0;
}

OVLSectionJumpMenu::OVLSectionJumpMenu(const std::string& title, Host host)
    : menu_(OVLTableOfContentsMenu::make()), state_(std::make_shared<State>(State{std::move(host), {}}))
{
    menu_->setTitle(foundation::uppercased(title));
    std::weak_ptr<State> weak = state_;
    menu_->datasource.numberOfItemsInTableOfContentsMenu = [weak](OVLTableOfContentsMenu&) -> long {
        auto state = weak.lock();
        return state ? static_cast<long>(state->items.size()) : 0;
    };
    menu_->datasource.titleForItemAtIndex = [weak](OVLTableOfContentsMenu&, long index) -> std::string {
        auto state = weak.lock();
        if (!state || index < 0 || static_cast<std::size_t>(index) >= state->items.size()) return {};
        return state->items[static_cast<std::size_t>(index)].title;
    };
    menu_->datasource.selectedIndexForTableOfContentsMenu = [weak](OVLTableOfContentsMenu&) -> std::size_t {
        auto state = weak.lock();
        if (!state || !state->host.sectionInView) return 0;
        return ovlMenuIndexForSection(state->items, static_cast<std::uint32_t>(state->host.sectionInView()));
    };
}

// state_ is the target of the delayed close, so cancelling by it leaves other objects' delayed
// calls alone.
OVLSectionJumpMenu::~OVLSectionJumpMenu() { foundation::RunLoop::main().cancelPerforms(state_.get()); }

void OVLSectionJumpMenu::setSectionTitles(const std::vector<std::string>& titles)
{
    state_->items = ovlMenuItemsForSectionTitles(titles);
    // The section in view may now belong to another entry, so the menu has to ask for its selected
    // index again.
    menu_->setNeedsSelectedIndexUpdate();
}

double OVLSectionJumpMenu::headerHeight() const
{
    return menu_->headerView() ? menu_->headerView()->frame().height() : 0;
}

void OVLSectionJumpMenu::didSelectItemAtIndex(std::size_t index)
{
    if (index >= state_->items.size()) return;
    // A copy, because a host callback may call setSectionTitles and replace the list while the
    // item is still in use.
    const OVLTableOfContentsMenuItem item = state_->items[index];
    if (state_->host.track) state_->host.track(item);
    if (state_->host.jump) state_->host.jump(item.section);
    std::weak_ptr<OVLTableOfContentsMenu> menu = menu_;
    // A second choice within the delay restarts the wait, so an earlier close can't cut it short.
    foundation::RunLoop::main().cancelPerforms(state_.get(), kMenuCloseKind);
    foundation::RunLoop::main().perform(state_, kMenuCloseKind, kMenuCloseDelay, [menu] {
        if (auto shown = menu.lock()) shown->setOpen(false, true);
    });
}

}  // namespace ovl
