/*
 * Tests that the resource store hands out one object per file and kind, however the path is
 * spelled, and one bitmap font per font and size. Most checks compare the returned pointers: equal
 * means a shared entry, different means separate ones. Pictures are written to a temporary
 * directory, and fonts come from the source tree. Two paths with equal hashes are searched for at
 * run time, to show that entries are told apart by more than a hash.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>

#include "lmcode/source/bitmap_font.h"
#include "lmcode/source/font.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/texture.h"
#include "tests/lmcode/source/draw_fixture.h"
#include "tests/lmcode/source/picture_files.h"
#include "tests/lmcode/source/temporary_directory.h"

namespace {

// Without the environment variable the path is relative to the working directory, so the tests
// must then start from the source root.
std::string fontFile(const std::string& name)
{
    const char* source = std::getenv("OVL_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/resources/fonts/" + name;
}

// The string hash the store's keys were once compared by alone.
std::uint32_t pathHash(const std::string& text)
{
    std::uint32_t seed = 0;
    for (const char c : text) {
        // The cast to signed char gives bytes above 127 the same sign extension on every platform.
        // The sums wrap at 32 bits. From seed 0, the letter 'a' gives 0x61 + 0x9E3779B9 =
        // 0x9E377A1A.
        seed ^= std::uint32_t(std::int32_t(static_cast<signed char>(c))) + 0x9E3779B9u + (seed << 6) + (seed >> 2);
    }
    return seed;
}

// Two different paths with the same hash.
std::pair<std::string, std::string> collidingPaths(const std::string& directory)
{
    // Tries numbered names until a hash repeats. With evenly spread 32-bit hashes that takes
    // roughly 80,000 names, since every new one is compared with all the earlier ones.
    std::unordered_map<std::uint32_t, std::string> seen;
    for (int n = 0;; ++n) {
        std::string path = directory + "/picture" + std::to_string(n) + ".png";
        // A failed insertion leaves the older entry in place and points to it, so the two returned
        // paths have different numbers. The files need not exist.
        auto [found, inserted] = seen.emplace(pathHash(path), path);
        if (!inserted) {
            return {found->second, path};
        }
    }
}

class ResourceStoreTest : public lmtest::DrawTest {};

TEST_F(ResourceStoreTest, OneTexturePerPathWhateverTheLaterKeepFlag)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("shared.png"), 4, 4, 255, 0, 0));
    lm::Texture* first = lm::getTexture(dir.file("shared.png"), 0);
    lm::Texture* second = lm::getTexture(dir.file("shared.png"), 1);
    EXPECT_EQ(first, second);
    // The file is red, so white shows that the texture kept no pixels to answer from: the first
    // request's 0 still holds.
    EXPECT_EQ(second->getPixel(0, 0), lm::Color(1, 1, 1, 1)) << "no image added by the second request";
}

TEST_F(ResourceStoreTest, ALinkAndOtherSpellingsOfAPathShareTheEntry)
{
    TemporaryDirectory dir;
    // The inner directory has to exist for the path through "sub/.." to resolve.
    std::filesystem::create_directories(dir.path() / "fonts" / "sub");
    const std::string font = dir.file("fonts/face.ttf");
    std::filesystem::copy_file(fontFile("OpenSans-Regular.ttf"), font);
    std::filesystem::create_symlink(font, dir.file("link.ttf"));
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("picture.png"), 4, 4, 0, 0, 255));
    std::filesystem::create_symlink(dir.file("picture.png"), dir.file("alias.png"));

    lm::Font* real = lm::getFont(font, 0);
    EXPECT_EQ(lm::getFont(dir.file("link.ttf"), 0), real);
    EXPECT_EQ(lm::getFont(dir.file("fonts/sub/../face.ttf"), 0), real);
    EXPECT_EQ(lm::getFont(dir.file("fonts/./face.ttf"), 0), real);
    // Bitmap fonts follow the same rule at equal size; the next line shows that the size is part
    // of the key.
    EXPECT_EQ(lm::getBitmapFont(dir.file("link.ttf"), 14, 0), lm::getBitmapFont(font, 14, 0)) << "one atlas";
    EXPECT_NE(lm::getBitmapFont(font, 15, 0), lm::getBitmapFont(font, 14, 0));
    EXPECT_EQ(lm::getTexture(dir.file("alias.png"), 0), lm::getTexture(dir.file("picture.png"), 0));
    EXPECT_NE(lm::getFont(fontFile("OpenSans-Bold.ttf"), 0), real) << "another file, another font";
}

TEST_F(ResourceStoreTest, AMissingPictureIsReportedOnceAndCachedAsThePlaceholder)
{
    TemporaryDirectory dir;
    testing::internal::CaptureStdout();
    lm::Texture* first = lm::getTexture(dir.file("absent.png"), 0);
    const std::string firstOutput = testing::internal::GetCapturedStdout();
    // Each request has its own capture, so the silence of the second can be told from the report
    // of the first.
    testing::internal::CaptureStdout();
    lm::Texture* second = lm::getTexture(dir.file("absent.png"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(firstOutput, "");
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->isPlaceholder());
}

TEST_F(ResourceStoreTest, PathsWithTheSameHashAndOtherKindsNeverShareAnEntry)
{
    TemporaryDirectory dir;
    const auto [a, b] = collidingPaths(dir.path().string());
    ASSERT_EQ(pathHash(a), pathHash(b));
    ASSERT_TRUE(lmtest::writeSolidPng(a, 2, 2, 255, 0, 0));
    // The sizes differ so that the widths below tell which file each texture was loaded from.
    ASSERT_TRUE(lmtest::writeSolidPng(b, 3, 3, 0, 255, 0));
    lm::Texture* textureA = lm::getTexture(a, 0);
    lm::Texture* textureB = lm::getTexture(b, 0);
    EXPECT_NE(textureA, textureB);
    EXPECT_EQ(textureA->getWidth(), 2u);
    EXPECT_EQ(textureB->getWidth(), 3u);

    // A font and a texture of one path are two resources of their own kinds.
    const std::string fontPath = fontFile("Lato-Regular.ttf");
    // The failed picture load prints a report, which is captured only to keep it out of the test
    // output.
    testing::internal::CaptureStdout();
    lm::Texture* notAPicture = lm::getTexture(fontPath, 0);
    testing::internal::GetCapturedStdout();
    // Asked for after the texture, so an entry shared between kinds would show here as a font
    // without a face.
    lm::Font* font = lm::getFont(fontPath, 0);
    EXPECT_NE(static_cast<void*>(font), static_cast<void*>(notAPicture));
    EXPECT_TRUE(font->hasFace());
    EXPECT_EQ(font->getFamilyName(), "Lato");
    EXPECT_TRUE(notAPicture->isPlaceholder());
}

TEST_F(ResourceStoreTest, FontsPerPathAndBitmapFontsPerPathAndSize)
{
    const std::string path = fontFile("OpenSans-Regular.ttf");
    lm::Font* font = lm::getFont(path, 0);
    EXPECT_EQ(lm::getFont(path, 3), font) << "the integer takes no part";
    lm::BitmapFont* at12 = lm::getBitmapFont(font, 12, 0);
    // Asking by path and asking by font object reach the same entry.
    EXPECT_EQ(lm::getBitmapFont(path, 12, 0), at12);
    EXPECT_NE(lm::getBitmapFont(font, 14, 0), at12);
    EXPECT_EQ(at12->getFont(), font);
    // Codes 32 to 127 are present from the start; any other code has to be drawn first.
    for (int code = 32; code <= 127; ++code) {
        ASSERT_TRUE(at12->hasGlyph(code)) << code;
    }
    EXPECT_FALSE(at12->hasGlyph(0x20AC));
    at12->drawGlyph(0x20AC, lm::Point(0, 0, 0), 1);
    EXPECT_TRUE(at12->hasGlyph(0x20AC)) << "the euro sign is added on first draw";
    EXPECT_TRUE(at12->hasGlyph('A')) << "and the others are placed again";
    // The default font lies directly under the resources directory, not in its fonts folder, so
    // the helper above cannot build this path.
    EXPECT_EQ(lm::getDefaultFont(), lm::getFont(std::string(std::getenv("OVL_SOURCE_DIR")) +
                                                    "/resources/OpenSans-Regular.ttf", 0));
    EXPECT_TRUE(lm::getDefaultFont()->hasFace());
}

}  // namespace
