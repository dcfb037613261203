// The device picker with two simulated receivers (real clock, loopback).
#include <gtest/gtest.h>

#include <filesystem>

#include "services/playback/cast_artwork.h"
#include "services/playback/cast_configuration_view_controller.h"
#include "phone/shell/theme_colors.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/playback/cast_test_home.h"
#include "tools/cast-receiver/cast_receiver_process.h"

namespace ovl {
namespace {

using foundation::RunLoop;

// Callers put the result in ASSERT_TRUE, because their later steps rely on the condition having
// come true.
bool runUntil(const std::function<bool()>& predicate) { return bounded::runMainLoopUntil(predicate); }

// Builds the command line of one simulated receiver. It announces the same application ID that
// SetUp gives the controller, so the two must be kept equal.
std::vector<std::string> receiver(const std::string& id, const std::string& name)
{
    return {"--id", id, "--name", name, "--applications", OVLCastDeviceController::kDefaultApplicationID};
}

// SetUp builds the picker without presenting it. A test can therefore start receivers or change
// options first and then call present().
class CastPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = std::make_shared<OVLCastDeviceController>();
        controller->setApplicationID(OVLCastDeviceController::kDefaultApplicationID);
        window = ui::View::make<ui::Window>(ui::Screen::main().bounds());
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        picker = std::make_shared<OVLCastConfigurationViewController>();
        picker->setCastDeviceController(controller);
    }
    void TearDown() override
    {
        // The picker was given the controller, so it is released first and the controller last.
        // The home member outlives them both, as members are destroyed after TearDown.
        picker.reset();
        root.reset();
        window.reset();
        controller.reset();
    }

    void present()
    {
        // Presenting without animation and laying out at once lets a test read labels and rows on
        // its next line.
        root->presentViewController(picker, false);
        window->layoutIfNeeded();
    }

    // Lays out the table first so that its visible cells exist. The static cast relies on the
    // picker using OVLCastDeviceCell for its rows; a null cell stays null and is caught by
    // expectRow.
    std::shared_ptr<OVLCastDeviceCell> row(int index)
    {
        picker->tableView()->layoutIfNeeded();
        return std::static_pointer_cast<OVLCastDeviceCell>(picker->tableView()->cellForRowAtIndexPath({0, index}));
    }

    // Text and picture must share one colour, as the highlight covers the whole row. A null image
    // name means that no picture is expected. When the cell is missing, the ASSERT leaves this
    // helper and the test itself goes on.
    void expectRow(int index, const std::string& text, const char* image, const ui::Color& colour)
    {
        SCOPED_TRACE(index);
        auto cell = row(index);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), text);
        EXPECT_EQ(cell->imageView()->image(), image ? castArtworkImage(image) : nullptr);
        EXPECT_EQ(cell->textLabel()->textColor(), colour);
        EXPECT_EQ(cell->imageView()->tintColor(), colour);
    }

    void screenshot(const std::string& name)
    {
        window->layoutIfNeeded();
        auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(ui::Renderer::renderImage(*window->layer(), 2)->writePng(folder / name));
    }

    // Declared first, so it is set up before the controller and picker exist and torn down after
    // they are gone.
    test::CastTestHome home;
    std::shared_ptr<OVLCastDeviceController> controller;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<OVLCastConfigurationViewController> picker;
};

TEST_F(CastPickerTest, RowsShowThisDeviceAndTheReceiversWithTheOneCastToHighlighted)
{
    cast_receiver::CastReceiverProcess livingRoom(receiver("living-1", "Living Room"));
    cast_receiver::CastReceiverProcess bedroom(receiver("bed-1", "Bedroom"));
    present();
    EXPECT_FALSE(controller->deviceScanner()->passiveScan()) << "scans actively while on screen";
    EXPECT_TRUE(ui::isLandscape(window->interfaceOrientation()));
    EXPECT_EQ(picker->castStatusLabel()->text(), "SELECT DEVICE");
    // The receivers are separate processes found over the real clock, so the list fills some time
    // after the picker opens. Reading rows before this wait would be a race.
    ASSERT_TRUE(runUntil([&] { return controller->devices().size() == 2; }));
    // Row 0 is this device and each receiver adds one: two receivers make three rows.
    EXPECT_EQ(picker->numberOfRows(), 3);
    expectRow(0, "Phone", "mobile_phone", ovlVideoCastConnectedButtonColor());
    // Living Room was started first but is expected below Bedroom, so the rows follow alphabetical
    // order and not the order of starting.
    expectRow(1, "Bedroom", "cast_off", ovlVideoCastButtonColor());
    expectRow(2, "Living Room", "cast_off", ovlVideoCastButtonColor());
    screenshot("cast-picker-two-receivers.png");

    // Device indices are one less than row indices because of this device's row: devices()[1] is
    // the Living Room of row 2.
    controller->connectToDevice(controller->devices()[1]);
    ASSERT_TRUE(runUntil([&] { return controller->status() == 3; }));
    EXPECT_EQ(picker->castStatusLabel()->text(), "SELECT DEVICE");
    // The highlight belongs to the one place that plays. Connecting moves it from this device to
    // the receiver, whose picture changes to cast_on as well.
    expectRow(0, "Phone", "mobile_phone", ovlVideoCastButtonColor());
    expectRow(1, "Bedroom", "cast_off", ovlVideoCastButtonColor());
    expectRow(2, "Living Room", "cast_on", ovlVideoCastConnectedButtonColor());
    screenshot("cast-picker-casting.png");

    // Picking the connected receiver again stops casting and forgets it.
    picker->didSelectRow(*picker->tableView(), 2);
    // Waits for both effects together, so the test does not depend on whether the status changes
    // or the picker closes first.
    ASSERT_TRUE(runUntil([&] { return controller->status() == 1 && !root->presentedViewController(); }))
        << "casting stopped and the picker closed";
    // The counterpart of the active scan checked at the start: closing the picker returns the
    // scanner to passive.
    EXPECT_TRUE(controller->deviceScanner()->passiveScan());
    EXPECT_FALSE(foundation::UserDefaults::standard().stringForKey(kLastCastDeviceIDKey).has_value());
}

TEST_F(CastPickerTest, PickingAReceiverConnectsAndPickingThisDeviceDisconnects)
{
    cast_receiver::CastReceiverProcess kitchen(receiver("kitchen-1", "Kitchen"));
    cast_receiver::CastReceiverProcess garden(receiver("garden-1", "Garden Room"));
    // Set before the picker is presented, so the option has to take effect when the view appears.
    picker->setHideCloseButton(true);
    present();
    EXPECT_TRUE(picker->closeButton()->isHidden());
    ASSERT_TRUE(runUntil([&] { return controller->devices().size() == 2; }));
    // Garden Room sorts before Kitchen, so row 2 is the kitchen although it was started first.
    picker->didSelectRow(*picker->tableView(), 2);
    // Status 2 is expected before the run loop turns again, so the selection itself must start
    // connecting. Reaching 3 needs the receiver's answer, hence the wait.
    EXPECT_EQ(controller->status(), 2u);
    ASSERT_TRUE(runUntil([&] { return controller->status() == 3 && !root->presentedViewController(); }));
    EXPECT_EQ(controller->deviceManager()->device()->deviceID, "kitchen-1");

    // The same picker object is presented again after closing itself, so it must be reusable and
    // not keep state from the earlier choice.
    present();
    picker->didSelectRow(*picker->tableView(), 0);
    ASSERT_TRUE(runUntil([&] { return controller->status() == 1 && !root->presentedViewController(); }));
    EXPECT_FALSE(foundation::UserDefaults::standard().stringForKey(kLastCastDeviceIDKey).has_value());

    present();
    // Asks the picker directly for the index just past the last row, as the table would not
    // request it. The answer must be a placeholder cell in the ordinary colour and not a read
    // beyond the device list.
    auto beyond = std::static_pointer_cast<OVLCastDeviceCell>(picker->cellForRow(*picker->tableView(), picker->numberOfRows()));
    EXPECT_EQ(beyond->textLabel()->text(), "Unknown Device");
    EXPECT_EQ(beyond->imageView()->image(), nullptr);
    EXPECT_EQ(beyond->textLabel()->textColor(), ovlVideoCastButtonColor());
}

}  // namespace
}  // namespace ovl
