/*
 * Turns generated B, G, R, A pictures into three 4:2:0 planes and checks the samples against known
 * BT.601 values, against libswscale, between the portable and AVX2 loops, and between whole and
 * banded conversion. The random pictures come from fixed seeds, so a failure repeats from run to
 * run. Planes holds tightly packed output; the AVX2 test lays out its own padded buffers, because
 * there the bytes between rows are compared as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/media/yuv420_conversion.h"
#include "platform/media/yuv420_conversion_paths.h"

namespace {

struct Planes {
    // Chroma sizes round up, so 5 x 2 gives 10 luma bytes and 3 bytes in each chroma plane. The
    // sizes of u and v read linesizes and u, which works because members are initialised in the
    // order they are declared: linesizes must stay ahead of the vectors, and u ahead of v.
    Planes(int width, int height)
        : linesizes{width, (width + 1) / 2, (width + 1) / 2},
          y(std::size_t(width) * height), u(std::size_t(linesizes[1]) * ((height + 1) / 2)), v(u.size())
    {
    }
    int linesizes[3];
    std::vector<std::uint8_t> y, u, v;
    // The pointers are taken afresh at each call, so a copied Planes hands out its own storage.
    // The array returned is a member and lasts only as long as the object.
    std::uint8_t* const* pointers()
    {
        pointers_[0] = y.data();
        pointers_[1] = u.data();
        pointers_[2] = v.data();
        return pointers_;
    }

private:
    std::uint8_t* pointers_[3] = {};
};

// Cairo's ARGB32 bytes (B, G, R, A) of opaque pixels.
std::vector<std::uint8_t> argbPicture(int width, int height, const auto& colourAt)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The callback returns its colour in R, G, B order, and the bytes are then stored the
            // other way round.
            const auto [r, g, b] = colourAt(x, y);
            std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 4];
            p[0] = b, p[1] = g, p[2] = r, p[3] = 255;
        }
    return bytes;
}

}  // namespace

// Every sample, also of a lone last column and row.
TEST(Yuv420Conversion, GivesTheStudioRangeValuesOfPlainColoursAtEverySize)
{
    struct Case {
        const char* name;
        std::uint8_t r, g, b;
        int y, u, v;  // BT.601, limited range
    };
    // Red, for instance, gives Y = 16 + 65.5 = 81, U = 128 - 37.8 = 90 and V = 128 + 112 = 240.
    const Case cases[] = {
        {"black", 0, 0, 0, 16, 128, 128},    {"white", 255, 255, 255, 235, 128, 128},
        {"red", 255, 0, 0, 81, 90, 240},     {"green", 0, 255, 0, 145, 54, 34},
        {"blue", 0, 0, 255, 41, 240, 110},   {"mid grey", 128, 128, 128, 126, 128, 128},
    };
    // 3 x 3 and 1 x 1 have both a lone column and a lone row, 5 x 2 a lone column only, and 4 x 2
    // neither.
    for (const auto& [width, height] : {std::pair{4, 2}, std::pair{3, 3}, std::pair{1, 1}, std::pair{5, 2}}) {
        for (const auto& c : cases) {
            const auto picture = argbPicture(width, height, [&](int, int) { return std::tuple{c.r, c.g, c.b}; });
            Planes planes(width, height);
            media::convertArgbToYuv420(picture.data(), width * 4, width, height, planes.pointers(), planes.linesizes);
            // The planes have no padding, so these loops visit picture samples only; the tolerance
            // of 1 leaves room for rounding.
            for (const std::uint8_t y : planes.y) EXPECT_NEAR(y, c.y, 1) << c.name << " " << width << " x " << height;
            for (const std::uint8_t u : planes.u) EXPECT_NEAR(u, c.u, 1) << c.name << " " << width << " x " << height;
            for (const std::uint8_t v : planes.v) EXPECT_NEAR(v, c.v, 1) << c.name << " " << width << " x " << height;
        }
    }
}

// On pictures of one colour per 8 × 8 block the colours are libswscale's,
// which wrote the demo movies before: every luma sample, and the chroma
// samples whose neighbourhood lies in one block (libswscale's filter reaches
// into the next block, ours averages the 2 × 2 pixels of the sample).
TEST(Yuv420Conversion, AgreesWithLibswscale)
{
    std::mt19937 random(7);
    for (const auto& [width, height] : {std::pair{64, 40}, std::pair{35, 21}}) {
        // Rounded up, so that a partial block at the edge has a colour too: 35 x 21 needs 5 x 3
        // blocks.
        const int across = (width + 7) / 8;
        std::vector<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>> blocks(std::size_t(across) * ((height + 7) / 8));
        for (auto& block : blocks) block = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
        const auto picture =
            argbPicture(width, height, [&](int x, int y) { return blocks[std::size_t(y / 8) * across + x / 8]; });

        Planes ours(width, height), theirs(width, height);
        media::convertArgbToYuv420(picture.data(), width * 4, width, height, ours.pointers(), ours.linesizes);
        // Source and target have the same size, so only the pixel format changes. BGRA names the
        // bytes in memory order, as argbPicture writes them.
        SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                                            SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        ASSERT_NE(scaler, nullptr);
        const std::uint8_t* source[] = {picture.data()};
        const int stride[] = {width * 4};
        sws_scale(scaler, source, stride, 0, height, theirs.pointers(), theirs.linesizes);
        sws_freeContext(scaler);

        for (std::size_t i = 0; i < ours.y.size(); ++i) ASSERT_NEAR(ours.y[i], theirs.y[i], 1) << "luma " << i;
        int compared = 0;
        // The outermost chroma rows and columns are left out, and so is the lone last one of an
        // odd size.
        for (int cy = 1; cy < height / 2 - 1; ++cy)
            for (int cx = 1; cx < width / 2 - 1; ++cx) {
                // A block of 8 pixels spans 4 chroma samples, and those with remainder 0 or 3
                // touch its edge. Remainders 1 and 2 stay: cx = 5 covers pixels 10 and 11, well
                // inside the block from 8 to 15.
                if (cx % 4 == 0 || cx % 4 == 3 || cy % 4 == 0 || cy % 4 == 3) continue;
                const std::size_t at = std::size_t(cy) * ours.linesizes[1] + cx;
                ASSERT_NEAR(ours.u[at], theirs.u[at], 1) << cx << ", " << cy;
                ASSERT_NEAR(ours.v[at], theirs.v[at], 1) << cx << ", " << cy;
                ++compared;
            }
        // Keeps the test from passing with next to nothing compared; 35 x 21 leaves 8 columns by 4
        // rows, 32 samples.
        EXPECT_GT(compared, 20);
    }
}

#if defined(__x86_64__)
// The AVX2 loops give the portable loops' bytes: random pixels (any alpha),
// widths around the 32-pixel steps and their tails, odd heights, rows with
// padding after them and planes with padding too.
TEST(Yuv420Conversion, TheAvx2LoopsGiveThePortableBytes)
{
    // This must come before the call below, since AVX2 instructions fault on a processor that
    // lacks them.
    if (!media::yuv420::haveAvx2()) GTEST_SKIP() << "no AVX2";
    std::mt19937 random(11);
    for (const auto& [width, height] : {std::pair{32, 2}, std::pair{64, 4}, std::pair{31, 3}, std::pair{33, 5},
                                        std::pair{95, 7}, std::pair{130, 6}, std::pair{1920, 9}, std::pair{1, 1}}) {
        const int stride = width * 4 + 12;
        std::vector<std::uint8_t> picture(std::size_t(stride) * height);
        for (auto& byte : picture) byte = std::uint8_t(random());
        // Puts the three planes one after another in a single buffer, so one comparison covers
        // samples and padding alike. At 33 x 5 the line sizes are 38, 20 and 20, and the buffer is
        // 190 + 2 * 60 = 310 bytes. The pointers are taken after assign, which may move the
        // storage.
        const auto planesOf = [&](std::vector<std::uint8_t>& bytes, std::uint8_t* pointers[3], int linesizes[3]) {
            linesizes[0] = width + 5, linesizes[1] = linesizes[2] = (width + 1) / 2 + 3;
            const std::size_t chroma = std::size_t(linesizes[1]) * ((height + 1) / 2);
            bytes.assign(std::size_t(linesizes[0]) * height + 2 * chroma, 0xA5);
            pointers[0] = bytes.data();
            pointers[1] = pointers[0] + std::size_t(linesizes[0]) * height;
            pointers[2] = pointers[1] + chroma;
        };
        std::vector<std::uint8_t> portable, avx2;
        std::uint8_t* portablePlanes[3];
        std::uint8_t* avx2Planes[3];
        int linesizes[3];
        planesOf(portable, portablePlanes, linesizes);
        planesOf(avx2, avx2Planes, linesizes);
        media::yuv420::convertPortably(picture.data(), stride, width, height, portablePlanes, linesizes);
        media::yuv420::convertWithAvx2(picture.data(), stride, width, height, avx2Planes, linesizes);
        // Both buffers began as 0xA5 throughout, so a byte that only one of the loops writes into
        // the padding shows up here, unless it happens to write 0xA5.
        ASSERT_EQ(avx2, portable) << width << " x " << height;
    }
}
#endif

// Converting band by band and clearing gives the same planes as converting
// the whole picture at once, and leaves every byte of the picture zero (the
// bands' edges and a lone last row too).
TEST(Yuv420Conversion, ConvertingThenClearingGivesTheSamePlanesAndAZeroPicture)
{
    std::mt19937 random(5);
    for (const auto& [width, height] : {std::pair{37, 35}, std::pair{64, 32}, std::pair{1920, 33}, std::pair{3, 1}}) {
        const int stride = width * 4 + 8;
        std::vector<std::uint8_t> picture(std::size_t(stride) * height);
        for (auto& byte : picture) byte = std::uint8_t(random());
        Planes whole(width, height), banded(width, height);
        // The whole conversion has to run first, because the banded one wipes the picture they
        // share.
        media::convertArgbToYuv420(picture.data(), stride, width, height, whole.pointers(), whole.linesizes);
        media::convertArgbToYuv420ThenClear(picture.data(), stride, width, height, banded.pointers(), banded.linesizes);
        EXPECT_EQ(banded.y, whole.y) << width << " x " << height;
        EXPECT_EQ(banded.u, whole.u) << width << " x " << height;
        EXPECT_EQ(banded.v, whole.v) << width << " x " << height;
        // The count runs over the full stride, so the 8 bytes of padding after each row must be
        // zero as well.
        EXPECT_EQ(std::count(picture.begin(), picture.end(), 0), std::ptrdiff_t(picture.size())) << width << " x " << height;
    }
}
