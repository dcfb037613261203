/*
 * Follows pictures from a file or memory through Image and Texture to the drawn frame, and checks
 * sizes, loading states, memory counters and pixels on the way. The tests write small pictures
 * into a temporary directory, open them directly or through a RectShape, and read the frame back.
 * Large files are decoded on a worker, so those tests wait with frameOnceLoaded, and hold worker
 * threads busy where the choice of thread or the moment of decoding matters. Standard output is
 * captured around refused pictures because the reason is printed there. The screen scale, the size
 * limit and the counters are shared state, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <thread>

#include "lmcode/source/gl_state.h"
#include "lmcode/source/image.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/texture_upload.h"
#include "tests/lmcode/source/draw_fixture.h"
#include "tests/lmcode/source/held_workers.h"
#include "tests/lmcode/source/picture_files.h"
#include "tests/lmcode/source/temporary_directory.h"
#include "tests/platform/foundation/declared_gif.h"

namespace {

using lm::Color;
using lm::Texture;
using lmtest::pixelNear;
using lmtest::pixelOf;

class TextureImageTest : public lmtest::DrawTest {};

TEST_F(TextureImageTest, TheScaleVariantIsChosenAndSizesAreInPoints)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("wide.png"), 200, 100, 0, 0, 255));
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("wide@2x.png"), 400, 200, 0, 255, 0));
    {
        lmtest::ScreenScale scale(2.0f);
        const Texture texture(lm::FilePath(dir.file("wide.png")), 1);
        EXPECT_TRUE(texture.isScaled());
        // The 400 pixel wide variant at scale 2 measures 400 / 2 = 200 points, the same as the
        // plain file at scale 1, so layouts do not depend on the variant chosen.
        EXPECT_EQ(texture.getPixelWidth(), 400u);
        EXPECT_EQ(texture.getWidth(), 200u);
        EXPECT_EQ(texture.getHeight(), 100u);
        EXPECT_EQ(texture.getPixel(0, 0), Color(0, 1, 0, 1)) << "pixels of the variant are kept";
        const Texture raw(400, 200, nullptr, lm::TextureConfig(GL_RGBA));
        EXPECT_EQ(raw.getWidth(), 400u) << "raw textures are never scaled";
    }
    // The block above has ended and the scale is 1 again, so the same path now gives the plain 200
    // pixel file.
    const Texture unscaled(lm::FilePath(dir.file("wide.png")), 0);
    EXPECT_FALSE(unscaled.isScaled());
    EXPECT_EQ(unscaled.getWidth(), 200u);
    EXPECT_EQ(unscaled.getPixel(0, 0), Color(1, 1, 1, 1)) << "no image kept with keepImage 0";
}

TEST_F(TextureImageTest, AnUnreadablePictureShowsTheSharedPlaceholder)
{
    const std::uint64_t before = Texture::totalMemory;
    GLuint firstUid = 0;
    {
        testing::internal::CaptureStdout();
        const Texture missing(lm::FilePath("/nonexistent/picture.png"), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(missing.isValid());
        EXPECT_TRUE(missing.isPlaceholder());
        EXPECT_EQ(missing.getWidth(), 20u);
        EXPECT_EQ(missing.getHeight(), 20u);
        EXPECT_EQ(missing.getConfig().minFilter, GL_NEAREST);
        EXPECT_EQ(missing.getConfig().magFilter, GL_NEAREST);
        EXPECT_EQ(missing.getConfig().wrapS, GL_CLAMP_TO_EDGE);
        // The placeholder is shared, so showing it adds nothing to the counter of texture memory.
        EXPECT_EQ(Texture::totalMemory, before);
        firstUid = missing.getUid();
    }
    // The first user is already destroyed here. A null image must lead to the same GL texture,
    // which shows that destroying a texture that shows the placeholder leaves the placeholder
    // itself alive.
    const Texture invalid(static_cast<const lm::Image*>(nullptr));
    EXPECT_EQ(invalid.getUid(), firstUid) << "the placeholder survives its first user";
    EXPECT_EQ(Texture::totalMemory, before);

    // Drawn 1:1 at scale 1: red frame and diagonals on black.
    auto* shape = add(new lm::RectShape(new Texture(static_cast<const lm::Image*>(nullptr)), lm::LM_TEX_FIT_EXACT,
                                        lm::LM_ALIGN_TOP_LEFT));
    shape->position = lm::Point(10, 10, 0);
    const glview::PixelImage pixels = frame();
    const glview::Pixel red = pixelOf(Color(1, 0, 0, 1));
    const glview::Pixel black = pixelOf(Color(0, 0, 0, 1));
    // The 20 by 20 picture covers pixels 10 to 29 both ways. Offset (5, 5) lies on one diagonal,
    // (4, 15) on the other since 4 + 15 = 19, and (5, 2) on neither diagonal nor the frame.
    EXPECT_TRUE(pixelNear(pixels.at(10, 10), red)) << "corner";
    EXPECT_TRUE(pixelNear(pixels.at(29, 15), red)) << "right edge";
    EXPECT_TRUE(pixelNear(pixels.at(15, 15), red)) << "diagonal";
    EXPECT_TRUE(pixelNear(pixels.at(14, 25), red)) << "other diagonal";
    EXPECT_TRUE(pixelNear(pixels.at(15, 12), black)) << "between the lines";
    shape->removeTexture(true);
}

TEST_F(TextureImageTest, EveryKindOfPngDrawsItsColours)
{
    TemporaryDirectory dir;
    const std::vector<lmtest::PngKind>& kinds = lmtest::pngKinds();
    std::vector<lm::RectShape*> shapes;
    // Capturing starts before the shapes are made and ends after the frame, so an error printed
    // while reading or while uploading is caught.
    testing::internal::CaptureStdout();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string path = dir.file("kind" + std::to_string(i) + ".png");
        ASSERT_TRUE(lmtest::writePngOfKind(path, kinds[i])) << kinds[i].name;
        auto* shape = add(new lm::RectShape(lm::FilePath(path), 0, lm::LM_TEX_FIT_EXACT, lm::LM_ALIGN_TOP_LEFT));
        // Shapes stand 10 points apart and are sampled 2 pixels in, at 12 + 10 * i. A picture
        // wider than 10 pixels would cover its neighbour's sample.
        shape->position = lm::Point(float(10 + 10 * i), 10, 0);
        shapes.push_back(shape);
    }
    std::vector<const Texture*> textures;
    for (const auto* shape : shapes) textures.push_back(shape->texture);
    const glview::PixelImage pixels = frameOnceLoaded(textures);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no upload error";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const lmtest::PngKind& kind = kinds[i];
        ASSERT_NE(shapes[i]->texture, nullptr);
        EXPECT_FALSE(shapes[i]->texture->isPlaceholder()) << kind.name;
        EXPECT_EQ(shapes[i]->texture->getBytesPerPixel(), kind.hasAlpha ? 4u : 3u) << kind.name;
        // Blended over the black background (the colour channels; the
        // buffer's alpha follows the blend of alpha).
        const float a = kind.a / 255.0f;
        const glview::Pixel drawn = pixels.at(int(12 + 10 * i), 12);
        // Over black, a channel becomes colour times alpha: 255 with alpha 128 gives about 128.
        // The tolerance of 3 below leaves room for rounding in the blend and the buffer.
        glview::Pixel expected = pixelOf(Color(kind.r / 255.0f * a, kind.g / 255.0f * a, kind.b / 255.0f * a, 1));
        expected.a = drawn.a;
        EXPECT_TRUE(pixelNear(drawn, expected, 3)) << kind.name;
    }
}

TEST_F(TextureImageTest, APictureBeyondTheLargestTextureShowsThePlaceholder)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    ASSERT_EQ(lm::Image::maxSide, unsigned(maxSize)) << "the limit comes from GL";
    TemporaryDirectory dir;
    // One pixel too wide but a single row high, so it is the side length that breaks the limit and
    // not the number of pixels. The two refusals print different messages.
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("wide.png"), unsigned(maxSize) + 1, 1, 0, 255, 0));
    const std::uint64_t before = Texture::totalMemory;
    testing::internal::CaptureStdout();
    const Texture wide(lm::FilePath(dir.file("wide.png")), 0);
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(wide.isPlaceholder());
    EXPECT_NE(line.find("is larger than the largest texture"), std::string::npos) << line;
    EXPECT_EQ(Texture::totalMemory, before);

    // Pixels made in memory are refused the same way.
    const lm::Image tall(1, unsigned(maxSize) + 1, 3, nullptr);
    testing::internal::CaptureStdout();
    const Texture fromMemory(&tall);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(fromMemory.isPlaceholder());
    // Handing GL a side above its limit would raise GL_INVALID_VALUE, so a clear error state shows
    // that the size was checked before the upload.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureImageTest, AShapeMadeFromAPictureFileSharesTheStoreTexture)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("panel.png"), 40, 30, 255, 0, 255));
    auto* shape = add(new lm::RectShape(lm::FilePath(dir.file("panel.png")), 1, lm::LM_TEX_FIT_EXACT,
                                        lm::LM_ALIGN_TOP_LEFT));
    // Asks for the same file without keeping the image, yet gets the texture the shape already
    // uses. The shape's earlier request with keepImage 1 stays in force, as the getPixel check
    // below shows.
    Texture* stored = lm::getTexture(dir.file("panel.png"), 0);
    EXPECT_EQ(shape->texture, stored);
    ASSERT_EQ(shape->getNumPoints(), 4);
    const lm::Rect bounds = shape->getBounds();
    EXPECT_EQ(bounds.width, 40);
    EXPECT_EQ(bounds.height, 30);
    shape->position = lm::Point(10, 10, 0);
    glview::PixelImage pixels = frameOnceLoaded({stored});
    EXPECT_EQ(stored->getPixel(0, 0), Color(1, 0, 1, 1)) << "keepImage reached the store";
    EXPECT_TRUE(pixelNear(pixels.at(30, 25), pixelOf(Color(1, 0, 1, 1))));
    // The panel spans x from 10 to 49, so 51 is just past its right edge.
    EXPECT_TRUE(pixelNear(pixels.at(51, 25), pixelOf(kBackground)));

    // Letting it go never deletes what the store hands to every user of the file.
    shape->removeTexture(true);
    EXPECT_FALSE(shape->hasTexture());
    auto* again = add(new lm::RectShape(lm::FilePath(dir.file("panel.png")), 0, lm::LM_TEX_FIT_EXACT,
                                        lm::LM_ALIGN_TOP_LEFT));
    EXPECT_EQ(again->texture, stored);
    again->position = lm::Point(100, 10, 0);
    pixels = frame();
    EXPECT_TRUE(pixelNear(pixels.at(120, 25), pixelOf(Color(1, 0, 1, 1)))) << "the store texture still draws";
    EXPECT_EQ(stored->getPixel(0, 0), Color(1, 0, 1, 1));
}

// Larger than what is read at once (512 × 512 pixels), yet no wider than the
// test view.
constexpr unsigned kLargeWidth = 200;
// 200 * 1400 = 280000 pixels, a little above the 512 * 512 = 262144 that are still read at once.
// Making either side smaller can move the file to the direct path and defeat the tests that expect
// loading.
constexpr unsigned kLargeHeight = 1400;

TEST_F(TextureImageTest, ALargePictureFileIsDecodedOnAWorkerAndShowsOnALaterFrameWhileLongJobsRun)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("poster.png"), kLargeWidth, kLargeHeight, 0, 255, 255));
    // Held until the test ends, and confirmed running before the picture is requested; otherwise a
    // free job thread could decode it and the test would prove nothing.
    const lmtest::HeldWorkers longJobs(lmtest::HeldWorkers::Queue::jobs);
    ASSERT_TRUE(longJobs.allRunning());
    auto* shape = add(new lm::RectShape(lm::FilePath(dir.file("poster.png")), 0, lm::LM_TEX_FIT_EXACT,
                                        lm::LM_ALIGN_TOP_LEFT));
    shape->position = lm::Point(10, 10, 0);
    const Texture* texture = shape->texture;
    ASSERT_NE(texture, nullptr);
    // Sized from the header at once; no texture until a frame takes the pixels.
    EXPECT_TRUE(texture->isLoading());
    EXPECT_EQ(texture->getUid(), 0u);
    EXPECT_EQ(shape->getBounds().width, float(kLargeWidth));
    EXPECT_EQ(shape->getBounds().height, float(kLargeHeight));

    // The four threads of the job queue are all taken: the picture is
    // decoded on the short jobs' own thread all the same.
    const glview::PixelImage pixels = frameOnceLoaded({texture});
    ASSERT_FALSE(texture->isLoading());
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_TRUE(pixelNear(pixels.at(30, 25), pixelOf(Color(0, 1, 1, 1))));
    EXPECT_TRUE(pixelNear(pixels.at(10 + kLargeWidth + 1, 25), pixelOf(kBackground)));
}

TEST_F(TextureImageTest, ASmallPictureFileIsReadAtOnceAndShowsInTheFirstFrame)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("mark.png"), 512, 16, 255, 255, 0));
    // With the short jobs' thread blocked, a picture handed to it could not finish. Being loaded
    // straight away therefore shows that 512 * 16 = 8192 pixels were read on the calling thread.
    const lmtest::HeldWorkers shortJobs(lmtest::HeldWorkers::Queue::shortJobs);
    ASSERT_TRUE(shortJobs.allRunning());
    auto* shape =
        add(new lm::RectShape(lm::FilePath(dir.file("mark.png")), 0, lm::LM_TEX_FIT_EXACT, lm::LM_ALIGN_TOP_LEFT));
    shape->position = lm::Point(10, 10, 0);
    ASSERT_NE(shape->texture, nullptr);
    EXPECT_FALSE(shape->texture->isLoading());
    EXPECT_FALSE(shape->texture->isPlaceholder());
    // A plain frame rather than frameOnceLoaded: the picture has to be there without waiting.
    const glview::PixelImage pixels = frame();
    EXPECT_TRUE(pixelNear(pixels.at(30, 15), pixelOf(Color(1, 1, 0, 1))));
}

TEST_F(TextureImageTest, TheWorkerDecodesTheFileChosenForTheScaleOnTheMainThread)
{
    TemporaryDirectory dir;
    // The plain file has 100 * 700 = 70000 pixels and would be read at once, while the variant has
    // 280000. The loading state checked below thus already depends on the variant being chosen.
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("poster.png"), kLargeWidth / 2, kLargeHeight / 2, 0, 0, 255));
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("poster@2x.png"), kLargeWidth, kLargeHeight, 0, 255, 0));
    Texture* texture = nullptr;
    {
        // The decoding waits until the scale is back to 1.
        const lmtest::HeldWorkers shortJobs(lmtest::HeldWorkers::Queue::shortJobs);
        ASSERT_TRUE(shortJobs.allRunning());
        // Declared after the held workers and so destroyed before them: the scale is back to 1 by
        // the time the worker may start. Swapping the two lines would let the decoding begin at
        // scale 2.
        const lmtest::ScreenScale scale(2.0f);
        texture = lm::getTexture(lm::FilePath(dir.file("poster.png")), 1);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isLoading());
    }
    frameOnceLoaded({texture});
    ASSERT_FALSE(texture->isLoading());
    EXPECT_TRUE(texture->isScaled());
    EXPECT_EQ(texture->getPixelWidth(), kLargeWidth);
    EXPECT_EQ(texture->getPixel(0, 0), Color(0, 1, 0, 1)) << "the pixels of the variant";
}

TEST_F(TextureImageTest, APictureBeyondThePictureSizeRuleIsRefusedFromItsHeader)
{
    TemporaryDirectory dir;
    struct Declared {
        unsigned width, height;
        bool refused;
    };
    // 4096 * 4096 = 16777216 pixels is still accepted, and one more column is refused.
    const std::vector<Declared> pictures = {{16384, 16384, true}, {4097, 4096, true}, {4096, 4096, false}};
    for (const auto& declared : pictures) {
        const std::string name = std::to_string(declared.width) + "x" + std::to_string(declared.height) + ".png";
        ASSERT_TRUE(lmtest::writeDeclaredPng(dir.file(name), declared.width, declared.height));
        const std::uint64_t before = lm::Image::totalMemory;
        testing::internal::CaptureStdout();
        auto* shape = add(new lm::RectShape(lm::FilePath(dir.file(name)), 0, lm::LM_TEX_FIT_EXACT,
                                            lm::LM_ALIGN_TOP_LEFT));
        const std::string line = testing::internal::GetCapturedStdout();
        ASSERT_NE(shape->texture, nullptr);
        EXPECT_EQ(lm::Image::totalMemory, before) << name;
        if (declared.refused) {
            EXPECT_TRUE(shape->texture->isPlaceholder()) << name;
            EXPECT_NE(line.find("is larger than the largest picture"), std::string::npos) << line;
        } else {
            EXPECT_TRUE(shape->texture->isLoading()) << name << " is decoded (and found cut short) on a worker";
            // The file declares more pixels than it holds, so the decoding fails on the worker.
            // The texture then leaves the loading state as a placeholder, and the printed message
            // is swallowed here.
            testing::internal::CaptureStdout();
            frameOnceLoaded({shape->texture});
            testing::internal::GetCapturedStdout();
            EXPECT_TRUE(shape->texture->isPlaceholder()) << name;
        }
    }

    // Before any GL state exists the same rule holds.
    const unsigned glLimit = lm::Image::maxSide;
    // Clears the limit taken from GL, leaving the picture size rule to refuse the file on its own.
    // The member is static, so it is restored right after the image is made; later tests would
    // otherwise run with 0.
    lm::Image::maxSide = 0;
    testing::internal::CaptureStdout();
    const lm::Image early(lm::FilePath(dir.file("16384x16384.png")));
    const std::string line = testing::internal::GetCapturedStdout();
    lm::Image::maxSide = glLimit;
    EXPECT_FALSE(early.isValid());
    EXPECT_NE(line.find("is larger than the largest picture"), std::string::npos) << line;
}

TEST_F(TextureImageTest, AGifFrameBeyondThePictureSizeRuleIsRefusedBeforeItIsAllocated)
{
    TemporaryDirectory dir;
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is returned and opened.
        std::ofstream(dir.file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return lm::FilePath(dir.file(name));
    };
    // A well-formed 2 by 2 frame has to load, or a reader that refused every GIF would pass the
    // check below.
    const lm::Image small(write("small.gif", testgif::declaredGif(2, 2, 2, 2)));
    EXPECT_TRUE(small.isValid());
    EXPECT_EQ(small.getWidth(), 2u);

    // A few bytes declaring a 65535 × 65535 frame, which FreeImage would
    // allocate and clear before the decoded size could be checked.
    const long before = testgif::peakResidentMiB();
    testing::internal::CaptureStdout();
    const lm::Image huge(write("huge.gif", testgif::declaredGif(1, 1, 65535, 65535)));
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(huge.isValid());
    EXPECT_NE(line.find("is larger than the largest picture"), std::string::npos) << line;
    // Even at one byte per pixel, 65535 * 65535 is close to 4096 MiB. Comparing peaks also catches
    // memory that was taken and freed again, which a current reading would miss.
    EXPECT_LT(testgif::peakResidentMiB() - before, 64);
}

TEST_F(TextureImageTest, ATextureNeverKeepsTheCallersImage)
{
    auto* image = new lm::Image(2, 2, 4, nullptr);
    const Texture texture(image);
    // Deleted while the texture is still alive, so the texture must not depend on it. White is the
    // answer of a texture that keeps no image, and 4 bytes per pixel gave it GL_RGBA.
    delete image;
    // With a kept pointer this would read freed memory.
    EXPECT_EQ(texture.getPixel(0, 0), Color(1, 1, 1, 1));
    EXPECT_EQ(texture.getConfig().format, GL_RGBA);
}

TEST_F(TextureImageTest, AWorkerUploadKeepsTheMainRecordAndReleasesItsContext)
{
    TemporaryDirectory dir;
    ASSERT_TRUE(lmtest::writeSolidPng(dir.file("green.png"), 8, 8, 0, 255, 0));
    lm::OpenGLState& state = lm::OpenGLState::get();
    Texture bound(1, 1, nullptr, lm::TextureConfig(GL_RGBA));
    // Gives the main thread's record a known texture, so that a change made by the worker would
    // show in the comparison after the join.
    state.setTexture(bound.getUid(), false);
    std::unique_ptr<glview::UploadContext> context = lmtest::glView().createUploadContext();
    ASSERT_NE(context, nullptr);

    Texture* uploaded = nullptr;
    bool releasedAfter = false;
    // Holds the GL binding at first and is then turned into 1 for restored or 0 for changed. It
    // stays -1 if the worker returns before reading it.
    GLint workerBindingAfter = -1;
    // The results are captured by reference and read after join, so they need no lock. A failed
    // ASSERT leaves just this lambda; the test itself then stops at the null check on uploaded.
    std::thread worker([&] {
        {
            // The worker's context had a binding of its own before the upload.
            const glview::UploadScope scope(*context);
            ASSERT_TRUE(scope.isCurrent());
            // Declared after the scope, so it is destroyed first, while the worker's context is
            // still current and can delete the GL texture.
            Texture own(1, 1, nullptr, lm::TextureConfig(GL_RGB));
            // Bound with a direct GL call, past the main thread's state record, which belongs to
            // another context.
            glBindTexture(GL_TEXTURE_2D, own.getUid());
            const lm::Image image(dir.file("green.png"));
            Texture* inner = new Texture(&image);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &workerBindingAfter);
            workerBindingAfter = workerBindingAfter == GLint(own.getUid()) ? 1 : 0;
            delete inner;
        }
        const lm::Image image(dir.file("green.png"));
        // The scope above has ended, so uploadTextureOnWorker has to make the context current by
        // itself and release it again.
        uploaded = lm::uploadTextureOnWorker(*context, &image);
        // EGL keeps the current context per thread, so this has to be asked on the worker before
        // it ends.
        releasedAfter = eglGetCurrentContext() == EGL_NO_CONTEXT;
    });
    worker.join();
    lmtest::glView();
    EXPECT_EQ(workerBindingAfter, 1) << "the worker context's own binding is restored";
    EXPECT_TRUE(releasedAfter) << "the upload context is released when done";
    EXPECT_EQ(state.getTextureState().uid, bound.getUid()) << "the main record is untouched";
    ASSERT_NE(uploaded, nullptr);

    auto* shape = add(new lm::RectShape(uploaded, lm::LM_TEX_FIT_EXACT, lm::LM_ALIGN_TOP_LEFT));
    shape->position = lm::Point(40, 40, 0);
    const glview::PixelImage pixels = frame();
    EXPECT_TRUE(pixelNear(pixels.at(44, 44), pixelOf(Color(0, 1, 0, 1)))) << "the main context sees the texture";
    shape->removeTexture(true);
}

}  // namespace
