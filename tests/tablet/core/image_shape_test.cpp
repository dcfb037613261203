/*
 * Checks a shape that shows a grey frame with a logo until its picture has been loaded, then fades
 * the picture in over them. Pictures come from a test server or from a folder on disk, and a test
 * can hold the server's answer to act while a load is under way. Loading runs in the background,
 * so tests settle until the shape reports that it has finished and then advance the clock for the
 * fade. Cancelled and failed loads are judged by the global texture memory, which must return to
 * its starting value. The last test exercises the upload step directly from two threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "lmcode/source/image.h"
#include "lmcode/source/oval_shape.h"
#include "lmcode/source/rect_shape.h"
#include "tests/tablet/core/picture_fixture.h"
#include "tablet/data/globals.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/image_shape_upload.h"

namespace {

using lmtest::pixelNear;
using lmtest::pixelOf;
using OVL::ImageShape;

const glview::Pixel kRed{255, 0, 0, 255};
const glview::Pixel kBlue{0, 0, 255, 255};

class ImageShapeTest : public PictureTest {
protected:
    // Kind 0 is a rectangle placed by its top-left corner, kind 1 an oval placed by its centre, so
    // the same position covers different pixels for the two kinds.
    ImageShape* addShape(int kind, float x, float y)
    {
        ImageShape* shape = add(new ImageShape(kind));
        shape->position = lm::Point(x, y, 0);
        return shape;
    }
    lm::Shape2D* pictureOf(ImageShape* shape)
    {
        return shape->kind == 1 ? static_cast<lm::Shape2D*>(shape->ovalImage) : shape->rectImage;
    }
    // True for every load that is over, whether it worked or failed, and also before the first
    // load. Tests therefore ask hasImage as well.
    bool loaded(ImageShape* shape) { return !shape->isLoading(); }
};

TEST_F(ImageShapeTest, PlaceholderIsHalfTheHeightAndCentredOnWholePoints)
{
    struct Case {
        int kind, width, height;
        float x, y;
    } cases[] = {
        // 380 × 214: the 48-point logo becomes 107 tall, centred at (190, 107).
        {0, 380, 214, 136, 53},
        // An oval is centred on its origin.
        {1, 380, 214, -53, -53},
        // 225 / 2 is 112, so the logo centres on 112, not 112.5.
        {0, 225, 214, 58, 53},
        {0, 100, 60, 35, 15},
    };
    for (const Case& c : cases) {
        ImageShape shape(c.kind);
        shape.setSize(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_NEAR(shape.placeholder->getScaledHeight(), c.height * 0.5f, 1e-3);
        EXPECT_FLOAT_EQ(shape.placeholder->position.x, c.x);
        EXPECT_FLOAT_EQ(shape.placeholder->position.y, c.y);
        EXPECT_FLOAT_EQ(shape.placeholder->position.z, 1.0f);
        const lm::Rect frame = c.kind == 1 ? shape.ovalFrame->getBounds() : shape.rectFrame->getBounds();
        EXPECT_NEAR(frame.width, c.width, 1e-3);
        EXPECT_NEAR(frame.height, c.height, 1e-3);
        EXPECT_TRUE(pixelNear(pixelOf(c.kind == 1 ? shape.ovalFrame->fillColor : shape.rectFrame->fillColor),
                              pixelOf(OVL::darkGrey), 0));
    }
}

TEST_F(ImageShapeTest, ALoadedPictureFadesInOverTheFrame)
{
    servePicture("red.png", 100, 60, 255, 0, 0);
    ImageShape* shape = addShape(0, 10, 10);
    shape->loadImage("red.png", url("red.png"), 100, 60, 0);
    EXPECT_TRUE(shape->isLoading());
    ASSERT_TRUE(settle([&] { return loaded(shape); }));
    EXPECT_TRUE(shape->hasImage());
    EXPECT_EQ(shape->rectImage->getParent(), shape);
    // The picture must be the last child so that it is drawn over the frame and the logo.
    EXPECT_EQ(shape->getChild(shape->getNumChildren() - 1), shape->rectImage);
    EXPECT_FLOAT_EQ(shape->rectImage->alpha, 0.0f);

    advance(0.25);
    EXPECT_GT(shape->rectImage->alpha, 0.5f);  // quadratic ease-out: three quarters at half time
    EXPECT_LT(shape->rectImage->alpha, 0.9f);
    // While the picture fades in, the frame and the logo show through it.
    EXPECT_TRUE(shape->rectFrame->visible);
    EXPECT_TRUE(shape->placeholder->visible);
    // Together with the first step this is 0.55 seconds, just past the end of the half-second
    // fade.
    advance(0.3);
    EXPECT_FLOAT_EQ(shape->rectImage->alpha, 1.0f);
    EXPECT_TRUE(pixelNear(pixels().at(60, 40), kRed));
}

// An opaque picture over the whole frame hides what lies under it, so the
// frame and the logo are no longer drawn; wherever they would show, they stay.
TEST_F(ImageShapeTest, OnlyWhatAnOpaquePictureCoversStopsBeingDrawn)
{
    const lmtest::PngKind& translucent = lmtest::pngKinds()[3];
    // The test depends on this entry of the shared table having an alpha channel, so a reordered
    // table stops it here instead of giving a misleading result.
    ASSERT_TRUE(translucent.hasAlpha);
    struct Case {
        const char* name;
        int kind;
        bool covered;
    } cases[] = {
        {"opaque.png", 0, true},
        {"opaque-oval.png", 1, true},
        {"translucent.png", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = documents.path() + "images/ShowImages/" + c.name;
        // The files are written straight into the picture folder, so these loads find a copy on
        // disk and need nothing from the server.
        ASSERT_TRUE(c.covered ? lmtest::writeSolidPng(path, 100, 60, 255, 0, 0) : lmtest::writePngOfKind(path, translucent));
        ImageShape* shape = addShape(c.kind, 10, 10);
        lm::Shape2D* frame = c.kind == 1 ? static_cast<lm::Shape2D*>(shape->ovalFrame) : shape->rectFrame;
        shape->loadImage(c.name, url(c.name), 100, 60, 0);
        ASSERT_TRUE(settle([&] { return loaded(shape); }));
        ASSERT_TRUE(shape->hasImage());
        // The frame and logo are still drawn during the fade, so the clock is moved past its end
        // before their visibility is checked.
        advance(0.6);
        EXPECT_EQ(frame->visible, !c.covered);
        EXPECT_EQ(shape->placeholder->visible, !c.covered);
        // A larger frame than the picture shows again around it.
        shape->setSize(120, 60);
        EXPECT_TRUE(frame->visible);
        EXPECT_TRUE(shape->placeholder->visible);
        shape->setSize(100, 60);
        // Back at the picture's own size the frame is covered again without another load, so
        // coverage is worked out on each change of size as well as after a load.
        EXPECT_EQ(frame->visible, !c.covered);
        // Unloaded, the shape is the empty frame again.
        shape->unloadImage();
        EXPECT_TRUE(frame->visible);
        EXPECT_TRUE(shape->placeholder->visible);
        // Each round places its shape at the same spot, so the old one is removed first.
        delete shape;
    }
}

TEST_F(ImageShapeTest, AHiddenFrameLeavesTheDrawnPictureAsItWas)
{
    servePicture("red.png", 100, 60, 255, 0, 0);
    ImageShape* shape = addShape(0, 10, 10);
    shape->alpha = 0.5f;
    shape->loadImage("red.png", url("red.png"), 100, 60, 0);
    // The same red at the same alpha, alone.
    auto* alone = add(new lm::RectShape(100, 60, 0));
    // The two rectangles cover x from 10 to 110 and from 130 to 230, so the pixels compared below,
    // 60 and 180, lie at the same offset of 50 inside each.
    alone->position = lm::Point(130, 10, 0);
    alone->fillColor = lm::Color(1, 0, 0, 1);
    alone->alpha = 0.5f;
    ASSERT_TRUE(settle([&] { return loaded(shape); }));
    advance(0.6);
    // The comparison means something only once the frame is hidden: a grey frame still drawn under
    // a half-transparent picture would change the colour.
    ASSERT_FALSE(shape->rectFrame->visible);
    // A faded tile shows its picture faded, with nothing of the grey frame under it.
    const glview::PixelImage image = pixels();
    EXPECT_TRUE(pixelNear(image.at(60, 40), image.at(180, 40)));
}

TEST_F(ImageShapeTest, TwoShapesLoadAtOnceAndBothFadeIn)
{
    servePicture("red.png", 40, 40, 255, 0, 0);
    servePicture("blue.png", 40, 40, 0, 0, 255);
    // The answers are held before the loads start, so neither download can finish before the other
    // has been asked for.
    hold("red.png");
    hold("blue.png");
    ImageShape* left = addShape(0, 10, 10);
    ImageShape* right = addShape(1, 120, 30);
    left->loadImage("red.png", url("red.png"), 40, 40, 0);
    right->loadImage("blue.png", url("blue.png"), 40, 40, 0);
    // Both downloads are under way together before either is answered.
    ASSERT_TRUE(waitForRequests("red.png", 1));
    ASSERT_TRUE(waitForRequests("blue.png", 1));
    releaseAll();
    ASSERT_TRUE(settle([&] { return loaded(left) && loaded(right); }));
    EXPECT_TRUE(left->hasImage());
    EXPECT_TRUE(right->hasImage());
    advance(0.6);
    const glview::PixelImage image = pixels();
    EXPECT_TRUE(pixelNear(image.at(30, 30), kRed));
    // The right shape is an oval, so its own position, 120 and 30, is its centre, while the left
    // one covers 10 to 50 in both directions.
    EXPECT_TRUE(pixelNear(image.at(120, 30), kBlue));
}

TEST_F(ImageShapeTest, UnloadingDuringALoadDropsTheResult)
{
    servePicture("slow.png", 40, 40, 255, 0, 0);
    hold("slow.png");
    ImageShape* shape = addShape(0, 10, 10);
    shape->loadImage("slow.png", url("slow.png"), 40, 40, 0);
    ASSERT_TRUE(waitForRequests("slow.png", 1));
    shape->unloadImage();
    // The shape stops counting as loading at once, although the worker is still waiting for the
    // server.
    EXPECT_FALSE(shape->isLoading());
    release("slow.png");
    // The worker's copy lands on disk; its texture is deleted, not shown.
    ASSERT_TRUE(settle([&] { return std::filesystem::exists(documents.path() + "images/ShowImages/slow.png"); }));
    // The condition is never true, so this simply keeps things running for 0.3 seconds, giving a
    // late result time to show up if it were going to.
    settle([] { return false; }, 0.3);
    EXPECT_FALSE(shape->hasImage());
    EXPECT_EQ(shape->rectImage->getParent(), nullptr);
    EXPECT_EQ(lm::Texture::totalMemory.load(), textureMemoryBefore);
    // The point is inside the frame but above the logo, which is 20 points high here and begins at
    // y = 20, so plain frame grey is expected.
    EXPECT_TRUE(pixelNear(pixels().at(20, 12), pixelOf(OVL::darkGrey)));
}

TEST_F(ImageShapeTest, AnUnloadedPictureGoesAndAnotherLoadWorks)
{
    servePicture("red.png", 40, 40, 255, 0, 0);
    servePicture("blue.png", 40, 40, 0, 0, 255);
    ImageShape* shape = addShape(0, 10, 10);
    shape->loadImage("red.png", url("red.png"), 40, 40, 0);
    ASSERT_TRUE(settle([&] { return loaded(shape); }));
    shape->unloadImage();
    EXPECT_FALSE(shape->hasImage());
    // The texture is released by the unload itself; no further frame is needed for the memory to
    // go down.
    EXPECT_EQ(lm::Texture::totalMemory.load(), textureMemoryBefore);
    shape->loadImage("blue.png", url("blue.png"), 40, 40, 0);
    ASSERT_TRUE(settle([&] { return loaded(shape); }));
    advance(0.6);
    EXPECT_TRUE(pixelNear(pixels().at(30, 30), kBlue));
}

TEST_F(ImageShapeTest, AFailingAddressLeavesThePlaceholderAndEndsTheLoad)
{
    ImageShape* shape = addShape(0, 10, 10);
    shape->loadImage("missing.png", url("missing.png"), 100, 60, 0);
    // A failed download must also end the load, or the shape would count as loading for good. The
    // checks below show that it leaves neither a file nor a texture behind.
    ASSERT_TRUE(settle([&] { return loaded(shape); }));
    EXPECT_FALSE(shape->hasImage());
    EXPECT_TRUE(shape->placeholder->visible);
    EXPECT_EQ(shape->placeholder->getParent(), shape);
    EXPECT_FALSE(std::filesystem::exists(documents.path() + "images/ShowImages/missing.png"));
    EXPECT_EQ(lm::Texture::totalMemory.load(), textureMemoryBefore);
}

TEST_F(ImageShapeTest, AFileNameThatLeavesThePictureFolderIsRefused)
{
    // The address is good and the server has the picture, so only the file name can be the reason
    // for a refusal.
    servePicture("red.png", 40, 40, 255, 0, 0);
    ImageShape* shape = addShape(0, 10, 10);
    for (const char* name : {"../red.png", "a/red.png", "..", "", "a\\b.png"}) {
        shape->loadImage(name, url("red.png"), 40, 40, 0);
        // The refusal happens inside loadImage, before anything is started, so it can be checked
        // without waiting.
        EXPECT_FALSE(shape->isLoading()) << name;
    }
    settle([] { return false; }, 0.2);
    EXPECT_EQ(requestsFor("red.png"), 0);
    // This is where the first name would have ended up, one level above the folder that holds the
    // pictures.
    EXPECT_FALSE(std::filesystem::exists(documents.path() + "images/red.png"));
}

TEST_F(ImageShapeTest, ACopyOnDiskIsShownWithoutADownload)
{
    ASSERT_TRUE(lmtest::writeSolidPng(documents.path() + "images/ShowImages/kept.png", 40, 40, 0, 0, 255));
    ImageShape* shape = addShape(0, 10, 10);
    shape->loadImage("kept.png", url("kept.png"), 40, 40, 0);
    ASSERT_TRUE(settle([&] { return loaded(shape); }));
    EXPECT_TRUE(shape->hasImage());
    // Nothing was served under this name; the count of 0 shows that the copy on disk was enough
    // and the server was not even asked.
    EXPECT_EQ(requestsFor("kept.png"), 0);
}

TEST_F(ImageShapeTest, TwoLoadsOfOneFileDownloadItOnce)
{
    servePicture("same.png", 40, 40, 255, 0, 0);
    hold("same.png");
    ImageShape* first = addShape(0, 10, 10);
    ImageShape* second = addShape(0, 120, 10);
    first->loadImage("same.png", url("same.png"), 40, 40, 0);
    second->loadImage("same.png", url("same.png"), 40, 40, 0);
    ASSERT_TRUE(waitForRequests("same.png", 1));
    // The second load waits for the first one's copy instead of writing the same file.
    EXPECT_FALSE(waitForRequests("same.png", 2, 0.3));
    release("same.png");
    // A single release is enough for both loads, because the second goes on from the file that the
    // first one saved.
    ASSERT_TRUE(settle([&] { return loaded(first) && loaded(second); }));
    EXPECT_TRUE(first->hasImage());
    EXPECT_TRUE(second->hasImage());
    EXPECT_EQ(requestsFor("same.png"), 1);
}

TEST_F(ImageShapeTest, AShapeDestroyedDuringALoadLeavesNoTexture)
{
    servePicture("slow.png", 40, 40, 255, 0, 0);
    hold("slow.png");
    ImageShape* shape = addShape(1, 40, 40);
    shape->loadImage("slow.png", url("slow.png"), 40, 40, 0);
    ASSERT_TRUE(waitForRequests("slow.png", 1));
    // The worker outlives the shape here. It still finishes its download, and the texture it may
    // have made has no shape to go to, so it has to be freed without one.
    delete shape;
    release("slow.png");
    ASSERT_TRUE(settle([&] { return std::filesystem::exists(documents.path() + "images/ShowImages/slow.png"); }));
    // The file appears before the load is completely over, so some more time passes before the
    // memory is compared.
    settle([] { return false; }, 0.3);
    EXPECT_EQ(lm::Texture::totalMemory.load(), textureMemoryBefore);
}

TEST_F(ImageShapeTest, UploadsOnOneContextTakeTurns)
{
    OVL::PictureUpload upload;
    upload.prepare();
    const lm::Image image(8, 8, 3, nullptr);
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    // Runs inside each upload and records the highest number of threads found there together. The
    // 50 millisecond pause makes an overlap very likely if uploads did not exclude each other;
    // taking turns gives a peak of 1.
    const auto keep = [&] {
        most = std::max(most.load(), ++inside);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        --inside;
        return true;
    };
    lm::Texture* first = nullptr;
    lm::Texture* second = nullptr;
    std::thread a([&] { first = upload.upload(image, keep); });
    std::thread b([&] { second = upload.upload(image, keep); });
    a.join();
    b.join();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Different ids show that each call made its own texture, so both have to be deleted below.
    EXPECT_NE(first->getUid(), second->getUid());
    EXPECT_EQ(most.load(), 1);
    testGLController();
    delete first;
    delete second;
}

}  // namespace
