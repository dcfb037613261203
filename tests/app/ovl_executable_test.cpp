#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fstream>
#include <iterator>

#include "phone/shell/theme_colors.h"
#include "platform/ui/image.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

// Runs the built ovl with the arguments in a home folder of its own (one
// instance runs per home); the exit status. Only called from tests of the
// fixture below, which skip when the binary folder is unknown.
int runOvl(const std::string& arguments, const std::string& userDefaultsJSON = "", std::string* output = nullptr)
{
    static int serial = 0;
    const auto home = std::filesystem::temp_directory_path() /
                      ("ovl-app-test-home-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    if (!userDefaultsJSON.empty()) {
        std::filesystem::create_directories(home / "config");
        std::ofstream(home / "config" / "user-defaults.json") << userDefaultsJSON;
    }
    const std::string command = "OVL_HOME=" + home.string() + " " + std::string(std::getenv("OVL_BIN_DIR")) +
                                "/ovl " + arguments + " >" + (home / "output.txt").string() + " 2>&1";
    std::filesystem::create_directories(home);
    const int status = std::system(command.c_str());
    if (output) {
        std::ifstream in(home / "output.txt");
        output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(home);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// CTest names the folder of the built executables; run by hand, set OVL_BIN_DIR.
struct OvlExecutableTest : ::testing::Test {
    void SetUp() override
    {
        if (!std::getenv("OVL_BIN_DIR")) GTEST_SKIP() << "OVL_BIN_DIR is not set: run through ctest or set it to build/bin";
    }
};

std::filesystem::path outputFile(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("ovl-app-test-" + std::to_string(::getpid()) + "-" + name);
}

// Against the demo service named by the feed settings, the settled
// screenshot is the first screen after loading (the Featured grid on the
// base black, its first tile showing the catalogue's picture), not the
// loading screen.
TEST_F(OvlExecutableTest, ThePhoneInterfaceLoadsFromTheServiceAndSettlesOnItsFirstScreen)
{
    channel_service::ChannelServiceProcess service;
    const auto shot = outputFile("phone.png");
    std::string output;
    ASSERT_EQ(runOvl("--idiom phone --headless --screenshot " + shot.string(),
                     R"({"OVLFeedSettingsFeedDictionaryURL": ")" + service.dictionaryURL() + R"("})", &output),
              0);
    EXPECT_NE(output.find("start-up settled: writing the screenshot"), std::string::npos) << output;
    auto image = ui::Image::fromFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);  // two pixels a point
    EXPECT_EQ(image->pixelHeight(), 1136);
    const ui::Color expected = ovl::ovlBaseBlackColor();
    // The gaps around the tiles' texts, and below the header band.
    for (auto [x, y] : {std::pair{20, 680}, std::pair{10, 1050}, std::pair{600, 1050}, std::pair{630, 120}}) {
        const ui::Color c = image->pixel(x, y);
        EXPECT_NEAR(c.red, expected.red, 0.02) << x << "," << y;
        EXPECT_NEAR(c.green, expected.green, 0.02);
        EXPECT_NEAR(c.blue, expected.blue, 0.02);
    }
    // The first tile's picture, which the demo service draws in colour.
    const ui::Color picture = image->pixel(40, 400);
    EXPECT_GT(std::abs(picture.green - expected.green) + std::abs(picture.blue - expected.blue), 0.2);
    std::filesystem::remove(shot);
}

TEST_F(OvlExecutableTest, TheTabletIdiomStartsItsPlaceholderAndAnUnknownIdiomIsRefused)
{
    const auto shot = outputFile("tablet.png");
    ASSERT_EQ(runOvl("--idiom tablet --headless --screenshot-at 0.5 " + shot.string()), 0);
    auto image = ui::Image::fromFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 2048);
    EXPECT_EQ(image->pixelHeight(), 1536);
    std::filesystem::remove(shot);
    EXPECT_EQ(runOvl("--idiom watch --headless"), 2);
}

}  // namespace
