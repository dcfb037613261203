// A launch forgets the receiver the previous run cast to, and keeps its session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/foundation/json.h"
#include "tests/app/ovl_process.h"

namespace {

using apptest::binary;
using apptest::readText;
using apptest::TemporaryHome;

TEST(CastSessionAtLaunch, TheReceiverUsedLastIsForgottenAndItsSessionKept)
{
    if (!std::getenv("OVL_BIN_DIR")) GTEST_SKIP() << "OVL_BIN_DIR is not set: run through ctest or set it to build/bin";
    // A home of its own keeps the run away from the user's real settings.
    TemporaryHome home("cast-launch");
    const auto defaults = home.path / "config" / "user-defaults.json";
    // Both keys are seeded, so a missing receiver afterwards means the launch removed it. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(defaults) << apptest::userDefaultsJSON(
        R"("OVLCastDeviceControllerLastCastDeviceID": "living-1", "lastSessionID": "7d2c41a0b9e35f18")");
    const auto shot = home.path / "shot.png";
    const std::string command = "OVL_HOME=" + home.path.string() + " " + binary("ovl") +
                                " --idiom phone --headless --screenshot " + shot.string() + " >/dev/null 2>&1";
    // system() waits for the program to exit, so the defaults read below are those it left behind.
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto parsed = foundation::parseJson(readText(defaults));
    ASSERT_TRUE(parsed) << readText(defaults);
    EXPECT_FALSE(parsed.value->contains("OVLCastDeviceControllerLastCastDeviceID"));
    // The unchanged id shows that one key was dropped and not the whole file reset.
    EXPECT_EQ((*parsed.value)["lastSessionID"], foundation::Value("7d2c41a0b9e35f18"));
}

}  // namespace
