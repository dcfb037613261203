/*
 * Drives the sprite scene on virtual time without a window and checks where its nodes stand and
 * when completions run, then checks the circle-cropped picture pixel by pixel. Frame counts are
 * chosen just before and just after an expected moment, which pins the timing to a frame or two.
 * Completions are counted, because the intro reports once for the whole group while the card
 * flight reports for each of its five nodes.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include "phone/features/quick_picks_scene.h"
#include "phone/features/stroked_circle_cropped_image_drawing.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/sprite/emitter.h"

namespace ovl::test {
namespace {

ui::ImageRef solid(double r, double g, double b, ui::Size size)
{
    return ui::Image::draw(size, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
    });
}

// The scene on virtual time, moved in frames of 1/60 s.
class QuickPicksSceneTest : public ::testing::Test {
protected:
    // Index by index the datasource hands out the same 316-point square, which is why later checks
    // multiply a node's scale by 316 to get its shown width.
    std::shared_ptr<OVLMyScene> makeScene(double height)
    {
        auto made = OVLMyScene::make({320, height});
        made->update();
        made->animator().datasource().imageForItemAtIndex = [](std::size_t) { return solid(1, 0, 0, {316, 316}); };
        return made;
    }
    // The clock moves before the update, so the scene sees time pass in steps of 1/60 s instead of
    // one long jump.
    void frames(OVLMyScene& scene, int count)
    {
        for (int i = 0; i < count; ++i) {
            time.advance(1.0 / 60);
            scene.update();
        }
    }
    foundation::ScopedVirtualTime time;
};

TEST_F(QuickPicksSceneTest, TheIntroStandsThenFliesOutAndReportsOnceAfterTwoSeconds)
{
    // On the taller screen both y values are 15 points greater, while x stays the same.
    struct Case {
        double height;
        ui::Point start, end;
    } cases[] = {{480, {-25, -1}, {-101, -32}}, {568, {-25, 14}, {-101, -17}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        auto scene = makeScene(c.height);
        scene->displayInitialSquadron();
        ASSERT_EQ(scene->squadronNodes().size(), 5u);
        auto lead = scene->childNodeWithName("SquadronNode0");
        EXPECT_EQ(lead->position(), c.start);
        EXPECT_NEAR(lead->xScale() * lead->size().width, 115.5, 0.05);
        EXPECT_EQ(lead->zPosition(), 3);
        int reports = 0;
        double reportedAt = 0;
        const double start = time.now();
        scene->dismissInitialSquadronWithCompletion([&](const sprite::NodeRef&) {
            ++reports;
            reportedAt = time.now() - start;
        });
        // 119 frames are 1.983 s, just short of the 2 s; two more pass it. The report can come
        // only in an update, hence the tolerance of one frame below.
        frames(*scene, 119);
        EXPECT_EQ(reports, 0);
        frames(*scene, 2);
        EXPECT_EQ(reports, 1);
        EXPECT_NEAR(reportedAt, 2.0, 1.0 / 60 + 1e-9);
        EXPECT_NEAR(lead->position().x, c.end.x, 1e-6);
        EXPECT_NEAR(lead->position().y, c.end.y, 1e-6);
        EXPECT_DOUBLE_EQ(lead->alpha(), 0);
        EXPECT_TRUE(scene->animator().initialSquadronNodes().empty());
        frames(*scene, 60);
        EXPECT_EQ(reports, 1);
    }
}

TEST_F(QuickPicksSceneTest, TheCardPicturesLandInARowAfterOnePointThreeSeconds)
{
    auto scene = makeScene(480);
    int landed = 0;
    scene->flySquadronWithCompletion([&](const sprite::NodeRef&) { ++landed; });
    auto nodes = scene->squadronNodes();
    ASSERT_EQ(nodes.size(), 5u);
    for (const auto& node : nodes) {
        EXPECT_EQ(node->alpha(), 0);
        EXPECT_EQ(node->xScale(), 0);
    }
    auto lead = scene->childNodeWithName("SquadronNode0");
    // 29 frames are 0.483 s and 32 are 0.533 s, on either side of the half second at which the
    // lead appears. The next 45 bring the total to 77 frames or 1.283 s, and two more to 1.317 s,
    // so the landing at 1.3 s falls between.
    frames(*scene, 29);
    EXPECT_EQ(lead->alpha(), 0) << "the lead shows only after 15/30 s";
    frames(*scene, 3);
    EXPECT_GT(lead->alpha(), 0);
    frames(*scene, 45);
    EXPECT_EQ(landed, 0);
    frames(*scene, 2);
    EXPECT_EQ(landed, 5);
    EXPECT_NEAR(lead->position().x, 0, 1e-6);
    EXPECT_NEAR(lead->position().y, 72, 1e-6);
    EXPECT_NEAR(lead->xScale() * 316, 151.5, 0.01);
    // The neighbour is 0.85 times as wide as the lead: 151.5 × 0.85 = 128.775.
    EXPECT_NEAR(scene->childNodeWithName("SquadronNode1")->xScale() * 316, 128.775, 0.01);
    EXPECT_NEAR(scene->childNodeWithName("SquadronNode4")->alpha(), 0.7, 1e-6);

    int removed = 0;
    scene->dismissSquadronWithCompletion([&](const sprite::NodeRef&) { ++removed; });
    frames(*scene, 31);
    EXPECT_EQ(removed, 5);
    EXPECT_TRUE(scene->squadronNodes().empty());
    // No nodes are left to fade, so the completion is not called and the count stays at 5.
    scene->removeAllSquadronNodesWithFadeOutDuration(0.25, [&](const sprite::NodeRef&) { ++removed; });
    frames(*scene, 30);
    EXPECT_EQ(removed, 5);
}

TEST_F(QuickPicksSceneTest, ANewFlightFadesOutWhatStoodAndAMissingPictureStillFlies)
{
    auto scene = makeScene(568);
    scene->displayInitialSquadron();
    // An empty datasource has no picture function, so the nodes of the next flight have no texture
    // but must still land.
    scene->animator().datasource() = {};
    int landed = 0;
    scene->flySquadronWithCompletion([&](const sprite::NodeRef&) { ++landed; });
    // The five intro nodes are still fading while five new ones start, which makes ten for a
    // moment; a third of a second later the old ones are gone.
    EXPECT_EQ(scene->squadronNodes().size(), 10u);
    frames(*scene, 20);
    EXPECT_EQ(scene->squadronNodes().size(), 5u);
    frames(*scene, 60);
    EXPECT_EQ(landed, 5);
    EXPECT_FALSE(scene->childNodeWithName("SquadronNode2")->texture());
}

TEST_F(QuickPicksSceneTest, TwoTurningFirefliesFieldsStartFull)
{
    auto scene = makeScene(568);
    scene->addBackParticleSystem();
    scene->addFrontParticleSystem();
    auto back = scene->backParticleSystemHost();
    auto front = scene->frontParticleSystemHost();
    ASSERT_TRUE(back && front);
    EXPECT_TRUE(back->hasActionForKey("rotation"));
    EXPECT_EQ(back->zPosition(), 1);
    auto emitter = std::dynamic_pointer_cast<sprite::Emitter>(front->children().at(0));
    ASSERT_TRUE(emitter);
    // More than 50 particles exist before any frame has been run by this test, so the field does
    // not have to fill up in view.
    EXPECT_GT(emitter->particles().size(), 50u);
    EXPECT_NEAR(emitter->description().scale, 0.35, 1e-6);
    EXPECT_TRUE(std::dynamic_pointer_cast<sprite::Emitter>(back->children().at(0))->particleTexture());
    frames(*scene, 60 * 15);
    // 15 s bring a quarter turn, which at an even speed means one turn a minute.
    EXPECT_NEAR(back->zRotation(), 6.2831855 / 4, 1e-4);
}

TEST(StrokedCircleCroppedImageDrawing, CropsToACircleWithARingAndDrawsOnce)
{
    OVLStrokedCircleCroppedImageDrawing drawing(solid(0, 1, 0, {50, 20}), ui::Color::rgba(0, 0, 1, 1));
    auto image = drawing.drawnAsImage();
    // Asking again must give the same image object, not an equal copy drawn anew.
    EXPECT_EQ(image, drawing.drawnAsImage());
    ASSERT_EQ(image->size(), (ui::Size{316, 316}));
    auto* surface = image->surface();
    // Cairo requires a flush before the pixels are read directly. The stride is in bytes, so the
    // row offset is added before the cast to 32-bit pixels, whose value reads as alpha, red,
    // green, blue.
    cairo_surface_flush(surface);
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                       y * cairo_image_surface_get_stride(surface))[x];
    };
    EXPECT_EQ(pixel(158, 158), 0xFF00FF00u) << "the picture, stretched to the square";
    EXPECT_EQ(pixel(30, 158), 0xFF00FF00u);
    EXPECT_EQ(pixel(2, 2), 0u) << "outside the circle";
    EXPECT_EQ(pixel(158, 6), 0xFF0000FFu) << "the ring, one point above the clip circle's centre";
    EXPECT_EQ(pixel(158, 308), 0xFF0000FFu);
}

}  // namespace
}  // namespace ovl::test
