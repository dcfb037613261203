// interstitial-movies: renders the default interstitial movie of every
// category into PACKAGE_FOLDER/OVL_Included_Default_Interstitials, over the
// blank clip PACKAGE_FOLDER/blank_1080p.mp4, with the package's pictures,
// faces and interstitial configuration. With INDEX COUNT it renders only the
// movies whose place in the list modulo COUNT is INDEX.

#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/foundation/bundle.h"
#include "tools/interstitial-movies/default_interstitial_movies.h"

int main(int argc, char** argv)
{
    constexpr const char* kUsage = "usage: interstitial-movies PACKAGE_FOLDER [INDEX COUNT]\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    interstitial_movies::Share share;
    if (argc == 4) {
        share = {std::atoi(argv[2]), std::atoi(argv[3])};
    }
    if ((argc != 2 && argc != 4) || share.count < 1 || share.index < 0 || share.index >= share.count) {
        std::cerr << kUsage;
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    // Every frame takes and frees several full-frame surfaces; kept in the
    // heap rather than mapped and unmapped each time, a movie renders in
    // less than half the time.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    std::string error;
    try {
        const bool made = interstitial_movies::renderDefaultInterstitialMovies(
            argv[1], foundation::resourceDirectory(), share,
            [](const std::string& file, double seconds) {
                std::cout << "interstitial-movies: " << file << " in " << seconds << " s\n";
            },
            &error);
        if (!made) {
            std::cerr << "interstitial-movies: " << error;
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "interstitial-movies: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
