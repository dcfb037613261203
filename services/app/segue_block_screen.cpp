/*
 * Prepares a segue by running the block found under its identifier; without an identifier, a
 * declared property or a block in it, nothing happens.
 */
#include "services/app/segue_block_screen.h"

namespace ovl {

OVLSegueBlockScreen::SegueBlock OVLSegueBlockScreen::segueBlockForKey(const std::string& name) const
{
    auto it = segueBlocks_.find(name);
    // The map points at the subclass's properties, so this copies whatever block is set there at
    // the moment of the call.
    return it == segueBlocks_.end() ? SegueBlock{} : *it->second;
}

void OVLSegueBlockScreen::prepareForSegue(ui::StoryboardSegue& segue, const Sender& sender)
{
    const std::string& identifier = segue.identifier();
    if (identifier.empty() || !respondsToSegueBlock(identifier)) return;
    auto block = segueBlockForKey(identifier);
    if (!block) return;
    block(segue, sender);
}

}  // namespace ovl
