/*
 * Exports whole interstitial movies to disk and examines the results. The fixture sets up a
 * temporary package folder with the blank clip and the fonts and makes it the resource directory.
 * A test then builds a configuration and runs one export on the main loop until a handler has
 * reported. Successful movies are measured with ffprobe or through the composition kept by the
 * fixture; failed ones by their error text and by an empty cache folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "services/playback/interstitial_file_exporter.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/json.h"
#include "platform/foundation/run_loop.h"

#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/media/ffprobe_json.h"

namespace fs = std::filesystem;
using namespace ovl;

namespace {

// Asks for the duration, frame size and frame rate only. The result is JSON text, which the caller
// parses.
std::string probe(const std::string& file)
{
    return media_test::ffprobeJson(file, "format=duration:stream=width,height,r_frame_rate");
}

class InterstitialExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the package folder is prepared here. A test that exports has to create the cache
        // folder itself.
        fs::remove_all(folder);
        fs::create_directories(package);
        // A copy and not a link, because one test deletes the clip. OVL_BIN_DIR and OVL_SOURCE_DIR
        // must be set in the environment.
        fs::copy_file(fs::path(std::getenv("OVL_BIN_DIR")) / ".." / "demo-videos" / "package" / "blank_1080p.mp4",
                      package / "blank_1080p.mp4");
        // The fonts are only linked. Removing the folder later deletes the link and leaves the
        // fonts themselves alone.
        fs::create_directory_symlink(fs::path(std::getenv("OVL_SOURCE_DIR")) / "resources" / "fonts", package / "fonts");
        previousResources = foundation::resourceDirectory();
        foundation::setResourceDirectory(package);
    }
    void TearDown() override
    {
        // The resource directory is shared by the whole process, so it has to be put back before
        // the folder it points to is deleted.
        foundation::setResourceDirectory(previousResources);
        foundation::RunLoop::main().reset();
        fs::remove_all(folder);
    }

    // One white bar on the TV layout is enough to draw. The JSON has no duration, and it was not
    // read from a file, so both values are set by hand; fromFile = false imitates a configuration
    // that could not be loaded.
    OVLInterstitialConfigurationRef configuration(double duration, bool fromFile = true)
    {
        auto parsed = foundation::parseJson(R"({"color_bars": [{"identifier": "Bar", "enabled": true, "tint_color": "#FFFFFF",
            "keyframes": {"tv": [{"time": 0.5, "opacity": 1, "position_x": 0, "position_y": 540, "bounds_height": 120},
                                 {"time": 2.0, "position_x": 0, "position_y": 540, "bounds_width": 1200, "bounds_height": 120}]}}]})");
        auto made = OVLInterstitialConfiguration::initWithJSONDictionary(parsed.value->getDictionary());
        made->duration = duration;
        made->loadedFromFile = fromFile;
        return made;
    }

    // Runs one export the way the engine does; true when it succeeded.
    bool exportMovie(const OVLInterstitialConfigurationRef& config, const fs::path& target, std::string* failure = nullptr)
    {
        auto attributes = OVLInterstitialAPIAttributes::attributesWithLeftTextInitial(
            "NOW", "FROM", "ORBITS OF THE OUTER MOONS", "SECRETS OF SATURN'S RINGS", std::nullopt, "Culture", std::nullopt);
        attributes->setLayerSize({1920, 1080});
        auto drawer = OVLVideoInterstitialLayerDrawer::make();
        drawer->idiom = OVLIdiomTV;
        drawer->setInterstitialConfiguration(config);
        drawer->setLayerSize(attributes->layerSize);
        drawer->realTimeMode = false;
        auto exporter = OVLVideoInterstitialFileExporter::initWithLayerDrawer(drawer);
        drawer->setApiProvidedAttributes(attributes, false);
        int outcomes = 0;
        bool succeeded = false;
        // The success handler reaches the exporter through a weak reference, so that the handler
        // itself does not keep the exporter alive.
        std::weak_ptr<OVLVideoInterstitialFileExporter> weak = exporter;
        exporter->composeVideoToURL(
            target.string(),
            [&](const std::string&) {
                ++outcomes, succeeded = true;
                if (auto finished = weak.lock()) composited = finished->videoComposition();
            },
            [&](const foundation::Error& error) {
                ++outcomes;
                if (failure) *failure = error.description();
            });
        // The local references are dropped while the export is running. It has to keep what it
        // needs alive until one of the handlers is called.
        exporter.reset();
        drawer.reset();
        // An export runs several times the movie's length under a sanitizer: more than the usual limit.
        EXPECT_TRUE(bounded::runMainLoopUntil([&] { return outcomes > 0; }, 400));
        // The loop runs 0.2 s longer, so that a second report, such as an error after a success,
        // is counted and breaks the check for exactly one outcome.
        foundation::RunLoop::main().runUntil([] { return false; }, 0.2);
        EXPECT_EQ(outcomes, 1);
        return succeeded;
    }

    std::size_t filesIn(const fs::path& directory) const
    {
        return std::distance(fs::directory_iterator(directory), fs::directory_iterator());
    }

    // What composited the layers of the last export that succeeded.
    std::optional<media::VideoComposition> composited;
    // The two paths below are built from this one, and members are initialised in the order of
    // declaration, so it has to stay first.
    const fs::path folder = fs::temp_directory_path() / ("interstitial-export-" + std::to_string(::getpid()));
    const fs::path package = folder / "package";
    const fs::path cache = folder / "cache";
    fs::path previousResources;
};

}  // namespace

TEST_F(InterstitialExport, SevenSecondsOverTheTwoSecondBlankClipGiveA1080pMovieAt30FramesPerSecond)
{
    fs::create_directories(cache);
    const fs::path target = cache / "42.mp4";
    { std::ofstream(target) << "earlier movie"; }
    ASSERT_TRUE(exportMovie(configuration(7.0), target));
    // The target existed before the export, so a count of one shows two things: the earlier movie
    // was replaced, and nothing was left beside it.
    EXPECT_EQ(filesIn(cache), 1u) << "no temporary file is left";
    const auto parsed = foundation::parseJson(probe(target.string()));
    ASSERT_TRUE(parsed) << probe(target.string());
    const auto& stream = (*parsed.value)["streams"][0];
    EXPECT_EQ(stream["width"].asInteger(), 1920);
    EXPECT_EQ(stream["height"].asInteger(), 1080);
    // ffprobe reports the rate as a fraction in a string, and the duration as a string too, hence
    // the std::stod below.
    EXPECT_EQ(stream["r_frame_rate"].asString(), "30/1");
    EXPECT_NEAR(std::stod((*parsed.value)["format"]["duration"].asString()), 7.0, 0.001);
}

TEST_F(InterstitialExport, ACompositionThatCannotBeBuiltFailsAndCachesNothing)
{
    fs::create_directories(cache);
    std::string why;
    // The first failure comes from the configuration, the second from the missing clip. If the
    // second call did not set why, the old text would remain and the search for "blank clip" would
    // fail.
    EXPECT_FALSE(exportMovie(configuration(7.0, false), cache / "42.mp4", &why));
    EXPECT_NE(why.find("configuration"), std::string::npos) << why;
    // SetUp copies the clip again for the next test, so deleting it here affects this test alone.
    fs::remove(package / "blank_1080p.mp4");
    EXPECT_FALSE(exportMovie(configuration(7.0), cache / "42.mp4", &why));
    EXPECT_NE(why.find("blank clip"), std::string::npos) << why;
    EXPECT_EQ(filesIn(cache), 0u);
}

TEST_F(InterstitialExport, NoCompositedLayerPaintsABackgroundColour)
{
    fs::create_directories(cache);
    ASSERT_TRUE(exportMovie(configuration(1.0), cache / "42.mp4"));
    // The composition is stored only by the success handler, and only if the exporter was still
    // alive at that moment.
    ASSERT_TRUE(composited);
    // The parent holds the blank picture and the drawing: where neither covers it, nothing purple shows.
    EXPECT_FALSE(composited->parentLayer->backgroundColor());
    EXPECT_FALSE(composited->videoLayer->backgroundColor());
    // The count is checked with an ASSERT because the next line reads the second sublayer.
    ASSERT_EQ(composited->parentLayer->sublayers().size(), 2u);
    EXPECT_FALSE(composited->parentLayer->sublayers()[1]->backgroundColor());
}
