/*
 * Keeps a fixed table of thirteen shows whose titles start with thirteen different letters: F, G,
 * H, K, M, N, O, Q, U, V, X, Y and Z.
 */
#include "tools/channel-service/letter_shows.h"

namespace channel_service {

const std::vector<LetterShow>& letterShows()
{
    // Built on the first call and shared by reference afterwards. A subject brings its own article
    // in lower case, as in "the Great Wall", because it lands in mid-sentence.
    static const std::vector<LetterShow> shows{
        {"Tropical", "Madagascar's Hidden Coast", "Madagascar"},
        {"Sky & Space", "Venus Unveiled", "Venus"},
        {"History", "Guardians of the Great Wall", "the Great Wall"},
        {"Science & Nature", "Fox Country", "the red fox"},
        {"Culture", "Noodle Masters", "hand-pulled noodles"},
        {"Sky & Space", "Orion's Stellar Nursery", "the Orion Nebula"},
        {"History", "Uncovering Pompeii", "Pompeii"},
        {"Science & Nature", "Kingfisher River", "the kingfisher"},
        {"Culture", "Quilting Through the Generations", "patchwork quilting"},
        {"Tropical", "Zanzibar, Island of Spice and Coral", "Zanzibar"},
        {"Sky & Space", "Halley's Comet Returns", "Halley's Comet"},
        {"History", "Xanadu, the Lost Summer Capital", "Xanadu"},
        {"Science & Nature", "Yellowstone Through the Seasons", "Yellowstone"},
    };
    return shows;
}

}  // namespace channel_service
