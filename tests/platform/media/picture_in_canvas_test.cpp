// A decoded picture converted straight into the canvas where it lands pixel
// for pixel gives the same pixels as painting its converted ARGB32 frame;
// anywhere else (scaled, moved by a fraction of a pixel, cut by the clip or
// the surface's edge) the picture is left to the paint.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/media/picture_conversion.h"
#include "platform/media/surface_pixels.h"
#include "tests/platform/media/yuv_test_picture.h"

namespace media {
namespace {

constexpr int kWidth = 80, kHeight = 36, kCanvasWidth = 160, kCanvasHeight = 90;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface makeCanvas(cairo_format_t format)
{
    Surface canvas(cairo_image_surface_create(format, kCanvasWidth, kCanvasHeight), cairo_surface_destroy);
    cairo_t* cr = cairo_create(canvas.get());
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 0.5);
    cairo_paint(cr);
    cairo_destroy(cr);
    return canvas;
}

int largestDifference(cairo_surface_t* a, cairo_surface_t* b)
{
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    int largest = 0;
    for (int y = 0; y < kCanvasHeight; ++y) {
        const std::uint8_t* rowA = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
        const std::uint8_t* rowB = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
        for (int x = 0; x < kCanvasWidth * 4; ++x) largest = std::max(largest, std::abs(rowA[x] - rowB[x]));
    }
    return largest;
}

struct Placing {
    const char* name;
    cairo_format_t format;
    ui::Rect place;
    std::function<void(cairo_t*)> prepare;  // transform, clip or group before the picture
    bool inPlace;
    int width = kWidth;
};

void PrintTo(const Placing& placing, std::ostream* out) { *out << placing.name; }

class PictureInCanvas : public ::testing::TestWithParam<Placing> {
protected:
    // Smooth ramps with a sharp bright square, tagged BT.709 so the matrix is not the default one.
    const mediatest::Frame picture = mediatest::makePicture(GetParam().width, kHeight, AV_PIX_FMT_YUV420P, [](int plane, int x, int y) {
        if (plane == 0) return x >= 20 && x < 30 && y >= 10 && y < 20 ? 220 : 30 + x + 2 * y;
        return plane == 1 ? 90 + x + y : 170 - x + y / 2;
    });
    std::shared_ptr<VideoFramePool> pool = VideoFramePool::make(2);

    // Draws the frame at the place as the player layer did before: a paint of its ARGB32 pixels.
    static void paint(cairo_t* cr, const VideoFrame& frame, const ui::Rect& place)
    {
        Surface pixels(cairo_image_surface_create_for_data(frame.argb(), CAIRO_FORMAT_RGB24, frame.width, frame.height,
                                                           frame.stride),
                       cairo_surface_destroy);
        cairo_save(cr);
        cairo_translate(cr, place.origin.x, place.origin.y);
        cairo_scale(cr, place.size.width / frame.width, place.size.height / frame.height);
        cairo_set_source_surface(cr, pixels.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
};

TEST_P(PictureInCanvas, LandsPixelForPixelOrIsLeftToThePaint)
{
    const Placing& c = GetParam();
    picture->colorspace = AVCOL_SPC_BT709;
    const auto frame = planarPicture(*picture, pool, 0);
    ASSERT_TRUE(frame && frame->convertPlanes);

    const Surface painted = makeCanvas(c.format);
    cairo_t* cr = cairo_create(painted.get());
    if (c.prepare) c.prepare(cr);
    paint(cr, *frame, c.place);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_destroy(cr);

    const Surface converted = makeCanvas(c.format);
    cr = cairo_create(converted.get());
    if (c.prepare) c.prepare(cr);
    const auto pixels = pixelForPixelPlace(cr, c.place, {c.width, kHeight});
    EXPECT_EQ(pixels.has_value(), c.inPlace);
    if (pixels) {
        frame->convertPlanes(pixels->origin, pixels->stride);
        cairo_surface_mark_dirty(pixels->surface);
    } else {
        paint(cr, *frame, c.place);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_destroy(cr);

    EXPECT_EQ(largestDifference(painted.get(), converted.get()), 0) << "the largest difference of a channel, alpha included";
}

// Every case draws inside a group (a layer with opacity or a mask draws so), whose surface has an offset.
void group(cairo_t* cr) { cairo_push_group(cr); }

INSTANTIATE_TEST_SUITE_P(
    Places, PictureInCanvas,
    ::testing::Values(
        Placing{"AtWholePixels", CAIRO_FORMAT_ARGB32, {{10, 8}, {kWidth, kHeight}}, group, true},
        Placing{"OnAnOpaqueCanvas", CAIRO_FORMAT_RGB24, {{10, 8}, {kWidth, kHeight}}, group, true},
        Placing{"ThroughATranslationAndAClipHoldingIt", CAIRO_FORMAT_ARGB32, {{4, 3}, {kWidth, kHeight}},
                [](cairo_t* cr) {
                    cairo_translate(cr, 6, 5);
                    cairo_rectangle(cr, 0, 0, 120, 60);
                    cairo_clip(cr);
                    cairo_push_group(cr);
                },
                true},
        Placing{"InAGroupOfPartOfTheCanvas", CAIRO_FORMAT_ARGB32, {{30, 20}, {kWidth, kHeight}},
                [](cairo_t* cr) {
                    cairo_rectangle(cr, 25, 15, 100, 60);
                    cairo_clip(cr);
                    cairo_push_group(cr);
                },
                true},
        Placing{"MovedByHalfAPixel", CAIRO_FORMAT_ARGB32, {{10.5, 8}, {kWidth, kHeight}}, group, false},
        Placing{"Scaled", CAIRO_FORMAT_ARGB32, {{10, 8}, {kWidth * 1.25, kHeight * 1.25}}, group, false},
        Placing{"AtHalfSizeOnATwiceScaledCanvas", CAIRO_FORMAT_ARGB32, {{5, 4}, {kWidth / 2.0, kHeight / 2.0}},
                [](cairo_t* cr) {
                    cairo_push_group(cr);
                    cairo_scale(cr, 2, 2);
                },
                true},
        Placing{"StretchedOnATwiceScaledCanvas", CAIRO_FORMAT_ARGB32, {{5, 4}, {kWidth / 2.0 + 1, kHeight / 2.0}},
                [](cairo_t* cr) {
                    cairo_push_group(cr);
                    cairo_scale(cr, 2, 2);
                },
                false},
        Placing{"CutByTheClip", CAIRO_FORMAT_ARGB32, {{10, 8}, {kWidth, kHeight}},
                [](cairo_t* cr) {
                    cairo_rectangle(cr, 0, 0, 40, 30);
                    cairo_clip(cr);
                    cairo_push_group(cr);
                },
                false},
        Placing{"PastTheCanvasEdge", CAIRO_FORMAT_ARGB32, {{100, 30}, {kWidth, kHeight}}, group, false},
        // Nothing beside the picture is written, also where a row ends inside a step of the vector loops.
        Placing{"OfAnOddWidth", CAIRO_FORMAT_ARGB32, {{10, 8}, {71, kHeight}}, group, true, 71},
        Placing{"WithAnotherOperator", CAIRO_FORMAT_ARGB32, {{10, 8}, {kWidth, kHeight}},
                [](cairo_t* cr) {
                    cairo_push_group(cr);
                    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
                },
                false}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace media
