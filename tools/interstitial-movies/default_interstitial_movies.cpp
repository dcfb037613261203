#include "tools/interstitial-movies/default_interstitial_movies.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <unistd.h>

#include "services/data/local_urls.h"
#include "services/playback/interstitial_file_exporter.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/screen.h"

namespace interstitial_movies {

namespace fs = std::filesystem;

namespace {

// A package of links to what the drawer and exporter read, in a folder of its
// own that is also the home of the run, so no viewer's documents copy of the
// configuration takes part.
class StagedPackage {
public:
    StagedPackage(const fs::path& packageFolder, const fs::path& resources)
    {
        std::string pattern = (fs::temp_directory_path() / "interstitial-movies-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder in " + pattern);
        folder_ = pattern;
        resources_ = folder_ / "resources";
        fs::create_directories(resources_);
        fs::create_symlink(fs::absolute(packageFolder / "blank_1080p.mp4"), resources_ / "blank_1080p.mp4");
        for (const char* entry : {"fonts", "images", "interstitial_configuration.json", "Info.json"})
            fs::create_symlink(fs::canonical(resources / entry), resources_ / entry);
        ::setenv("OVL_HOME", (folder_ / "home").c_str(), 1);
        foundation::setResourceDirectory(resources_);
    }
    ~StagedPackage()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    StagedPackage(const StagedPackage&) = delete;
    StagedPackage& operator=(const StagedPackage&) = delete;

private:
    fs::path folder_;
    fs::path resources_;
};

}  // namespace

std::string DefaultInterstitialMovie::fileName() const
{
    return ovl::OVLLocalURLs::ovl_defaultInterstitialURLForCategory(foundation::lowercased(category), true)
        .filename()
        .string();
}

const std::vector<DefaultInterstitialMovie>& defaultInterstitialMovies()
{
    static const std::vector<DefaultInterstitialMovie> movies{
        {"Sky & Space", "SKY & SPACE"}, {"Culture", "CULTURE"},   {"History", "HISTORY"},
        {"Science & Nature", "SCIENCE & NATURE"}, {"Featured", "FEATURED"}, {"Tropical", "TROPICAL"},
        {"Playlist", "PLAYLIST"},       {"Default", "ORVANDELYTE CHANNEL"},
    };
    return movies;
}

bool renderDefaultInterstitialMovies(const fs::path& packageFolder, const fs::path& resources, Share share,
                                     const std::function<void(const std::string& file, double seconds)>& report,
                                     std::string* error)
{
    // Nothing is made, not even the movies' folder, for a folder that is not a package.
    const fs::path blank = packageFolder / "blank_1080p.mp4";
    if (!fs::is_regular_file(blank)) {
        if (error) *error = "no blank clip at " + blank.string() + "\n";
        return false;
    }
    const StagedPackage staged(packageFolder, resources);
    // A movie is 1920 by 1080 pixels: one point is one pixel, so every picture
    // and text is drawn at the size it is shown, never at twice and scaled down.
    ui::Screen::main().setScale(1);
    const fs::path output = packageFolder / kFolder;
    fs::create_directories(output);
    bool allMade = true;
    const auto& movies = defaultInterstitialMovies();
    for (std::size_t place = 0; place < movies.size(); ++place) {
        if (share.count <= 0 || static_cast<int>(place) % share.count != share.index) continue;
        const auto& movie = movies[place];
        // The attributes the default generation gives a category.
        auto attributes = ovl::OVLInterstitialAPIAttributes::attributesWithLeftTextInitial(
            "NOW", "", movie.rightText, "", std::nullopt, movie.category, std::nullopt);
        attributes->setScale(static_cast<float>(ui::Screen::main().scale()));
        const auto started = std::chrono::steady_clock::now();
        const fs::path target = output / movie.fileName();
        bool ended = false;
        ovl::ovlComposeInterstitialMovie(
            attributes, target.string(), [&](const std::string&) { ended = true; },
            [&](const foundation::Error& failure) {
                ended = true, allMade = false;
                if (error) *error += target.filename().string() + ": " + failure.description() + "\n";
            });
        // The export ends by itself, with the movie or with an error, however slow the machine is.
        while (!foundation::RunLoop::main().runUntil([&] { return ended; }, 60)) {
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        if (report && fs::exists(target)) report(target.string(), took.count());
    }
    return allMade;
}

}  // namespace interstitial_movies
