/*
 * Checks the image files in the source tree against what the drawing code renders now, in both
 * directions: each picture at each of its scales must have a matching file, and each file must
 * belong to a picture. Files are loaded into cairo surfaces and compared byte by byte with a fresh
 * rendering, JPEGs by their mean difference and PNGs pixel by pixel. A second test needs no files:
 * it renders each picture at two scales and checks its size and its number of colours.
 */
#include "tools/artwork/picture.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace artwork {
namespace {

// Without OVL_SOURCE_DIR the path is relative to the working directory, so the tests must then run
// from the source root.
std::filesystem::path committedImages()
{
    const char* source = std::getenv("OVL_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "resources" / "images";
}

// A committed JPEG as a cairo surface (opaque), or an error surface.
cairo_surface_t* readJpeg(const std::filesystem::path& file)
{
    FIBITMAP* bitmap = FreeImage_Load(FIF_JPEG, file.c_str(), 0);
    // An invalid format makes cairo return a surface with an error status, never null, so the
    // caller checks JPEG and PNG loading in the same way.
    if (!bitmap) return cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
    const int width = int(FreeImage_GetWidth(bitmap)), height = int(FreeImage_GetHeight(bitmap));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    for (int y = 0; y < height; ++y) {
        const BYTE* in = FreeImage_GetScanLine(bitmap, height - 1 - y);
        // Rows are found by the stride, which cairo may make longer than width * 4 bytes.
        auto* out = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                     y * cairo_image_surface_get_stride(surface));
        // Takes three bytes per pixel, at the offsets FreeImage defines for the platform's channel
        // order. ARGB32 holds premultiplied colour, but with alpha at 0xff the values stay as they
        // are.
        for (int x = 0; x < width; ++x)
            out[x] = 0xff000000u | std::uint32_t(in[3 * x + FI_RGBA_RED]) << 16 |
                     std::uint32_t(in[3 * x + FI_RGBA_GREEN]) << 8 | in[3 * x + FI_RGBA_BLUE];
    }
    // Cairo must be told about pixels written directly to its memory, or it may go on using what
    // it had cached.
    cairo_surface_mark_dirty(surface);
    FreeImage_Unload(bitmap);
    return surface;
}

// Both comparisons call this before they touch pixel data, since they walk the two surfaces with
// one width and height. It also flushes pending drawing, so that the memory read afterwards is up
// to date.
bool sameSize(cairo_surface_t* a, cairo_surface_t* b, std::string* why)
{
    if (cairo_image_surface_get_width(a) != cairo_image_surface_get_width(b) ||
        cairo_image_surface_get_height(a) != cairo_image_surface_get_height(b)) {
        *why = "size differs";
        return false;
    }
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    return true;
}

// JPEG keeps pictures only approximately: on average within two steps per
// channel (a stale drawing differs by far more).
bool closePixels(cairo_surface_t* a, cairo_surface_t* b, std::string* why)
{
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    if (!sameSize(a, b, why)) return false;
    double total = 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* rowA = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
        const unsigned char* rowB = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
        for (int i = 0; i < width * 4; ++i) total += std::abs(rowA[i] - rowB[i]);
    }
    // The divisor counts all four bytes of a pixel, alpha included. A 10 x 10 picture has 400
    // bytes, so a summed difference of 800 gives a mean of exactly 2 and still passes. One local
    // error can therefore hide in a large picture, which samePixels would not allow.
    const double mean = total / (double(width) * height * 4);
    if (mean > 2) *why = "mean difference " + std::to_string(mean);
    return mean <= 2;
}

// Pixels equal within one step per channel (PNG keeps them exactly; the
// tolerance only absorbs rounding differences of the rasteriser).
bool samePixels(cairo_surface_t* a, cairo_surface_t* b, std::string* why)
{
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    if (!sameSize(a, b, why)) return false;
    for (int y = 0; y < height; ++y) {
        const unsigned char* rowA = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
        const unsigned char* rowB = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
        for (int i = 0; i < width * 4; ++i) {
            // Stops at the first differing byte, in row order. The message turns the byte index
            // into a column: byte 13 of a row belongs to pixel 3.
            if (std::abs(rowA[i] - rowB[i]) > 1) {
                *why = "pixel " + std::to_string(i / 4) + "," + std::to_string(y) + " differs";
                return false;
            }
        }
    }
    return true;
}

TEST(ArtworkTest, TheCommittedPicturesAreWhatTheToolDraws)
{
    // Filled while comparing, then used below to find files that no picture accounts for.
    std::set<std::string> expected;
    for (const auto& picture : allPictures()) {
        for (double scale : scalesOf(picture)) {
            const std::string name = fileNameForScale(picture.name, scale);
            expected.insert(name);
            const auto file = committedImages() / name;
            cairo_surface_t* committed =
                isJpeg(name) ? readJpeg(file) : cairo_image_surface_create_from_png(file.c_str());
            // Ends the test at once, since an error surface has no pixels to compare.
            ASSERT_EQ(cairo_surface_status(committed), CAIRO_STATUS_SUCCESS)
                << file << " is missing: run build/bin/artwork resources/images";
            cairo_surface_t* drawn = render(picture, scale);
            std::string why;
            EXPECT_TRUE(isJpeg(name) ? closePixels(drawn, committed, &why) : samePixels(drawn, committed, &why))
                << name << " is stale (" << why << "): run build/bin/artwork resources/images";
            cairo_surface_destroy(drawn);
            cairo_surface_destroy(committed);
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(committedImages())) {
        if (entry.is_directory()) continue;
        // The path is kept relative to the image folder, subfolder included, because picture names
        // can contain one, as in "2_Loading/sun_1".
        const std::string name = entry.path().lexically_relative(committedImages()).string();
        EXPECT_TRUE(expected.count(name)) << name << " is no picture of the tool";
    }
}

// No placeholder: every picture has real drawing in it (many distinct
// colours or shades) and the @2x file holds twice the pixels each way
// (single-scale pictures have none).
TEST(ArtworkTest, EveryPictureIsDrawnAtBothScales)
{
    // A minimum, not the full list: further pictures may exist, but these names must be among
    // them.
    const std::set<std::string> named = {"background_loading_blue", "background_loading_burgundy",
                                         "background_loading_green", "background_loading_red",
                                         "background_loading_yellow", "logo_whiteWhite", "logo_whiteBlack",
                                         "logo_loadingSun", "status_image1", "status_image2", "status_image3",
                                         "splash_internet", "splash_update", "button_menu", "button_menu_active",
                                         "Default-Landscape~ipad", "2_Loading/splashscreen",
                                         "2_Loading/OVL_background_plum.jpg", "2_Loading/sun_1",
                                         "2_Loading/circle_3", "2_Loading/text_3", "1_Global/BGgradient_black.jpg",
                                         "OVL_background_blue", "OVL_background_plum_1080", "OVL_horizonline",
                                         "OVL_horizonline_1080", "logo_interstitial", "logo_interstitial_1080"};
    std::set<std::string> found;
    for (const auto& picture : allPictures()) {
        found.insert(picture.name);
        cairo_surface_t* one = render(picture, 1);
        // Relies on scalesOf listing at least one scale, with the largest last.
        const double largest = scalesOf(picture).back();
        cairo_surface_t* two = render(picture, largest);
        EXPECT_EQ(cairo_image_surface_get_width(two), largest * cairo_image_surface_get_width(one)) << picture.name;
        EXPECT_EQ(cairo_image_surface_get_height(two), largest * cairo_image_surface_get_height(one)) << picture.name;
        std::set<std::uint32_t> colours;
        const int width = cairo_image_surface_get_width(two), height = cairo_image_surface_get_height(two);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(two) +
                                                                     y * cairo_image_surface_get_stride(two));
            // Takes only the width's worth of pixels, so padding at the end of a row is not
            // counted as a colour.
            colours.insert(row, row + width);
        }
        // At least nine different pixel values are needed, so a plain fill or a few flat areas
        // fail.
        EXPECT_GT(colours.size(), 8u) << picture.name << " looks like a flat placeholder";
        cairo_surface_destroy(one);
        cairo_surface_destroy(two);
    }
    for (const auto& name : named) EXPECT_TRUE(found.count(name)) << name << " is not drawn";
}

}  // namespace
}  // namespace artwork
