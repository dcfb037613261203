#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "lmcode/source/text_box.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/image.h"
#include "tablet/core/main_view.h"
#include "tablet/home/home_scene.h"
#include "tablet/home/home_schedule_scroller.h"
#include "tests/app/ovl_process.h"
#include "tests/app/tablet_start_fixture.h"
#include "tools/channel-service/catalogue.h"
#include "tools/channel-service/eastern_time.h"

namespace {

// The tablet interface, headless, on this test's demo service (named by the
// home's feed settings): a screenshot after the given seconds.
std::shared_ptr<const ui::Image> tabletAt(double seconds, const std::string& name)
{
    apptest::TemporaryHome home("tablet-home-" + name);
    const auto shot = home.path / (name + ".png");
    std::string output;
    const int status = apptest::run(apptest::binary("ovl"),
                                    {"--idiom", "tablet", "--headless", "--screenshot-at", std::to_string(seconds), shot.string()},
                                    home.path, &output);
    EXPECT_EQ(status, 0) << output;
    auto image = ui::Image::fromFile(shot);
    EXPECT_TRUE(image) << output;
    return image;
}

// Within a few steps of the colour (0 to 255 per channel).
::testing::AssertionResult looksLike(const ui::Color& c, int r, int g, int b, double tolerance = 0.08)
{
    if (std::abs(c.red - r / 255.0) <= tolerance && std::abs(c.green - g / 255.0) <= tolerance &&
        std::abs(c.blue - b / 255.0) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "colour (" << c.red * 255 << ", " << c.green * 255 << ", " << c.blue * 255
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}

// Pixels of the 2048 × 1536 screenshot at a point of the 1024 × 768 stage.
ui::Color at(const ui::Image& image, double x, double y) { return image.pixel(int(x * 2), int(y * 2)); }

// The largest spread between the colour channels at three points between the
// buttons and the links: a show's picture there (the demo service draws them
// in the colours of their subjects) where the root object's ground is a
// neutral grey.
double chromaBetweenButtonsAndLinks(const ui::Image& shot)
{
    double chroma = 0;
    for (auto [x, y] : {std::pair{512.0, 150.0}, std::pair{900.0, 600.0}, std::pair{150.0, 600.0}}) {
        const ui::Color c = at(shot, x, y);
        chroma = std::max(chroma, std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue}));
    }
    return chroma;
}

// Launch, loading, then the home scene. One run of the tablet writes its
// screen once start-up has settled (the first screen after loading, nothing
// moving yet: the home's buttons and its schedule strip), then again every
// second. The rotation, after its first wait of 4 s, shows a background
// picture for about 4 s and leaves the ground bare for 6 s between
// pictures; the test watches that run's screen until a picture is there,
// however long this machine takes to settle and to bring the pictures in.
// What the strip says is read below, through the scene.
TEST(TabletHome, TheTabletStartsOnTheDemoServiceAndSettlesOnTheHomeScene)
{
    if (!std::getenv("OVL_BIN_DIR")) GTEST_SKIP() << "OVL_BIN_DIR is not set: run through ctest";
    const auto launch = tabletAt(2, "2s");
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->pixelWidth(), 2048);
    EXPECT_EQ(launch->pixelHeight(), 1536);

    apptest::TemporaryHome home("tablet-home-rotation");
    const auto shot = home.path / "screen.png";
    apptest::Child tablet(apptest::binary("ovl"), {"--idiom", "tablet", "--headless", "--screenshot-every", "1", shot.string()},
                          home.path, home.path / "output.txt");
    ASSERT_TRUE(apptest::waitFor([&] { return std::filesystem::exists(shot); }))
        << apptest::readText(home.path / "output.txt");
    const auto settled = ui::Image::fromFile(shot);
    ASSERT_TRUE(settled);
    // The yellow rule at the foot of "Watch our videos" and the red on-air mark of the strip.
    EXPECT_TRUE(looksLike(at(*settled, 79 + 5 + 60, 288 + 5 + 127.5), 253, 183, 21))
        << apptest::readText(home.path / "output.txt");
    EXPECT_TRUE(looksLike(at(*settled, 27 + 6, 768 - 28 - 10), 209, 52, 43));

    double largest = 0;
    EXPECT_TRUE(apptest::waitFor([&] {
        const auto screen = ui::Image::fromFile(shot);
        largest = std::max(largest, screen ? chromaBetweenButtonsAndLinks(*screen) : 0.0);
        return largest > 0.06;
    })) << "no show picture on the home screen within the time limit (largest spread "
        << largest << ")\n" << apptest::readText(home.path / "output.txt");
    EXPECT_TRUE(tablet.running()) << apptest::readText(home.path / "output.txt");
}

// The texts of an object's text boxes, depth first.
std::vector<std::string> textsOf(const lm::Object* object)
{
    std::vector<std::string> texts;
    for (int i = 0; object && i < object->getNumChildren(); ++i) {
        const lm::Object* child = object->getChild(i);
        if (const auto* box = dynamic_cast<const lm::TextBox*>(child)) texts.push_back(box->getText());
        for (const std::string& text : textsOf(child)) texts.push_back(text);
    }
    return texts;
}

// What the demo service's own schedule has on now: today's (US Eastern) latest
// airing that has started, named as the channel presents it.
std::string servicesCurrentAiring(foundation::Date now)
{
    channel_service::CatalogueOptions options;
    options.scheduleStart = channel_service::easternMidnightOf(now);
    const channel_service::Catalogue catalogue = channel_service::generateCatalogue(options);
    std::string name;
    for (const channel_service::Airing& airing : catalogue.airings) {
        if (airing.start.timeIntervalSince1970() > now.timeIntervalSince1970()) break;
        if (channel_service::easternMidnightOf(airing.start).timeIntervalSince1970() !=
            options.scheduleStart.timeIntervalSince1970())
            continue;
        const channel_service::Show* show = catalogue.show(airing.showId);
        if (!show) continue;
        const channel_service::Series* series = catalogue.findSeries(show->seriesId);
        name = series ? series->presentationTitle + ": " + show->presentationTitle : show->presentationTitle;
    }
    return name;
}

// The start on the demo service up to the home scene, whose strip's "AIRING
// NOW" line is read through the scene: the refreshed schedule's airing, not
// the package's.
// The start with the home scene registered, as the application main does.
// The other starts of this process keep the main view's stand-in scenes and
// get a main view of their own: the process-wide one holds this start's GL
// controller, which goes with this start's delegate.
class TabletHomeStrip : public apptest::TabletStartTest {
protected:
    void SetUp() override
    {
        apptest::TabletStartTest::SetUp();
        OVL::HomeScreen::registerHomeScene();
    }
    void TearDown() override
    {
        delegate.reset();
        OVL::MainView::resetInstance();
        OVL::MainView::resetSceneMakers();
        foundation::RunLoop::main().reset();
        apptest::TabletStartTest::TearDown();
    }
};

TEST_F(TabletHomeStrip, ShowsTheAiringTheServicesScheduleHasOnNow)
{
    ui::Application::shared().setDelegate(delegate);
    ASSERT_TRUE(delegate->didFinishLaunchingWithOptions({}));
    online = true;
    activate();
    const auto home = [&]() -> OVL::HomeScreen::Scene* {
        return root() && root()->mainView ? dynamic_cast<OVL::HomeScreen::Scene*>(root()->mainView->currentScene())
                                          : nullptr;
    };
    ASSERT_TRUE(framesUntil([&] { return home() && home()->scheduleScroller; }));
    OVL::HomeScreen::ScheduleScroller* strip = home()->scheduleScroller;
    // The store of this test's start, which the process-wide one stands for in the application.
    strip->scheduleSource = [this] { return store.schedule(); };
    strip->channelSource = [this] { return store.channelFinderChannel(); };
    strip->refresh();

    const std::string expected = servicesCurrentAiring(strip->now());
    const std::vector<std::string> line = textsOf(strip->airingNowLine);
    if (expected.empty()) {
        EXPECT_TRUE(line.empty()) << "no airing has started today";
        return;
    }
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0], "AIRING NOW");
    EXPECT_EQ(line[1].substr(0, line[1].find(" on channel ")), expected);
}

}  // namespace
