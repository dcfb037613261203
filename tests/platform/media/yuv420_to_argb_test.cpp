/*
 * Converts random 4:2:0 samples to B, G, R, A pixels and compares them with a floating-point
 * matrix, with libswscale, and between the vector and portable loops. RandomPlanes owns the
 * samples, and converted sets matrix and range on its own copy of the picture description, so one
 * set of planes serves all the colour settings. The vector test instead calls each loop directly
 * with ready coefficients, so that it decides which one runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/media/yuv420_conversion_paths.h"
#include "platform/media/yuv420_to_argb.h"
#include "platform/media/yuv420_to_argb_paths.h"

namespace {

using glview::YuvMatrix;

// Random samples over the whole byte range (also outside the studio range, where the
// channels clamp), in planes whose rows have padding after them.
struct RandomPlanes {
    RandomPlanes(int width, int height, unsigned seed)
    {
        picture.width = width;
        picture.height = height;
        std::mt19937 random(seed);
        for (int i = 0; i < 3; ++i) {
            picture.linesizes[i] = picture.planeWidth(i) + 7;
            bytes[i].resize(std::size_t(picture.linesizes[i]) * picture.planeHeight(i));
            // The fill covers the 7 padding bytes of each row too, so padding taken for samples
            // would bring in random values.
            for (auto& b : bytes[i]) b = std::uint8_t(random());
            picture.planes[i] = bytes[i].data();
        }
    }
    // Its plane pointers lead into the vectors below, so a copy of this struct would still read
    // the original's samples. The struct must outlive each use of the picture.
    glview::YuvPicture picture;
    std::vector<std::uint8_t> bytes[3];

    // The coordinates are the plane's own: for chroma the caller halves the pixel position first.
    int sample(int plane, int x, int y) const { return bytes[plane][std::size_t(y) * picture.linesizes[plane] + x]; }
};

struct Colours {
    YuvMatrix matrix;
    bool fullRange;
};
constexpr Colours kColours[] = {
    {YuvMatrix::bt601, false}, {YuvMatrix::bt601, true}, {YuvMatrix::bt709, false}, {YuvMatrix::bt709, true}};

// B, G, R, A of each pixel, rows `stride` bytes apart.
std::vector<std::uint8_t> converted(glview::YuvPicture picture, Colours colours, int stride)
{
    // The picture came by value, so these settings don't reach the caller's planes.
    picture.matrix = colours.matrix;
    picture.fullRange = colours.fullRange;
    std::vector<std::uint8_t> argb(std::size_t(stride) * picture.height);
    media::convertYuv420ToArgb(picture, argb.data(), stride);
    return argb;
}

}  // namespace

// Every channel within one level of the matrix worked out in floating point (the GL plane's
// matrix), alpha opaque, in each matrix and range.
TEST(Yuv420ToArgb, IsWithinALevelOfTheExactMatrix)
{
    // Both sides are odd, so the last column and row have chroma samples to themselves: pixel 66
    // uses chroma column 33.
    const RandomPlanes planes(67, 9, 3);
    for (const Colours& colours : kColours) {
        const auto argb = converted(planes.picture, colours, 67 * 4);
        const glview::YuvToRgb m = glview::yuvToRgb(colours.matrix, colours.fullRange);
        int largest = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 67; ++x) {
                // Each chroma sample serves its 2 x 2 pixels without interpolation: x = 10 and x =
                // 11 both read column 5.
                const double yuv[3] = {planes.sample(0, x, y) / 255.0 - m.offset[0],
                                       planes.sample(1, x / 2, y / 2) / 255.0 - m.offset[1],
                                       planes.sample(2, x / 2, y / 2) / 255.0 - m.offset[2]};
                const std::uint8_t* pixel = &argb[(std::size_t(y) * 67 + x) * 4];
                for (int channel = 0; channel < 3; ++channel) {
                    // The matrix is in GL's column order: entry [column * 3 + row].
                    const double exact =
                        m.matrix[channel] * yuv[0] + m.matrix[3 + channel] * yuv[1] + m.matrix[6 + channel] * yuv[2];
                    // Clamping comes before the rounding, because samples outside the studio range
                    // can give results below 0 or above 1.
                    const int want = int(std::lround(std::clamp(exact, 0.0, 1.0) * 255));
                    // Channels count from red while the bytes start with blue, so red, channel 0,
                    // is byte 2. Keeping the largest error lets the check after the loops report
                    // the worst case of each setting.
                    largest = std::max(largest, std::abs(pixel[2 - channel] - want));
                }
                ASSERT_EQ(pixel[3], 255);
            }
        EXPECT_LE(largest, 1) << "matrix " << int(colours.matrix) << ", full range " << colours.fullRange;
    }
}

// The untagged pictures (BT.601, studio range) come out as libswscale's conversion gave them before.
TEST(Yuv420ToArgb, AgreesWithLibswscaleOnUntaggedPictures)
{
    const RandomPlanes planes(64, 16, 5);
    const auto ours = converted(planes.picture, {YuvMatrix::bt601, false}, 64 * 4);
    // The 64 spare bytes follow the last row and are not compared: the loop below stops at the
    // size of ours.
    std::vector<std::uint8_t> theirs(ours.size() + 64);
    // RGB32 is a native-endian word with alpha on top, which on a little-endian machine lies in
    // memory as B, G, R, A, the order of our bytes.
    SwsContext* scaler =
        sws_getContext(64, 16, AV_PIX_FMT_YUV420P, 64, 16, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    ASSERT_NE(scaler, nullptr);
    std::uint8_t* out[] = {theirs.data()};
    const int outStride[] = {64 * 4};
    sws_scale(scaler, planes.picture.planes.data(), planes.picture.linesizes.data(), 0, 16, out, outStride);
    sws_freeContext(scaler);
    for (std::size_t i = 0; i < ours.size(); ++i) ASSERT_NEAR(ours[i], theirs[i], 3) << "byte " << i;
}

#if defined(__x86_64__)
// The AVX-512 and AVX2 loops give the portable loops' bytes, at widths around their 64- and
// 32-pixel steps and their tails, odd heights, in every matrix and range, and write nothing past
// a row's pixels.
TEST(Yuv420ToArgb, TheVectorLoopsGiveThePortableBytes)
{
    using Convert = void (*)(const glview::YuvPicture&, const media::yuv420_to_argb::Coefficients&, std::uint8_t*, int);
    struct Path {
        const char* name;
        bool available;
        Convert convert;
    };
    // Taking a function's address is harmless on any processor; the loop below calls it only where
    // the instructions exist.
    const Path paths[] = {{"AVX-512", media::yuv420_to_argb::haveAvx512(), media::yuv420_to_argb::convertWithAvx512},
                          {"AVX2", media::yuv420::haveAvx2(), media::yuv420_to_argb::convertWithAvx2}};
    constexpr std::uint8_t kUntouched = 0x5A;
    int tested = 0;
    for (const Path& path : paths) {
        if (!path.available) continue;
        ++tested;
        for (const auto& [width, height] :
             {std::pair{1, 1}, std::pair{31, 3}, std::pair{32, 2}, std::pair{33, 5}, std::pair{63, 7}, std::pair{64, 4},
              std::pair{95, 3}, std::pair{127, 3}, std::pair{128, 2}, std::pair{129, 3}, std::pair{1280, 4}}) {
            // The seed follows from the size, 33 x 5 giving 1028, so each size has its own
            // repeatable samples.
            const RandomPlanes planes(width, height, unsigned(width * 31 + height));
            const int stride = width * 4 + 20;
            for (const Colours& colours : kColours) {
                const auto c = media::yuv420_to_argb::coefficientsFor(colours.matrix, colours.fullRange);
                // The second buffer is copied before either conversion runs, so both start out
                // filled with kUntouched.
                std::vector<std::uint8_t> portable(std::size_t(stride) * height, kUntouched), vector(portable);
                media::yuv420_to_argb::convertPortably(planes.picture, c, portable.data(), stride);
                path.convert(planes.picture, c, vector.data(), stride);
                ASSERT_EQ(std::memcmp(portable.data(), vector.data(), portable.size()), 0)
                    << path.name << ", " << width << " x " << height << ", matrix " << int(colours.matrix)
                    << ", full range " << colours.fullRange;
                // Equal buffers alone would not show this, since both loops could write the same
                // bytes past a row. At width 33 the stride is 152, and bytes 132 to 151 of each
                // row must still be untouched.
                for (int y = 0; y < height; ++y) {
                    const auto padding = vector.begin() + std::ptrdiff_t(y) * stride + width * 4;
                    ASSERT_TRUE(std::all_of(padding, padding + 20, [](std::uint8_t b) { return b == kUntouched; }))
                        << path.name << " wrote past row " << y << " at width " << width;
                }
            }
        }
    }
    // Decided at the end because one available path is enough for a real result; with neither, the
    // test counts as skipped, not passed.
    if (tested == 0) GTEST_SKIP() << "neither AVX-512 nor AVX2";
}
#endif
