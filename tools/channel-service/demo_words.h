#pragma once

#include <string>
#include <vector>

namespace channel_service {

// The invented vocabulary the demo catalogue's names and texts are made of.
struct DemoWords {
    static const std::vector<std::string>& categories();
    static const std::vector<std::string>& tags();
    static const std::vector<std::string>& adjectives();
    static const std::vector<std::string>& places();
    static const std::vector<std::string>& episodeNouns();
    static const std::vector<std::string>& subjects();
    static const std::vector<std::string>& purposes();
    static const std::vector<std::string>& recommendedThemes();
    static const std::vector<std::string>& captionScenes();
};

// Lower-case words joined by "-", for file name stems: "The Amber Coast" gives the-amber-coast.
std::string slugOf(const std::string& title);

}  // namespace channel_service
