// The default interstitial movies the build rendered, read back with ffprobe and ffmpeg.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include "platform/foundation/json.h"
#include "tests/platform/media/ffprobe_json.h"
#include "tools/interstitial-movies/default_interstitial_movies.h"

namespace interstitial_movies {
namespace {

namespace fs = std::filesystem;

fs::path movieFolder()
{
    return fs::path(std::getenv("OVL_BIN_DIR")) / ".." / "demo-videos" / "package" / kFolder;
}

struct Rgb {
    int red, green, blue;
};

// The colour of one pixel of the frame shown at `seconds`.
std::optional<Rgb> pixelAt(const fs::path& movie, double seconds, int x, int y)
{
    constexpr int kWidth = 1920, kHeight = 1080;
    const std::string command = "ffmpeg -v error -ss " + std::to_string(seconds) + " -i '" + movie.string() +
                                "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -";
    std::string frame;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        std::size_t read;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) frame.append(buffer, read);
        pclose(pipe);
    }
    if (frame.size() != std::size_t(kWidth) * kHeight * 3) return std::nullopt;
    const auto* at = reinterpret_cast<const unsigned char*>(frame.data()) + (std::size_t(y) * kWidth + x) * 3;
    return Rgb{at[0], at[1], at[2]};
}

TEST(DefaultInterstitialMovies, EveryCategoryHasAMovieOfTheConfiguredLengthAt1080pAnd30FramesPerSecond)
{
    std::set<std::string> names;
    for (const auto& movie : defaultInterstitialMovies()) {
        SCOPED_TRACE(movie.category);
        names.insert(movie.fileName());
        const fs::path file = movieFolder() / movie.fileName();
        ASSERT_TRUE(fs::exists(file)) << file;
        const auto parsed =
            foundation::parseJson(media_test::ffprobeJson(file.string(), "format=duration:stream=width,height,r_frame_rate"));
        ASSERT_TRUE(parsed);
        const auto& stream = (*parsed.value)["streams"][0];
        EXPECT_EQ(stream["width"].asInteger(), 1920);
        EXPECT_EQ(stream["height"].asInteger(), 1080);
        EXPECT_EQ(stream["r_frame_rate"].asString(), "30/1");
        // The shipped configuration lasts 6.5 s.
        EXPECT_NEAR(std::stod((*parsed.value)["format"]["duration"].asString()), 6.5, 0.001);
    }
    // The player's names: lower case, safe for a path, and the blue default.
    EXPECT_EQ(names, (std::set<std::string>{"sky_&_space.mp4", "culture.mp4", "history.mp4", "science_&_nature.mp4",
                                            "featured.mp4", "tropical.mp4", "playlist.mp4", "default.mp4"}));
}

TEST(DefaultInterstitialMovies, TheEdgeBarShowsTheCategoryColour)
{
    // The edge bar has reached its full height at 1.2 s; at 2 s it stands at x 111 to 134.
    const struct {
        const char* file;
        Rgb colour;
    } cases[] = {
        {"sky_&_space.mp4", {0x2D, 0x75, 0x94}}, {"culture.mp4", {0xDF, 0xAB, 0x24}},
        {"featured.mp4", {0xC5, 0x27, 0x26}},    {"tropical.mp4", {0x67, 0x20, 0x3F}},
        {"default.mp4", {0x2D, 0x75, 0x94}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto pixel = pixelAt(movieFolder() / c.file, 2.0, 122, 800);
        ASSERT_TRUE(pixel);
        // H.264 at 4:2:0 moves colours a little.
        EXPECT_NEAR(pixel->red, c.colour.red, 12);
        EXPECT_NEAR(pixel->green, c.colour.green, 12);
        EXPECT_NEAR(pixel->blue, c.colour.blue, 12);
    }
}

// A folder without the blank clip is no package: the run says so and leaves the folder as it was.
TEST(DefaultInterstitialMovies, AFolderWithoutTheBlankClipGetsAClearErrorAndNothingMade)
{
    const fs::path folder = fs::temp_directory_path() / ("not-a-package-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string error;
    EXPECT_FALSE(renderDefaultInterstitialMovies(
        folder, fs::path(std::getenv("OVL_SOURCE_DIR")) / "resources", Share{}, [](const std::string&, double) {},
        &error));
    EXPECT_NE(error.find("blank_1080p.mp4"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(folder)) << "the movies' folder was made";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace interstitial_movies
