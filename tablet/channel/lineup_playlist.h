#pragma once

#include <vector>

#include "tablet/data/records.h"

namespace lm {
class Object;
}

namespace OVL::LiveLayer {

class Item;

using PlaylistGroups = std::vector<OVL::Data::PlaylistGroup>;

// One group per bubble, in order: its show, the show's series (none for a
// standalone show) and a copy of the show's clips.
PlaylistGroups lineupPlaylist(const std::vector<Item*>& bubbles);

// Asks the main view to play the bubbles' lineup from a group: the heap list
// goes with the message ("delete_playlist" 1), whoever drops it frees it.
void broadcastLineup(const std::vector<Item*>& bubbles, lm::Object* sender, const int* group);

}  // namespace OVL::LiveLayer
