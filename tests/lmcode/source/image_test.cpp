/*
 * Checks how pictures are read, converted, pasted and counted in Image::totalMemory, first
 * directly and then through ImageLoaderWorker. The direct tests write small PNG files into a
 * temporary directory and compare pixels, validity and the line printed on failure. The loader
 * tests queue workers on the thread center and call runUpdate until the results arrive as messages
 * to a probe in the scene. A delivered image is a raw pointer in the message's dictionary, and the
 * receiver has to delete it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "lmcode/source/image.h"
#include "lmcode/source/image_loader_worker.h"
#include "lmcode/source/thread_center.h"
#include "tests/lmcode/source/picture_files.h"
#include "tests/lmcode/source/scene_fixture.h"
#include "tests/lmcode/source/temporary_directory.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/net/loopback_server.h"

namespace {

using lm::Color;
using lm::Image;

TEST(ImageTest, OnAScaledScreenTheVariantIsReadWhenItExists)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("a.png"), 4, 2, 0, 0, 255));
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("a@2x.png"), 8, 4, 0, 255, 0));
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("b.png"), 4, 2, 0, 0, 255));
    {
        // The scale applies only inside this block. The same path read after it must give the
        // plain 4-pixel file again, so the choice of variant depends on the scale at the time of
        // reading.
        lmtest::ScreenScale scale(2.0f);
        const Image variant(dir.file("a.png"));
        EXPECT_TRUE(variant.isScaled());
        EXPECT_EQ(variant.getFilePath().toString(), dir.file("a@2x.png"));
        // Width is the file's own pixel count, 8, and is not divided by the scale; isScaled is
        // what tells a caller that the picture is the denser one.
        EXPECT_EQ(variant.getWidth(), 8u);
        EXPECT_EQ(variant.getPixel(0, 0), Color(0, 1, 0, 1));
        const Image plain(dir.file("b.png"));
        EXPECT_FALSE(plain.isScaled());
        EXPECT_EQ(plain.getWidth(), 4u);
    }
    const Image unscaled(dir.file("a.png"));
    EXPECT_FALSE(unscaled.isScaled());
    EXPECT_EQ(unscaled.getWidth(), 4u);
}

TEST(ImageTest, UnreadableFilesGiveAnInvalidImageAndOneLine)
{
    TemporaryDirectory dir;
    std::ofstream(dir.file("x.png")) << "this is text, not a picture";
    struct Case {
        std::string path;
        std::string line;
    } cases[] = {
        {dir.file("x.png"), "Image: image isn't a supported file type (" + dir.file("x.png") + ")\n"},
        {dir.file("missing.png"), "Image: image file not found (" + dir.file("missing.png") + ")\n"},
    };
    for (const Case& c : cases) {
        // Standard output is captured around the constructor alone, and the whole text is
        // compared, so a second line or a different wording fails too.
        testing::internal::CaptureStdout();
        const Image image(c.path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_FALSE(image.isValid());
        // Asking an invalid image for a pixel is allowed and gives transparent black.
        EXPECT_EQ(image.getPixel(0, 0), Color(0, 0, 0, 0));
    }
}

TEST(ImageTest, EveryKindOfPngIsReadAsEightBitRgbOrRgba)
{
    TemporaryDirectory dir;
    for (const lmtest::PngKind& kind : lmtest::pngKinds()) {
        const std::string path = dir.file("kind.png");
        ASSERT_TRUE(lmtest::writePngOfKind(path, kind)) << kind.name;
        const Image image(path);
        ASSERT_TRUE(image.isValid()) << kind.name;
        EXPECT_EQ(image.getWidth(), 6u) << kind.name;
        EXPECT_EQ(image.getHeight(), 4u) << kind.name;
        // Whatever the file's own format, pixels come out with 4 bytes if the kind has alpha and 3
        // if not.
        EXPECT_EQ(image.getBytesPerPixel(), kind.hasAlpha ? 4u : 3u) << kind.name;
        // In a 6 × 4 picture (5, 3) is the last column of the top row, so a wrong row length or
        // channel count while unpacking is likely to show here.
        const Color pixel = image.getPixel(5, 3);
        const Color expected(kind.r / 255.0f, kind.g / 255.0f, kind.b / 255.0f, kind.a / 255.0f);
        // The tolerance of 1.5 steps of 1/255 allows a channel to be off by one after conversion
        // to eight bits, but not by two.
        EXPECT_NEAR(pixel.r, expected.r, 1.5f / 255) << kind.name;
        EXPECT_NEAR(pixel.g, expected.g, 1.5f / 255) << kind.name;
        EXPECT_NEAR(pixel.b, expected.b, 1.5f / 255) << kind.name;
        EXPECT_NEAR(pixel.a, expected.a, 1.5f / 255) << kind.name;
    }
}

TEST(ImageTest, APictureLargerThanATextureIsRefusedBeforeItIsDecoded)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("wide.png"), 65, 2, 0, 255, 0));
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("fits.png"), 64, 64, 0, 255, 0));
    // maxSide is shared by all images, so the old limit is kept and put back before the first
    // check that follows. No ASSERT stands between the change and the restore, since one that
    // failed would return early and leave 64 in force for later tests.
    const unsigned limit = Image::maxSide;
    Image::maxSide = 64;
    const std::uint64_t before = Image::totalMemory;
    testing::internal::CaptureStdout();
    const Image wide(dir.file("wide.png"));
    const std::string line = testing::internal::GetCapturedStdout();
    // The total is taken before the second picture is read, because that one is valid and holds
    // memory until the test ends.
    const std::uint64_t afterWide = Image::totalMemory;
    const Image fits(dir.file("fits.png"));
    Image::maxSide = limit;
    EXPECT_FALSE(wide.isValid());
    EXPECT_EQ(line, "Image: 65 x 2 pixels is larger than the largest texture (64 pixels a side); not read (" +
                        dir.file("wide.png") + ")\n");
    // The limit is inclusive: 64 pixels a side still fits, while a width of 65 is refused even
    // though the height is only 2.
    EXPECT_TRUE(fits.isValid());
    EXPECT_EQ(afterWide, before) << "nothing is held for the refused picture";
}

TEST(ImageTest, ATruncatedPictureSaysItCouldNotBeDecoded)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("whole.png"), 300, 200, 10, 20, 30));
    std::ifstream whole(dir.file("whole.png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read. Keeping the first half leaves the start of the PNG intact, so the file is
    // still recognised and fails only while decoding.
    std::ofstream(dir.file("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    testing::internal::CaptureStdout();
    const Image cut(dir.file("cut.png"));
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(cut.isValid());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix;
    // the decoder's own wording after it is left open.
    EXPECT_EQ(line.rfind("Image: the picture could not be decoded, the file is damaged or cut short: ", 0), 0u)
        << line;
    EXPECT_NE(line.find(dir.file("cut.png")), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
}

TEST(ImageTest, PixelsAreRedFirstAndCountedFromTheBottom)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("red.png"), 5, 3, 255, 0, 0));
    const Image red(dir.file("red.png"));
    ASSERT_TRUE(red.isValid());
    ASSERT_EQ(red.getBytesPerPixel(), 3u);
    const unsigned char* bottom = red.getPixels();
    EXPECT_EQ(bottom[0], 255);
    EXPECT_EQ(bottom[1], 0);
    EXPECT_EQ(bottom[2], 0);
    // Coordinates are cut to whole pixels, so (4.9, 2.5) is pixel (4, 2), the last one of the 5 ×
    // 3 picture. An x of 5 equals the width and is already outside, as is -1, and both give
    // transparent black. A picture without an alpha channel reports an alpha of 1.
    EXPECT_EQ(red.getPixel(4.9f, 2.5f), Color(1, 0, 0, 1));
    EXPECT_EQ(red.getPixel(5, 0), Color(0, 0, 0, 0));
    EXPECT_EQ(red.getPixel(-1, 0), Color(0, 0, 0, 0));

    // Two rows of 1 × 1 RGBA: the first row given is the bottom one.
    const unsigned char rows[] = {10, 20, 30, 40, 50, 60, 70, 80};
    const Image raw(1, 2, 4, rows);
    EXPECT_EQ(raw.getPixel(0, 0), Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f));
    EXPECT_EQ(raw.getPixel(0, 1), Color(50 / 255.0f, 60 / 255.0f, 70 / 255.0f, 80 / 255.0f));
}

TEST(ImageTest, BlankImagesConversionsCopiesAndTheMemoryCounter)
{
    // The images live in an inner block so that all of them, the copy included, are destroyed
    // before the total is compared with this value.
    const std::uint64_t before = Image::totalMemory;
    {
        // A null pixel pointer asks for an image filled with zeros.
        Image blank(3, 2, 4, nullptr);
        ASSERT_TRUE(blank.isValid());
        EXPECT_EQ(blank.getWidth(), 3u);
        EXPECT_EQ(blank.getHeight(), 2u);
        EXPECT_EQ(blank.getBytesPerPixel(), 4u);
        // Pitch is the number of bytes in a row, so twice the pitch covers both rows, with any
        // padding at their ends.
        for (unsigned i = 0; i < blank.getPitch() * 2; ++i) {
            ASSERT_EQ(blank.getPixels()[i], 0) << "byte " << i;
        }
        EXPECT_GT(Image::totalMemory, before);
        // The copy belongs to the caller, hence the unique_ptr. Its depth can be changed without
        // touching the source.
        std::unique_ptr<Image> copy(blank.copy());
        EXPECT_TRUE(copy->isValid());
        copy->setBytesPerPixel(1);
        EXPECT_EQ(copy->getBytesPerPixel(), 1u);

        Image rgb(2, 2, 3, nullptr);
        const std::uint64_t withRgb = Image::totalMemory;
        rgb.setBytesPerPixel(3);
        EXPECT_EQ(Image::totalMemory, withRgb) << "same depth changes nothing";
        // A depth of 5 bytes cannot be converted to, and the image becomes invalid instead of
        // keeping its old pixels.
        rgb.setBytesPerPixel(5);
        EXPECT_FALSE(rgb.isValid());
    }
    EXPECT_EQ(Image::totalMemory, before);
}

TEST(ImageTest, PasteCopiesPixelsWithTheirTopLeftAtThePosition)
{
    Image page(4, 4, 1, nullptr);
    const unsigned char white[] = {255, 255, 255, 255};
    const Image square(2, 2, 1, white);
    // The position counts from the top left while getPixel counts rows from the bottom. On a page
    // 4 high, y 0 is row 3, so the 2 × 2 square covers columns 1 and 2 of rows 3 and 2.
    page.paste(square, lm::Point(1, 0, 0), 1.0f);
    // Rows are counted from the bottom: the top two rows (3 and 2) hold it.
    EXPECT_EQ(page.getPixel(1, 3), Color(1, 1, 1, 1));
    EXPECT_EQ(page.getPixel(2, 2), Color(1, 1, 1, 1));
    // Pixels just left of the square and just below it stay black. With one byte per pixel the
    // value is read as grey with an alpha of 1.
    EXPECT_EQ(page.getPixel(0, 3), Color(0, 0, 0, 1));
    EXPECT_EQ(page.getPixel(1, 1), Color(0, 0, 0, 1));
}

// Adds the scene whose root holds the receivers and whose runUpdate lets the thread center hand
// finished workers back.
class ImageLoaderTest : public lmtest::SceneTest {};

TEST_F(ImageLoaderTest, TheLoadedImageArrivesByMessageWithItsKeys)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("picture.png"), 6, 4, 0, 0, 255));
    std::vector<std::pair<std::string, lm::Dictionary>> received;
    auto* receiver = root->addChild(new lmtest::Probe("receiver"));
    receiver->onMessage = [&](const std::string& message, const lm::Dictionary& dictionary, lm::Object*) {
        received.emplace_back(message, dictionary);
    };
    lm::Dictionary own;
    own.set("index", 7);
    // The name given here is not the one that arrives: the loader answers with its own message.
    // Entries of the dictionary passed along, such as index 7, come back beside the loader's own
    // keys.
    lm::ThreadCenter::addItem(new lm::ImageLoaderWorker(dir.file("picture.png")), receiver, "IGNORED", own);
    lm::ThreadCenter::addItem(new lm::ImageLoaderWorker(dir.file("missing.png")), receiver, "IGNORED", own);
    // Results are delivered only while updates run, so each round of waiting runs one and then
    // sleeps briefly to give the worker threads time.
    bounded::waitUntil([&] { return received.size() >= 2; }, [&] {
        runUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    ASSERT_EQ(received.size(), 2u);
    int successes = 0;
    // The two jobs may finish in either order, so each result is recognised by its file path and
    // not by its place in the list.
    for (const auto& [message, dictionary] : received) {
        EXPECT_EQ(message, "LM_IMAGE_LOADER_COMPLETE_MESSAGE");
        EXPECT_EQ(dictionary.getInt("index"), 7);
        EXPECT_EQ(dictionary.getString("url"), "");
        auto* image = static_cast<Image*>(dictionary.getPtr("image"));
        if (dictionary.getString("filePath") == dir.file("picture.png")) {
            ++successes;
            EXPECT_EQ(dictionary.getString("status"), "LM_IMAGE_LOADER_SUCCESS_MESSAGE");
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->getWidth(), 6u);
            EXPECT_EQ(image->getPixel(0, 0), Color(0, 0, 1, 1));
            // The receiver owns the delivered image, and nothing else in this test would free it.
            delete image;
        } else {
            EXPECT_EQ(dictionary.getString("filePath"), dir.file("missing.png"));
            EXPECT_EQ(dictionary.getString("status"), "LM_IMAGE_LOADER_FAILURE_MESSAGE");
            EXPECT_EQ(image, nullptr);
        }
    }
    // Counting successes guards against both messages naming the missing file, which would satisfy
    // every check in the loop.
    EXPECT_EQ(successes, 1);
}

TEST_F(ImageLoaderTest, AnImageForAReceiverThatIsGoneIsReleased)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("picture.png"), 60, 40, 0, 0, 255));
    // Tells when the thread center has handed the worker back and deleted it.
    struct ObservedLoader : lm::ImageLoaderWorker {
        ObservedLoader(const std::string& path, bool& deleted) : ImageLoaderWorker(path), gone(deleted) {}
        // Setting the flag in the destructor makes the wait end only once the worker itself is
        // gone, which is when an undelivered image must have been freed too.
        ~ObservedLoader() override { gone = true; }
        bool& gone;
    };
    const std::uint64_t before = Image::totalMemory;
    bool deleted = false;
    auto* receiver = root->addChild(new lmtest::Probe("receiver"));
    lm::ThreadCenter::addItem(new ObservedLoader(dir.file("picture.png"), deleted), receiver, "IGNORED");
    // The receiver is deleted before the first update. Even if the picture has been decoded by
    // then, its message has not been handed over yet.
    root->removeChild(receiver, true);
    bounded::waitUntil([&] { return deleted; }, [&] {
        runUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    ASSERT_TRUE(deleted);
    EXPECT_EQ(Image::totalMemory, before) << "the undelivered image is deleted";
}

TEST_F(ImageLoaderTest, APictureIsDownloadedBeforeItIsRead)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("served.png"), 3, 5, 255, 0, 0));
    std::ifstream file(dir.file("served.png"), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    net::testing::LoopbackServer server;
    // The handler holds the PNG bytes by reference. They are declared before the server, so they
    // are destroyed after it and stay valid for every request.
    server.server().Get("/picture.png", [&png](const httplib::Request&, httplib::Response& res) {
        res.set_content(png, "image/png");
    });
    server.server().Get("/gone.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.start();

    std::vector<lm::Dictionary> received;
    auto* receiver = root->addChild(new lmtest::Probe("receiver"));
    receiver->onMessage = [&](const std::string&, const lm::Dictionary& dictionary, lm::Object*) {
        received.push_back(dictionary);
    };
    for (const std::string name : {"picture.png", "gone.png"}) {
        // The target path is a new name in the directory, so a picture can only come from the URL
        // and not from served.png.
        auto* worker = new lm::ImageLoaderWorker(dir.file("downloaded-" + name));
        worker->loadFromURL = true;
        worker->url = lm::URL(server.url("/" + name));
        lm::ThreadCenter::addItem(worker, receiver, "IGNORED");
    }
    bounded::waitUntil([&] { return received.size() >= 2; }, [&] {
        runUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    ASSERT_EQ(received.size(), 2u);
    for (const lm::Dictionary& dictionary : received) {
        auto* image = static_cast<Image*>(dictionary.getPtr("image"));
        // The url key tells the two results apart. The 404 must end as a failure with a null
        // image, just like a missing local file.
        if (dictionary.getString("url") == server.url("/picture.png")) {
            EXPECT_EQ(dictionary.getString("status"), "LM_IMAGE_LOADER_SUCCESS_MESSAGE");
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->getHeight(), 5u);
            EXPECT_EQ(image->getPixel(1, 1), Color(1, 0, 0, 1));
            delete image;
        } else {
            EXPECT_EQ(dictionary.getString("url"), server.url("/gone.png"));
            EXPECT_EQ(dictionary.getString("status"), "LM_IMAGE_LOADER_FAILURE_MESSAGE");
            EXPECT_EQ(image, nullptr);
        }
    }
}

}  // namespace
