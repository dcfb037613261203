/*
 * Covers what the shared Application passes on and how the host's command line is read. Touches,
 * URLs and shakes go into the Application, and the tests record what its observers and its URL
 * opener receive. The device idiom picks the screen size. parseHostOptions is given made-up
 * argument lists, and its result is compared field by field, the error text included. The
 * Application and the idiom are shared by the whole process, so the fixture puts both back.
 */
#include <gtest/gtest.h>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/application.h"
#include "platform/ui/application_main.h"
#include "platform/ui/screen.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/window.h"

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    foundation::ScopedVirtualTime time;
    void SetUp() override { ui::Application::resetShared(); }
    // The last test of this fixture turns the device into a Pad. Without setting it back, tests
    // that run later in this process would get a screen of 1024 × 768.
    void TearDown() override
    {
        ui::Application::resetShared();
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Phone);
    }
};

TEST_F(ApplicationTest, TouchesThatEndAreReportedWithTheStatusBarFrame)
{
    auto& application = ui::Application::shared();
    auto window = ui::View::make<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    EXPECT_EQ(application.keyWindow(), window);
    std::vector<bool> inStatusBar;
    application.addTouchesEndedObserver([&](const ui::TouchEvent& event) {
        const auto& touch = event.allTouches.front();
        // The frame is asked for while the touch is being reported, as the status bar can be
        // hidden at any time.
        inStatusBar.push_back(ui::Application::shared().statusBarFrame().contains(touch->locationInWindow));
    });
    // The first tap falls into the strip at the top of the screen, the second far below it.
    ui::TouchScript().tap(0, {100, 10}).tap(1, {100, 300}).play(*window);
    EXPECT_EQ(inStatusBar, (std::vector<bool>{true, false}));
    application.setStatusBarHidden(true);
    // A hidden bar has an empty frame, so no touch can count as being in it.
    EXPECT_TRUE(application.statusBarFrame().isEmpty());
}

TEST_F(ApplicationTest, URLsGoThroughTheOpenerAndShakesToObservers)
{
    auto& application = ui::Application::shared();
    // With no opener set, URLs are refused instead of failing in some other way.
    EXPECT_FALSE(application.canOpenURL("https://example.org"));
    EXPECT_FALSE(application.openURL("https://example.org"));
    std::vector<std::string> opened;
    // The first function says whether a URL can be opened, the second opens it. rfind with
    // position 0 compares at the start alone, which makes it a prefix test.
    application.setURLOpener({[](const std::string& url) { return url.rfind("https:", 0) == 0; },
                              [&](const std::string& url) {
                                  opened.push_back(url);
                                  return true;
                              }});
    EXPECT_TRUE(application.openURL("https://example.org"));
    EXPECT_FALSE(application.openURL("itms-apps://store"));
    // openURL asks the first function before it calls the second, so the refused URL never got
    // this far.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});

    std::vector<ui::MotionSubtype> motions;
    application.addMotionObserver([&](ui::MotionSubtype subtype) { motions.push_back(subtype); });
    application.motionEnded(ui::MotionSubtype::Shake);
    EXPECT_EQ(motions, std::vector<ui::MotionSubtype>{ui::MotionSubtype::Shake});
}

TEST_F(ApplicationTest, TheIdiomChoosesTheScreen)
{
    // The phone is what the tests start from; its bounds are in points, with a scale of 2.
    EXPECT_EQ(ui::Screen::main().bounds(), ui::Rect::make(0, 0, 320, 568));
    EXPECT_EQ(ui::Screen::main().scale(), 2);
    ui::Device::setIdiom(ui::UserInterfaceIdiom::Pad);
    EXPECT_EQ(ui::Screen::main().bounds(), ui::Rect::make(0, 0, 1024, 768));
}

// The screenshot switches: which of the three kinds is asked, with its time
// and file, and the refusals.
TEST(HostOptionsTest, ScreenshotSwitchesGiveTheirTimeOrAnError)
{
    // The times are optional because zero is a value of its own: "--screenshot-at 0" must give a
    // delay of 0.0, and plain "--screenshot" no delay at all.
    struct Case {
        std::vector<std::string> arguments;
        std::optional<double> delay;
        std::optional<double> interval;
        std::string file;
        std::string error;
    };
    // A delay of 0 is accepted, an interval of 0 is refused like a negative one. Where there is an
    // error, both times stay unset and the file stays empty, even if the arguments named one.
    // Leaving out the file has a message different from that for a bad number.
    const std::vector<Case> cases{
        {{"--screenshot", "a.png"}, {}, {}, "a.png", ""},
        {{"--screenshot-at", "2.5", "a.png"}, 2.5, {}, "a.png", ""},
        {{"--screenshot-at", "0", "a.png"}, 0.0, {}, "a.png", ""},
        {{"--screenshot-every", "1", "a.png"}, {}, 1.0, "a.png", ""},
        {{"--screenshot-every", "0", "a.png"}, {}, {}, "", "--screenshot-every needs a number of seconds"},
        {{"--screenshot-every", "-1", "a.png"}, {}, {}, "", "--screenshot-every needs a number of seconds"},
        {{"--screenshot-at", "soon", "a.png"}, {}, {}, "", "--screenshot-at needs a number of seconds"},
        {{"--screenshot-every", "1"}, {}, {}, "", "--screenshot-every needs seconds and a file"},
    };
    for (const Case& c : cases) {
        // The program's name comes first, as in a real argument list, and the switches begin at
        // index 1.
        std::vector<std::string> words{"ovl"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        // argv points into the strings of words, so words must not grow or go away until the
        // options are parsed. The list is complete before this loop for that reason.
        for (std::string& word : words) argv.push_back(word.data());
        const ui::HostOptions options = ui::parseHostOptions(int(argv.size()), argv.data());
        // Names the failing case by its switch and first value; plain "--screenshot" has its file
        // there.
        const std::string name = words[1] + " " + (words.size() > 2 ? words[2] : "");
        EXPECT_EQ(options.error, c.error) << name;
        EXPECT_EQ(options.screenshotDelay, c.delay) << name;
        EXPECT_EQ(options.screenshotInterval, c.interval) << name;
        EXPECT_EQ(options.screenshotFile, c.file) << name;
    }
}

}  // namespace
