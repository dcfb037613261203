/*
 * Builds small view trees and checks where points land in them, which view a touch reaches, and
 * how subviews are ordered and resized. Hit tests start at the window with a point in its
 * coordinates and yield the deepest view that accepts it, so each case compares the returned
 * pointer with the view expected there. The turned scene and the perspective test run conversion
 * and hit testing over the same geometry, so the two must agree on where a view appears. Frames
 * are plain numbers chosen so that expected results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace {

using ui::Point;
using ui::Rect;
using ui::View;

// A view that takes touches up to 20 points outside its bounds, as small
// buttons do.
class GenerousView : public View {
public:
    // Negative insets grow the rectangle. The point is in this view's own coordinates, so a 20 by
    // 20 view accepts -20 to 40 on both axes.
    bool pointInside(Point p, const ui::TouchEvent*) const override { return bounds().insetBy(-20, -20).contains(p); }
};

// A container that hands every touch inside it to one chosen subview.
class ForwardingView : public View {
public:
    // Set after construction. While it is null, a touch inside the container counts as no hit at
    // all.
    std::shared_ptr<View> target;
    std::shared_ptr<View> hitTest(Point p, const ui::TouchEvent* event) override
    {
        // The base class still decides whether the touch lands in here; only a successful result
        // is swapped for the target, so touches outside stay free for other views.
        auto hit = View::hitTest(p, event);
        return hit ? target : nullptr;
    }
};

// The child is placed in the rotated view's coordinates, where it fills x 0..50 of 100. Turning
// the parent therefore carries the child along without touching its frame.
struct Scene {
    std::shared_ptr<ui::Window> window = View::make<ui::Window>(Rect::make(0, 0, 320, 568));
    std::shared_ptr<View> rotated = View::make(Rect::make(100, 100, 100, 40));
    std::shared_ptr<View> child = View::make(Rect::make(0, 0, 50, 40));

    Scene()
    {
        window->addSubview(rotated);
        rotated->addSubview(child);
        // A quarter turn about the centre (150, 120): the view now covers
        // x 130..170, y 70..170 on screen.
        rotated->setTransform(ui::AffineTransform::rotation(M_PI / 2));
    }
};

TEST(ViewGeometryTest, HitTestingFollowsTheTransform)
{
    Scene s;
    const struct {
        Point point;
        const char* expected;
    } cases[] = {
        {{150, 80}, "child"},     // the child is the left half, turned to the top
        {{150, 160}, "rotated"},  // inside after the turn, outside before
        {{110, 120}, "window"},   // inside before the turn, outside after
        {{190, 110}, "window"},
    };
    for (const auto& c : cases) {
        // The window point is taken back through the turn before bounds are checked. (150, 80)
        // lies 40 above the centre, which becomes 40 left of it: local (10, 20), inside the child.
        // (110, 120) becomes local (50, 60), below the view's height of 40.
        auto hit = s.window->hitTest(c.point, nullptr);
        const char* name = hit == s.child ? "child" : hit == s.rotated ? "rotated" : hit == s.window ? "window" : "none";
        EXPECT_STREQ(name, c.expected) << c.point.x << "," << c.point.y;
    }
}

TEST(ViewGeometryTest, ConvertsPointsThroughTransforms)
{
    Scene s;
    // A null destination gives window coordinates. The corner is (-50, -20) from the centre; the
    // quarter turn makes that (20, -50), hence (170, 70).
    const Point inWindow = s.child->convertPointTo({0, 0}, nullptr);
    // The child's top-left corner is the rotated view's, turned to the top right.
    EXPECT_NEAR(inWindow.x, 170, 1e-9);
    EXPECT_NEAR(inWindow.y, 70, 1e-9);
    // Going back must undo the turn exactly, up to rounding in the sine and cosine.
    const Point back = s.child->convertPointFrom(inWindow, nullptr);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // A converted rectangle is the upright box around the turned one, so 100 by 40 comes back as
    // 40 by 100.
    const Rect r = s.rotated->convertRectTo(s.rotated->bounds(), s.window.get());
    EXPECT_NEAR(r.width(), 40, 1e-9);
    EXPECT_NEAR(r.height(), 100, 1e-9);
}

TEST(ViewGeometryTest, OverridesWidenAndRedirectHits)
{
    auto window = View::make<ui::Window>(Rect::make(0, 0, 320, 568));
    auto small = View::make<GenerousView>(Rect::make(10, 10, 20, 20));
    auto forwarding = View::make<ForwardingView>(Rect::make(100, 100, 100, 100));
    auto inner = View::make(Rect::make(0, 0, 10, 10));
    auto target = View::make(Rect::make(50, 50, 10, 10));
    window->addSubview(small);
    window->addSubview(forwarding);
    forwarding->addSubview(inner);
    forwarding->addSubview(target);
    forwarding->target = target;

    // The button's frame is 10..30, widened to -10..50: 45 is inside and 55 falls through to the
    // window.
    EXPECT_EQ(window->hitTest({45, 45}, nullptr), small);
    EXPECT_EQ(window->hitTest({55, 55}, nullptr), window);
    // Local (2, 2) lies in the inner view, far from the target at 50..60, yet the target is
    // returned.
    EXPECT_EQ(window->hitTest({102, 102}, nullptr), target);
}

TEST(ViewGeometryTest, HiddenTransparentAndNonInteractiveViewsAreSkipped)
{
    auto window = View::make<ui::Window>(Rect::make(0, 0, 320, 568));
    auto below = View::make(Rect::make(0, 0, 100, 100));
    auto above = View::make(Rect::make(0, 0, 100, 100));
    // Both views share one frame; the one added later is in front and wins while it can take
    // touches.
    window->addSubview(below);
    window->addSubview(above);
    EXPECT_EQ(window->hitTest({50, 50}, nullptr), above);
    // Each round sets all three properties again, so exactly one of them disables the front view:
    // hidden, then fully transparent, then not interactive.
    for (int variant = 0; variant < 3; ++variant) {
        above->setHidden(variant == 0);
        above->setAlpha(variant == 1 ? 0.0 : 1.0);
        above->setUserInteractionEnabled(variant != 2);
        EXPECT_EQ(window->hitTest({50, 50}, nullptr), below) << variant;
    }
}

TEST(ViewGeometryTest, SubviewOrderOperationsKeepLayersInStep)
{
    auto parent = View::make(Rect::make(0, 0, 100, 100));
    auto a = View::make(Rect{});
    auto b = View::make(Rect{});
    auto c = View::make(Rect{});
    // The order goes a; a b; c a b after the insert at 0; a b c after bringing c forward; b a c
    // after sending b back.
    parent->addSubview(a);
    parent->addSubview(b);
    parent->insertSubview(c, 0);
    parent->bringSubviewToFront(c.get());
    parent->sendSubviewToBack(b.get());
    const std::vector<std::shared_ptr<View>> expected{b, a, c};
    EXPECT_EQ(parent->subviews(), expected);
    // Fatal on a mismatch, because the loop below indexes three sublayers.
    ASSERT_EQ(parent->layer()->sublayers().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(parent->layer()->sublayers()[i], expected[i]->layer());
    b->removeFromSuperview();
    EXPECT_EQ(parent->subviews().size(), 2u);
    EXPECT_FALSE(b->superview());
}

TEST(ViewGeometryTest, AutoresizingSharesTheSizeChange)
{
    auto parent = View::make(Rect::make(0, 0, 100, 100));
    auto fill = View::make(Rect::make(10, 10, 80, 80));
    fill->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    auto pinnedRight = View::make(Rect::make(70, 0, 20, 20));
    pinnedRight->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    parent->addSubview(fill);
    parent->addSubview(pinnedRight);
    // The subviews must be attached before this, since the change of size is what moves them. The
    // parent grows by 100 by 50. The filling view takes all of it, 80 + 100 and 80 + 50; the other
    // puts the 100 into its left margin, 70 + 100, and keeps its 10 points on the right.
    parent->setFrame(Rect::make(0, 0, 200, 150));
    EXPECT_EQ(fill->frame(), Rect::make(10, 10, 180, 130));
    EXPECT_EQ(pinnedRight->frame(), Rect::make(170, 0, 20, 20));
}

}  // namespace

namespace {

TEST(PerspectiveTest, ALayerPushedBackUnderAPerspectiveLooksSmallerAndIsHitThere)
{
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 400, 400));
    auto stage = ui::View::make(ui::Rect::make(0, 0, 400, 400));
    window->addSubview(stage);
    ui::Transform3D perspective;
    // This entry feeds depth into w: a layer at z gets w = 1 - 0.003 z, so negative z makes w
    // larger and the layer smaller.
    perspective.m[11] = -0.003;
    stage->layer()->setSublayerTransform(perspective);
    auto card = ui::View::make(ui::Rect::make(150, 150, 100, 100));
    stage->addSubview(card);
    card->setTransform3D(ui::Transform3D::translation(0, 0, -194.3662));
    // w = 1 + 194.3662 × 0.003: the card shows at 1 / w of its size about the centre.
    const double shown = 100 / (1 + 194.3662 * 0.003);
    const ui::Rect onScreen = card->convertRectTo(card->bounds(), nullptr);
    EXPECT_NEAR(onScreen.width(), shown, 1e-6);
    EXPECT_NEAR(onScreen.midX(), 200, 1e-6);
    // The card shows about 63.17 points wide, so its right edge is near 231.58. One point inside
    // hits the card; one point outside hits the stage, though the unprojected card would reach to
    // 250.
    EXPECT_EQ(window->hitTest({200 + shown / 2 - 1, 200}, nullptr), card);
    EXPECT_EQ(window->hitTest({200 + shown / 2 + 1, 200}, nullptr), stage);
}

}  // namespace
