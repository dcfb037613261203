#include "phone/shell/ovl_view_controller.h"

#include "phone/shell/menu_bar_button_item.h"

namespace ovl {

OVLViewController::SegueBlock OVLViewController::segueBlockForKey(const std::string& name) const
{
    auto it = segueBlocks_.find(name);
    return it == segueBlocks_.end() ? SegueBlock{} : *it->second;
}

void OVLViewController::prepareForSegue(ui::StoryboardSegue& segue, const Sender& sender)
{
    const std::string& identifier = segue.identifier();
    if (identifier.empty() || !respondsToSegueBlock(identifier)) return;
    auto block = segueBlockForKey(identifier);
    if (!block) return;
    block(segue, sender);
}

void OVLViewController::ovlMenuBarButtonItemTapped() { showMenu(*this); }

}  // namespace ovl
