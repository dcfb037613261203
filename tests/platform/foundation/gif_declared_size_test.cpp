/*
 * Checks the size that a GIF's header and first frame declare, without decoding a picture. The
 * fixture builds tiny files that can claim huge dimensions, optionally with extension blocks
 * before the frame. One test compares the sizes found, and the other cuts a valid file at chosen
 * points and expects no answer.
 */
#include <gtest/gtest.h>

#include "platform/foundation/gif_declared_size.h"
#include "tests/platform/foundation/declared_gif.h"

using foundation::gifDeclaredSize;
using testgif::declaredGif;

namespace {

// A graphic control extension and a comment of 300 bytes in two sub-blocks.
std::vector<std::uint8_t> extensions()
{
    // The final 0xff is the length of the comment's first sub-block; 255 and 45 bytes make 300,
    // and a zero length ends the comment.
    std::vector<std::uint8_t> bytes = {0x21, 0xf9, 0x04, 0x01, 0x0a, 0x00, 0x00, 0x00, 0x21, 0xfe, 0xff};
    bytes.insert(bytes.end(), 255, 'c');
    bytes.push_back(45);
    bytes.insert(bytes.end(), 45, 'd');
    bytes.push_back(0);
    return bytes;
}

}  // namespace

TEST(GifDeclaredSize, IsTheLargerOfTheScreenAndTheFirstFrameInEachDirection)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t width, height;
    };
    // Each direction is decided separately: a 3 by 4 screen with a 50000 by 2 frame gives 50000 by
    // 4.
    const Case cases[] = {
        {"frame as large as the screen", declaredGif(20, 10, 20, 10), 20, 10},
        {"frame beyond a small screen", declaredGif(1, 1, 65535, 40000), 65535, 40000},
        {"screen beyond a small frame", declaredGif(30000, 2, 1, 1), 30000, 2},
        {"extensions before the frame", declaredGif(3, 4, 50000, 2, extensions()), 50000, 4},
    };
    for (const auto& c : cases) {
        const auto size = gifDeclaredSize(c.bytes);
        ASSERT_TRUE(size) << c.name;
        EXPECT_EQ(size->width, c.width) << c.name;
        EXPECT_EQ(size->height, c.height) << c.name;
    }
}

TEST(GifDeclaredSize, IsUnknownForOtherBytesAndForAGifThatEndsBeforeItsFrame)
{
    const auto whole = declaredGif(8, 8, 8, 8, extensions());
    // The fixture ends with 5 bytes up to the frame's position, 4 for its size and 7 for the rest,
    // 16 in all. The assertion below catches a change in that layout.
    const std::size_t frameAt = whole.size() - 16;
    ASSERT_EQ(whole[frameAt], 0x2c);
    const std::vector<std::vector<std::uint8_t>> refused = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0, 0, 0},
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + 200),               // inside the comment
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(frameAt)),      // no frame
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(frameAt) + 6),  // half a descriptor
    };
    for (const auto& bytes : refused) EXPECT_FALSE(gifDeclaredSize(bytes)) << bytes.size() << " bytes";
}
