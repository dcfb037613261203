#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <vector>

#include "platform/ui/image.h"
#include "test_pictures.h"

namespace {

// A frame with translucent detail, so a draw that blends where it should
// copy (or the reverse) shows.
cairo_surface_t* translucentFrame()
{
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 80);
    cairo_t* cr = cairo_create(frame);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 120, 80);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 0.9, 0.1, 0.3, 0.4);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0.2, 0.8, 0.5, 0.9);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);
    return frame;
}

std::vector<unsigned char> bytesOf(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return {data, data + std::size_t(cairo_image_surface_get_stride(surface)) * cairo_image_surface_get_height(surface)};
}

}  // namespace

// An opaque picture is drawn through its RGB24 view: the pixels are those
// of drawing its ARGB32 pixels as they are (scaled, padded, clipped to the
// rectangle), to the bit, at whole and fractional places and scales.
TEST(OpaqueSurfaceView, AnOpaquePictureDrawsThePixelsOfItsOwnSurface)
{
    const ui::ImageRef photo = ui::test::detailedPhoto(0.8);
    ASSERT_TRUE(photo->isOpaque());
    const ui::Rect placements[] = {
        ui::Rect::make(5, 7, 97, 61),        // pixel for pixel
        ui::Rect::make(3.4, 2.7, 110.3, 70.1),  // grown, off the grid
        ui::Rect::make(10.5, 9.25, 58, 37),  // shrunk
    };
    for (const ui::Rect& target : placements) {
        cairo_surface_t* drawn = translucentFrame();
        cairo_t* cr = cairo_create(drawn);
        photo->drawInRect(cr, target);
        cairo_destroy(cr);

        cairo_surface_t* expected = translucentFrame();
        cr = cairo_create(expected);
        cairo_rectangle(cr, target.minX(), target.minY(), target.width(), target.height());
        cairo_clip(cr);
        cairo_translate(cr, target.minX(), target.minY());
        cairo_scale(cr, target.width() / photo->pixelWidth(), target.height() / photo->pixelHeight());
        cairo_set_source_surface(cr, photo->surface(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_destroy(cr);

        EXPECT_EQ(bytesOf(drawn), bytesOf(expected)) << target.minX() << ", " << target.minY() << " " << target.width();
        cairo_surface_destroy(drawn);
        cairo_surface_destroy(expected);
    }
}

// Only a picture whose every pixel is opaque counts as opaque.
TEST(OpaqueSurfaceView, OnlyAPictureWithEveryAlphaFullIsOpaque)
{
    struct Case {
        const char* name;
        cairo_format_t format;
        unsigned lastAlpha;  // of the last pixel of an ARGB32 picture
        bool opaque;
    };
    const Case cases[] = {
        {"ARGB32, all opaque", CAIRO_FORMAT_ARGB32, 255, true},
        {"ARGB32, last pixel 254", CAIRO_FORMAT_ARGB32, 254, false},
        {"ARGB32, last pixel clear", CAIRO_FORMAT_ARGB32, 0, false},
        {"RGB24", CAIRO_FORMAT_RGB24, 255, true},
    };
    for (const Case& c : cases) {
        cairo_surface_t* surface = cairo_image_surface_create(c.format, 33, 9);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 33; ++x) {
                const std::uint32_t alpha = (x == 32 && y == 8) ? c.lastAlpha : 255u;
                const std::uint32_t pixel = (alpha << 24) | (alpha * 3 / 5 << 8);
                std::memcpy(data + y * stride + 4 * x, &pixel, 4);
            }
        cairo_surface_mark_dirty(surface);
        const ui::Image image(surface, 1);
        cairo_surface_destroy(surface);
        EXPECT_EQ(image.isOpaque(), c.opaque) << c.name;
    }
    EXPECT_FALSE(ui::Image::blank({4, 4}, 1)->isOpaque());
}
