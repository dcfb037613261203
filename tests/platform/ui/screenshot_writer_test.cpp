/*
 * Writes plain coloured pictures through a screenshot writer, directly and in the background, and
 * checks the resulting file and the reported success. A background failure surfaces on a later
 * call, so the order of write, finish and next write matters.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <filesystem>
#include <unistd.h>

#include "platform/ui/screenshot_writer.h"

namespace {

class ScreenshotWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time apart; a folder left under
        // the same id is emptied before use.
        folder = std::filesystem::temp_directory_path() / ("screenshot-writer-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static ui::ImageRef filled(double red, double green, double blue)
    {
        return ui::Image::draw({8, 6}, 1, [&](cairo_t* cr) {
            cairo_set_source_rgb(cr, red, green, blue);
            cairo_paint(cr);
        });
    }

    std::filesystem::path folder;
};

TEST_F(ScreenshotWriterTest, EachPictureReplacesTheFileWholeAndLeavesNoPartialCopy)
{
    const auto file = folder / "screen.png";
    ui::ScreenshotWriter writer(file);
    ASSERT_TRUE(writer.write(filled(1, 0, 0)));
    ASSERT_TRUE(writer.writeInBackground([] { return filled(0, 0, 1); }));
    // The background write must be over before the file is read, or the earlier red picture could
    // still be there.
    writer.finish();
    const auto written = ui::Image::fromFile(file);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pixelWidth(), 8);
    EXPECT_EQ(written->pixel(3, 3), (ui::Color{0, 0, 1, 1})) << "the background picture is not the file's";
    EXPECT_FALSE(std::filesystem::exists(folder / "screen.png.partial"));
}

TEST_F(ScreenshotWriterTest, AFailedBackgroundWriteIsReportedAtTheNextPicture)
{
    // The subfolder is never created, so no file can be opened in it and writing fails.
    ui::ScreenshotWriter writer(folder / "missing" / "screen.png");
    EXPECT_FALSE(writer.write(filled(1, 0, 0)));
    EXPECT_TRUE(writer.writeInBackground([] { return filled(1, 0, 0); })) << "the failure is not known yet";
    writer.finish();
    // This call returns false because of the background write before it, whose result was settled
    // by finishing.
    EXPECT_FALSE(writer.writeInBackground([] { return filled(1, 0, 0); }));
    EXPECT_FALSE(writer.writeInBackground([] { return ui::ImageRef(); }));
}

}  // namespace
