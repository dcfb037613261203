#include "tools/artwork/picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace artwork {
namespace {

std::filesystem::path committedImages()
{
    const char* source = std::getenv("OVL_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "resources" / "images";
}

// Pixels equal within one step per channel (PNG keeps them exactly; the
// tolerance only absorbs rounding differences of the rasteriser).
bool samePixels(cairo_surface_t* a, cairo_surface_t* b, std::string* why)
{
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b)) {
        *why = "size differs";
        return false;
    }
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    for (int y = 0; y < height; ++y) {
        const unsigned char* rowA = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
        const unsigned char* rowB = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
        for (int i = 0; i < width * 4; ++i) {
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
    std::set<std::string> expected;
    for (const auto& picture : allPictures()) {
        for (double scale : kScales) {
            const std::string name = fileNameForScale(picture.name, scale);
            expected.insert(name);
            const auto file = committedImages() / name;
            cairo_surface_t* committed = cairo_image_surface_create_from_png(file.c_str());
            ASSERT_EQ(cairo_surface_status(committed), CAIRO_STATUS_SUCCESS)
                << file << " is missing: run build/bin/artwork resources/images";
            cairo_surface_t* drawn = render(picture, scale);
            std::string why;
            EXPECT_TRUE(samePixels(drawn, committed, &why))
                << name << " is stale (" << why << "): run build/bin/artwork resources/images";
            cairo_surface_destroy(drawn);
            cairo_surface_destroy(committed);
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(committedImages())) {
        if (entry.is_directory()) continue;
        const std::string name = entry.path().lexically_relative(committedImages()).string();
        EXPECT_TRUE(expected.count(name)) << name << " is no picture of the tool";
    }
}

// No placeholder: every picture has real drawing in it (many distinct
// colours or shades) and the @2x file holds twice the pixels each way.
TEST(ArtworkTest, EveryPictureIsDrawnAtBothScales)
{
    const std::set<std::string> named = {"background_loading_blue", "background_loading_burgundy",
                                         "background_loading_green", "background_loading_red",
                                         "background_loading_yellow", "logo_whiteWhite", "logo_whiteBlack",
                                         "logo_loadingSun", "status_image1", "status_image2", "status_image3",
                                         "splash_internet", "splash_update", "button_menu", "button_menu_active"};
    std::set<std::string> found;
    for (const auto& picture : allPictures()) {
        found.insert(picture.name);
        cairo_surface_t* one = render(picture, 1);
        cairo_surface_t* two = render(picture, 2);
        EXPECT_EQ(cairo_image_surface_get_width(two), 2 * cairo_image_surface_get_width(one)) << picture.name;
        EXPECT_EQ(cairo_image_surface_get_height(two), 2 * cairo_image_surface_get_height(one)) << picture.name;
        std::set<std::uint32_t> colours;
        const int width = cairo_image_surface_get_width(two), height = cairo_image_surface_get_height(two);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(two) +
                                                                     y * cairo_image_surface_get_stride(two));
            colours.insert(row, row + width);
        }
        EXPECT_GT(colours.size(), 8u) << picture.name << " looks like a flat placeholder";
        cairo_surface_destroy(one);
        cairo_surface_destroy(two);
    }
    for (const auto& name : named) EXPECT_TRUE(found.count(name)) << name << " is not drawn";
}

}  // namespace
}  // namespace artwork
