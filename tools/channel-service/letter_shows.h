#pragma once

#include <string>
#include <vector>

namespace channel_service {

// A standalone show written by hand so that the A-Z list has something
// under every letter: the generated titles start with only some of them.
// The subject goes into the category's description openings ("Few sights
// in the night sky rival {}."), so it reads as their object.
struct LetterShow {
    std::string category;  // a category theme's name
    std::string title;
    std::string subject;
};

// One show for each letter no generated series or show title starts with.
const std::vector<LetterShow>& letterShows();

}  // namespace channel_service
