// A decoded 4:2:0 picture shown on a GL view through its planes: the same
// picture as libswscale's conversion for the toolkit, with rows longer than
// the picture, the colour matrix and range the picture is tagged with, and
// ARGB32 made only when asked, also after the decoder and the pool let go.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "platform/media/picture_conversion.h"
#include "platform/media/video_texture.h"
#include "tests/platform/media/paused_gl_view.h"
#include "tests/platform/media/yuv_test_picture.h"

namespace media {
namespace {

using glview::Pixel;

using mediatest::Frame;
using mediatest::makePicture;

// A paused headless GL view of the picture's size that shows whatever frame
// the test gives it, filling the view, through the player's texture.
class PlanarPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    void open(int width, int height)
    {
        view = mediatest::makePausedGLView(width, height);
        ASSERT_TRUE(view->isValid()) << view->error();
        view->showVideo(this, [this](glview::VideoPlane& plane) {
            const bool uploaded = texture.upload(shown, plane);
            return plane.place(glview::VideoPlacement{{0, 0, 1, 1}, glview::PlaneRect{0, 0, 1, 1}, 1}) || uploaded;
        });
    }
    void TearDown() override
    {
        if (view) view->removeVideo(this);
        view.reset();
    }
    glview::PixelImage show(std::shared_ptr<const VideoFrame> frame)
    {
        shown = std::move(frame);
        view->frame();
        return view->readPixels();
    }

    std::shared_ptr<glview::GLViewController> view;
    VideoTexture texture;
    std::shared_ptr<const VideoFrame> shown;
    std::shared_ptr<VideoFramePool> pool = VideoFramePool::make(2);
};

TEST_F(PlanarPicture, ThePlanesShowTheConvertedPictureAndNothingOfTheRowsPadding)
{
    constexpr int kWidth = 71, kHeight = 37;
    // Smooth ramps with a sharp bright square, as pictures mostly are.
    const Frame picture = makePicture(kWidth, kHeight, AV_PIX_FMT_YUV420P, [](int plane, int x, int y) {
        if (plane == 0) return x >= 20 && x < 30 && y >= 10 && y < 20 ? 220 : 30 + 2 * x + 2 * y;
        return plane == 1 ? 90 + x + y : 170 - x + y / 2;
    });
    SwsContext* reference = nullptr;
    const auto converted = convertPicture(*picture, reference, *pool, 0);
    const auto planar = planarPicture(*picture, pool, 0);
    ASSERT_TRUE(planar);
    ASSERT_TRUE(planar->planes);
    EXPECT_FALSE(planar->pixels) << "converted before anyone asked";

    open(kWidth, kHeight);
    const auto seen = show(planar);
    EXPECT_FALSE(planar->pixels) << "the GL view's upload converted on the CPU";
    int largest = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto want = converted->pixel(x, y);
            const Pixel got = seen.at(x, y);
            const int difference = std::max({std::abs(got.r - want[0]), std::abs(got.g - want[1]), std::abs(got.b - want[2])});
            largest = std::max(largest, difference);
            ASSERT_LE(difference, 4) << "at " << x << "," << y << ": " << int(got.r) << " " << int(got.g) << " "
                                     << int(got.b) << " for " << int(want[0]) << " " << int(want[1]) << " " << int(want[2]);
        }
    EXPECT_LE(largest, 4);
    sws_freeContext(reference);

    // Asked for its pixels, the frame gives what the toolkit's conversion gives.
    ASSERT_TRUE(planar->argb());
    EXPECT_EQ(std::memcmp(planar->argb(), converted->argb(), std::size_t(converted->stride) * kHeight), 0);

    // A picture of another size fills the view in its turn, to the corners.
    const Frame red = makePicture(16, 8, AV_PIX_FMT_YUV420P, [](int plane, int, int) { return plane == 0 ? 81 : plane == 1 ? 90 : 240; });
    const auto resized = show(planarPicture(*red, pool, 1));
    for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}, {35, 18}}) {
        EXPECT_NEAR(resized.at(x, y).r, 255, 3) << x << "," << y;
        EXPECT_NEAR(resized.at(x, y).g, 0, 3) << x << "," << y;
    }
}

TEST_F(PlanarPicture, AFrameKeepsItsPlanesAndConvertsAfterTheDecoderAndThePoolLetGo)
{
    Frame picture = makePicture(32, 18, AV_PIX_FMT_YUV420P, [](int plane, int, int) { return plane == 0 ? 81 : plane == 1 ? 90 : 240; });
    auto planar = planarPicture(*picture, pool, 1.5);
    ASSERT_TRUE(planar);
    EXPECT_DOUBLE_EQ(planar->time, 1.5);
    picture.reset();
    pool.reset();
    EXPECT_EQ(planar->planes->planes[0][0], 81) << "the planes went with the decoder's picture";
    const auto red = planar->pixel(31, 17);
    EXPECT_NEAR(red[0], 255, 2);
    EXPECT_NEAR(red[1], 0, 2);
    EXPECT_NEAR(red[2], 0, 2);
}

// U and V sited on the left picture pixel of each pair (the tag of the demo clips, and H.264's
// default when untagged) show unblended there; centred ones are blended with their neighbour.
TEST_F(PlanarPicture, TheChromaSitingTheDecoderTagsIsWhereThePlaneSamplesUAndV)
{
    constexpr int kWidth = 32, kHeight = 4;
    // U alternates from one chroma sample to the next: a blue of 187, then 74.
    Frame picture = makePicture(kWidth, kHeight, AV_PIX_FMT_YUV420P, [](int plane, int x, int) {
        return plane == 0 ? 128 : plane == 1 ? (x % 2 ? 100 : 156) : 128;
    });
    SwsContext* reference = nullptr;
    const auto converted = convertPicture(*picture, reference, *pool, 0);
    sws_freeContext(reference);
    open(kWidth, kHeight);
    struct Case {
        AVChromaLocation siting;
        bool unblended;
    };
    for (const Case& c : {Case{AVCHROMA_LOC_LEFT, true}, Case{AVCHROMA_LOC_UNSPECIFIED, true}, Case{AVCHROMA_LOC_CENTER, false}}) {
        picture->chroma_location = c.siting;
        const auto seen = show(planarPicture(*picture, pool, 0));
        int largest = 0;
        // Each chroma sample's own pixel, away from the edges: libswscale's conversion takes sample i there as it is.
        for (int x = 2; x < kWidth - 2; x += 2) {
            const auto want = converted->pixel(x, 1);
            largest = std::max(largest, std::abs(seen.at(x, 1).b - want[2]));
        }
        if (c.unblended)
            EXPECT_LE(largest, 4) << "siting " << c.siting << ": the blue of each chroma sample's own pixel";
        else
            EXPECT_GT(largest, 20) << "siting " << c.siting << ": a centred sample lies between two pixels";
    }
}

// A planar frame converts straight into the rows of someone else's surface: it writes each row's
// own pixels and nothing past them (not the padding up to the next row, not past the last row),
// at widths that end inside or on a step of the vector loops, and shows the whole picture.
TEST_F(PlanarPicture, AFrameConvertsIntoItsOwnPixelsAndNoneBeside)
{
    constexpr std::uint8_t kUntouched = 0xA5;
    constexpr int kHeight = 9, kPadding = 12;
    for (const int width : {1, 15, 31, 32, 33, 56, 62, 72}) {
        const Frame picture = makePicture(width, kHeight, AV_PIX_FMT_YUV420P, [](int plane, int, int) {
            return plane == 0 ? 81 : plane == 1 ? 90 : 240;
        });
        const auto planar = planarPicture(*picture, pool, 0);
        ASSERT_TRUE(planar && planar->convertPlanes);
        const int stride = width * 4 + kPadding;
        std::vector<std::uint8_t> rows(std::size_t(stride) * kHeight + kConversionSpareBytes, kUntouched);
        planar->convertPlanes(rows.data(), stride);
        for (int y = 0; y < kHeight; ++y) {
            const auto row = rows.begin() + std::ptrdiff_t(y) * stride;
            EXPECT_TRUE(std::all_of(row + width * 4, row + stride, [](std::uint8_t b) { return b == kUntouched; }))
                << "written past row " << y << " at width " << width;
            for (int x : {0, width - 1}) {
                const std::uint8_t* p = &row[std::ptrdiff_t(x) * 4];
                EXPECT_NEAR(p[2], 255, 2) << width << ": red at " << x << "," << y;
                EXPECT_NEAR(p[1], 0, 2) << width << ": green at " << x << "," << y;
                EXPECT_EQ(p[3], 255) << width << ": alpha at " << x << "," << y;
            }
        }
        EXPECT_TRUE(
            std::all_of(rows.end() - kConversionSpareBytes, rows.end(), [](std::uint8_t b) { return b == kUntouched; }))
            << "written past the last row at width " << width;
    }
}

TEST_F(PlanarPicture, OnlyFourTwoZeroPicturesComeAsPlanes)
{
    Frame picture(av_frame_alloc());
    picture->format = AV_PIX_FMT_YUV444P;
    picture->width = 16;
    picture->height = 16;
    ASSERT_EQ(av_frame_get_buffer(picture.get(), 0), 0);
    EXPECT_FALSE(planarPicture(*picture, pool, 0));
}

// Pure red and a grey in each matrix and range a stream may be tagged with:
// the GL view's shader and the toolkit's conversion show the same colours.
TEST_F(PlanarPicture, TheTaggedColourMatrixAndRangeGiveTheSameColoursBothWays)
{
    struct Case {
        const char* what;
        AVPixelFormat format;
        AVColorSpace matrix;
        AVColorRange range;
        int y, u, v;
        Pixel colour;
    };
    const Case cases[] = {
        {"untagged red (BT.601, studio range)", AV_PIX_FMT_YUV420P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, 81, 90, 240, {255, 0, 0, 255}},
        {"BT.709 red", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 63, 102, 240, {255, 0, 0, 255}},
        {"full-range BT.601 red", AV_PIX_FMT_YUV420P, AVCOL_SPC_SMPTE170M, AVCOL_RANGE_JPEG, 76, 85, 255, {255, 0, 0, 255}},
        {"JPEG-format red", AV_PIX_FMT_YUVJ420P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, 76, 85, 255, {255, 0, 0, 255}},
        {"studio-range grey", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 126, 128, 128, {128, 128, 128, 255}},
        {"full-range grey", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT470BG, AVCOL_RANGE_JPEG, 128, 128, 128, {128, 128, 128, 255}},
    };
    open(16, 8);
    for (const Case& c : cases) {
        Frame picture = makePicture(16, 8, c.format, [&](int plane, int, int) { return plane == 0 ? c.y : plane == 1 ? c.u : c.v; });
        picture->colorspace = c.matrix;
        picture->color_range = c.range;
        const auto planar = planarPicture(*picture, pool, 0);
        ASSERT_TRUE(planar) << c.what;
        const Pixel seen = show(planar).at(8, 4);
        EXPECT_NEAR(seen.r, c.colour.r, 3) << c.what << " on the GL view";
        EXPECT_NEAR(seen.g, c.colour.g, 3) << c.what << " on the GL view";
        EXPECT_NEAR(seen.b, c.colour.b, 3) << c.what << " on the GL view";
        SwsContext* toolkit = nullptr;
        const auto converted = convertPicture(*picture, toolkit, *pool, 0)->pixel(8, 4);
        sws_freeContext(toolkit);
        EXPECT_NEAR(converted[0], c.colour.r, 3) << c.what << " for the toolkit";
        EXPECT_NEAR(converted[1], c.colour.g, 3) << c.what << " for the toolkit";
        EXPECT_NEAR(converted[2], c.colour.b, 3) << c.what << " for the toolkit";
    }
}

}  // namespace
}  // namespace media
