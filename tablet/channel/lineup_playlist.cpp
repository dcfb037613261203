/*
 * Turns the lineup's bubbles into playlist groups and broadcasts them as a play request.
 */
#include "tablet/channel/lineup_playlist.h"

#include "lmcode/source/dictionary.h"
#include "lmcode/source/message_center.h"
#include "tablet/channel/item.h"
#include "tablet/data/globals.h"

namespace OVL::LiveLayer {

PlaylistGroups lineupPlaylist(const std::vector<Item*>& bubbles)
{
    PlaylistGroups groups;
    groups.reserve(bubbles.size());
    for (const Item* bubble : bubbles) {
        // The show is dereferenced unchecked, so each bubble must have one.
        Show* show = bubble->show();
        groups.push_back({show->series, show, show->clips});
    }
    return groups;
}

void broadcastLineup(const std::vector<Item*>& bubbles, lm::Object* sender, const int* group)
{
    lm::Dictionary dictionary;
    // The message carries a raw pointer, so each broadcast allocates its own list.
    dictionary.set("playlist", static_cast<void*>(new PlaylistGroups(lineupPlaylist(bubbles)))).set("delete_playlist", 1);
    // Without a group the key is left out altogether.
    if (group != nullptr) dictionary.set("group", *group);
    lm::MessageCenter::broadcastMessage(playVideoMessage, sender, dictionary);
}

}  // namespace OVL::LiveLayer
