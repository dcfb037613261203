/*
 * Checks how an image name is resolved to a PNG file, given the screen scale and the device idiom.
 * The fixture writes real files into a temporary folder and points the global resource directory
 * at it; each test then sets the global scale or idiom and looks names up. Which file was picked
 * is read back from the image's scale, size in points and colour. Because those settings are
 * shared by the whole process, the fixture saves them before changing anything and puts them back
 * at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/ui/image.h"
#include "platform/ui/resource_directory.h"
#include "platform/ui/screen.h"

namespace {

// A resources folder holding a few images at one or both scales, each filled
// with its own colour; the previous resource directory and screen scale come
// back afterwards.
struct ImagesFixture : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ovl-images-" + std::to_string(::getpid()));
    // These initialisers run before the constructor body, so they read the settings before
    // setResourceDirectory replaces them.
    std::filesystem::path previousResources = ui::resourceDirectory();
    double previousScale = ui::Screen::main().scale();
    ui::UserInterfaceIdiom previousIdiom = ui::Device::idiom();

    ImagesFixture()
    {
        // The icons subfolder serves two cases: a name with a path in it, and a bare folder name
        // that must not resolve to an image.
        std::filesystem::create_directories(folder / "images" / "icons");
        write("badge.png", {10, 6}, 1, ui::Color::rgba(1, 0, 0));
        write("badge@2x.png", {10, 6}, 2, ui::Color::rgba(0, 0, 1));
        write("plain-only.png", {8, 8}, 1, ui::Color::rgba(0, 1, 0));
        write("retina-only@2x.png", {4, 4}, 2, ui::Color::rgba(1, 1, 0));
        write("icons/play@2x.png", {12, 12}, 2, ui::Color::rgba(0, 1, 1));
        write("backdrop@2x.png", {6, 4}, 2, ui::Color::rgba(1, 0, 1));
        // The tablet file has its own size in points, 12 by 9 against 6 by 4, so size alone tells
        // which backdrop was loaded.
        write("backdrop~ipad.png", {12, 9}, 1, ui::Color::rgba(0.5, 0.5, 0.5));
        ui::setResourceDirectory(folder);
    }
    ~ImagesFixture() override
    {
        ui::setResourceDirectory(previousResources);
        ui::Screen::main().setScale(previousScale);
        ui::Device::setIdiom(previousIdiom);
        std::filesystem::remove_all(folder);
    }

    // A failed ASSERT returns from this helper only, so the constructor carries on with the next
    // file. The size is in points: {10, 6} at scale 2 gives 20 by 12 pixels.
    void write(const std::string& name, ui::Size size, double scale, ui::Color color)
    {
        auto image = ui::Image::draw(size, scale, [&](cairo_t* cr) {
            cairo_set_source_rgb(cr, color.red, color.green, color.blue);
            cairo_paint(cr);
        });
        ASSERT_TRUE(image->writePng(folder / "images" / name));
    }
};

TEST_F(ImagesFixture, ANamedImageIsTheFileOfTheScreenScaleFallingBackToTheOther)
{
    const struct {
        double screenScale;
        std::string name;
        double scale;
        ui::Size size;
        ui::Color color;
    } cases[] = {
        {2, "badge", 2, {10, 6}, ui::Color::rgba(0, 0, 1)},
        {1, "badge", 1, {10, 6}, ui::Color::rgba(1, 0, 0)},
        {2, "badge.png", 2, {10, 6}, ui::Color::rgba(0, 0, 1)},
        {2, "plain-only", 1, {8, 8}, ui::Color::rgba(0, 1, 0)},
        {1, "retina-only", 2, {4, 4}, ui::Color::rgba(1, 1, 0)},
        {2, "icons/play", 2, {12, 12}, ui::Color::rgba(0, 1, 1)},
    };
    // Both badge files measure 10 by 6 points, so only scale and colour tell them apart.
    for (const auto& c : cases) {
        ui::Screen::main().setScale(c.screenScale);
        const auto image = ui::Image::named(c.name);
        ASSERT_TRUE(image) << c.name << " at " << c.screenScale;
        EXPECT_EQ(image->scale(), c.scale) << c.name << " at " << c.screenScale;
        EXPECT_EQ(image->size(), c.size) << c.name;
        const ui::Color pixel = image->pixel(0, 0);
        EXPECT_NEAR(pixel.red, c.color.red, 0.01) << c.name << " at " << c.screenScale;
        EXPECT_NEAR(pixel.blue, c.color.blue, 0.01) << c.name << " at " << c.screenScale;
    }
    // Neither an empty name, an unknown one, a scale suffix without a file nor a folder gives an
    // image.
    for (const char* missing : {"", "absent", "badge@3x", "icons"}) EXPECT_FALSE(ui::Image::named(missing)) << missing;
}

TEST_F(ImagesFixture, ATabletTakesTheTabletFilesOfANameFirst)
{
    // At scale 2 the backdrop@2x file matches the screen, yet the Pad case expects the scale 1
    // tablet file: the idiom outranks the scale. Badge has no tablet file, so a Pad falls back to
    // the ordinary one.
    ui::Screen::main().setScale(2);
    const struct {
        ui::UserInterfaceIdiom idiom;
        const char* name;
        ui::Size size;
    } cases[] = {
        {ui::UserInterfaceIdiom::Pad, "backdrop", {12, 9}},
        {ui::UserInterfaceIdiom::Phone, "backdrop", {6, 4}},
        {ui::UserInterfaceIdiom::TV, "backdrop", {6, 4}},
        {ui::UserInterfaceIdiom::Pad, "badge", {10, 6}},
    };
    for (const auto& c : cases) {
        ui::Device::setIdiom(c.idiom);
        const auto image = ui::Image::named(c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->size(), c.size) << c.name << " on idiom " << static_cast<int>(c.idiom);
    }
}

}  // namespace
