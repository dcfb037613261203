#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace interstitial_movies {

// Folder, in the application package, of the category default interstitial movies.
inline constexpr const char* kFolder = "OVL_Included_Default_Interstitials";

// One shipped default movie: the category it stands for and the texts it shows.
struct DefaultInterstitialMovie {
    std::string category;   // as feeds name it, any letter case
    std::string rightText;  // the text beside "NOW"
    // The file name the player looks for: the lower-cased category made safe for a path, ".mp4".
    std::string fileName() const;
};

// The seven categories of the default generation and the blue "default" for any other.
const std::vector<DefaultInterstitialMovie>& defaultInterstitialMovies();

// Which of the movies one run renders: those whose place in the list, modulo
// `count`, is `index` (so several runs can share the work).
struct Share {
    int index = 0;
    int count = 1;
};

// Renders the default movies of the share with the interstitial drawer and
// exporter into `packageFolder`/kFolder, over the blank clip
// `packageFolder`/"blank_1080p.mp4" and the pictures, faces and configuration
// of `resources`. Runs the main run loop until every export ended; reports
// each movie with the seconds it took. False, with the failures in *error,
// when a movie could not be made.
bool renderDefaultInterstitialMovies(const std::filesystem::path& packageFolder, const std::filesystem::path& resources,
                                     Share share,
                                     const std::function<void(const std::string& file, double seconds)>& report,
                                     std::string* error);

}  // namespace interstitial_movies
