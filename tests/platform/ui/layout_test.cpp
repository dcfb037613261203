/*
 * Checks constraint layout from several sides: placing and animating subviews, bounding intrinsic
 * heights, scheduling passes, parsing the visual format language and computing a fitting size.
 * Most tests follow one pattern: create views with empty frames, add constraints to their
 * container, force layoutIfNeeded, and compare the frames with hand-computed numbers. Changing a
 * constant takes effect on the frames at the next layout pass, so the tests lay out again after
 * each change. Where timing matters, a virtual clock replaces real waiting.
 */
#include <gtest/gtest.h>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/visual_format.h"

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraint;
using ui::LayoutRelation;
using ui::Rect;
using ui::View;

TEST(LayoutTest, ConstraintsPlaceSubviewsAndAConstantChangeAnimates)
{
    foundation::ScopedVirtualTime time;
    auto container = View::make(Rect::make(0, 0, 300, 400));
    // An empty starting frame ensures that the position and size found later come from the
    // constraints alone.
    auto bar = View::make(Rect{});
    container->addSubview(bar);
    auto eq = LayoutRelation::Equal;
    container->addConstraint(LayoutConstraint::make(bar, LayoutAttribute::Left, eq, container, LayoutAttribute::Left, 1, 0));
    container->addConstraint(LayoutConstraint::make(bar, LayoutAttribute::Right, eq, container, LayoutAttribute::Right, 1, 0));
    // With the bottom pinned at 400 and a height of 50, the top follows as 350; no top constraint
    // is needed.
    auto height = LayoutConstraint::make(bar, LayoutAttribute::Height, 50);
    container->addConstraint(height);
    auto bottom = LayoutConstraint::make(bar, LayoutAttribute::Bottom, eq, container, LayoutAttribute::Bottom, 1, 0);
    container->addConstraint(bottom);
    container->layoutIfNeeded();
    EXPECT_EQ(bar->frame(), Rect::make(0, 350, 300, 50));

    bottom->setConstant(50);
    // The new constant moves the bottom to 450 and so the top to 400. Laying out inside the
    // animation block is what makes the frame change animate: the view's frame jumps at once,
    // while the presentation layer travels there over one second.
    ui::ViewAnimation::animate(1.0, [&] { container->layoutIfNeeded(); });
    EXPECT_EQ(bar->frame(), Rect::make(0, 400, 300, 50));
    time.advance(0.5);
    const double shownY = bar->layer()->presentation().frame().minY();
    // Halfway through, only a value strictly between start and end is required, so the test does
    // not depend on the timing curve.
    EXPECT_GT(shownY, 350);
    EXPECT_LT(shownY, 400);
}

TEST(LayoutTest, MaximumHeightBoundsTheIntrinsicHeight)
{
    auto container = View::make(Rect::make(0, 0, 200, 1000));
    auto label = View::make<ui::Label>(Rect{});
    label->setNumberOfLines(0);
    // Equal to the width constraint below, so the intrinsic height is measured for the same line
    // breaks that the layout uses.
    label->setPreferredMaxLayoutWidth(200);
    label->setText("A description long enough to need several lines at this width, so that the maximum height "
                   "constraint has something to cut when the header is collapsed.");
    container->addSubview(label);
    container->addConstraint(LayoutConstraint::make(label, LayoutAttribute::Width, 200));
    // With no second item the constant itself is the limit: height at most 30.
    auto maximum = LayoutConstraint::make(label, LayoutAttribute::Height, LayoutRelation::LessThanOrEqual, nullptr,
                                          LayoutAttribute::None, 1, 30);
    container->addConstraint(maximum);
    container->layoutIfNeeded();
    EXPECT_EQ(label->frame().height(), 30);
    // 4000 is far above the text's height, so the limit no longer binds and the intrinsic height
    // decides.
    maximum->setConstant(4000);
    container->layoutIfNeeded();
    EXPECT_EQ(label->frame().height(), label->intrinsicContentSize().height);
    EXPECT_GT(label->frame().height(), 30);
}

TEST(LayoutTest, SetNeedsLayoutRunsLayoutOnTheNextPass)
{
    foundation::ScopedVirtualTime time;
    auto view = View::make(Rect::make(0, 0, 10, 10));
    // Uses up the initial layout, so the handler counts only passes requested afterwards.
    view->layoutIfNeeded();
    int passes = 0;
    view->setLayoutHandler([&](View&) { ++passes; });
    // Two requests before the next pass must merge into one, and neither may lay out
    // synchronously.
    view->setNeedsLayout();
    view->setNeedsLayout();
    EXPECT_EQ(passes, 0);
    time.advance(0);
    EXPECT_EQ(passes, 1);
}

}  // namespace

namespace {

TEST(VisualFormatTest, FormatsPinSizeAndSpaceViews)
{
    auto container = View::make(Rect::make(0, 0, 320, 568));
    auto menu = View::make(Rect{});
    auto fill = View::make(Rect{});
    auto a = View::make(Rect{});
    auto b = View::make(Rect{});
    for (auto v : {menu, fill, a, b}) container->addSubview(v);
    // Installs the constraints and also returns them, so that a test can pick one out and change
    // it later. The metric "height" stands for 278 in any format.
    auto install = [&](std::string_view format, const std::map<std::string, std::shared_ptr<View>>& views) {
        auto built = ui::constraintsWithVisualFormat(format, views, {{"height", 278.0}});
        for (auto& c : built) container->addConstraint(c);
        return built;
    };
    install("H:|[fill]|", {{"fill", fill}});
    install("V:|[fill]|", {{"fill", fill}});
    install("H:|[menu]|", {{"menu", menu}});
    // The menu has a fixed height and a bottom edge but no top: 568 - 278 puts it at 290.
    auto vertical = install("V:[menu(height)]-(0)-|", {{"menu", menu}});
    // A bare dash is the standard spacing: 20 from the container's edge and 8 between siblings. So
    // a spans 20 to 60 and b starts at 68; with no closing bar, b's right edge comes from its
    // width.
    install("H:|-[a(40)]-[b(==60)]", {{"a", a}, {"b", b}});
    install("V:|-10-[a(20)]", {{"a", a}});
    container->layoutIfNeeded();
    EXPECT_EQ(fill->frame(), container->bounds());
    EXPECT_EQ(menu->frame(), Rect::make(0, 290, 320, 278));
    EXPECT_EQ(a->frame(), Rect::make(20, 10, 40, 20));
    EXPECT_EQ(b->frame().minX(), 68);
    EXPECT_EQ(b->frame().width(), 60);

    // The bottom constraint ties both bottoms; its constant slides the menu up.
    std::shared_ptr<LayoutConstraint> bottom;
    // Found by its attributes rather than by index, so the test does not rely on the order in
    // which the parser returns constraints.
    for (auto& c : vertical) {
        if (c->firstAttribute() == LayoutAttribute::Bottom && c->secondAttribute() == LayoutAttribute::Bottom) bottom = c;
    }
    ASSERT_TRUE(bottom);
    // The item order fixes the sign of the constant. With the container first, its bottom equals
    // the menu's bottom plus the constant, so 100 lifts the menu to 568 - 100 = 468.
    EXPECT_EQ(bottom->firstItem(), container);
    bottom->setConstant(100);
    container->layoutIfNeeded();
    EXPECT_EQ(menu->frame().maxY(), 468);
}

TEST(VisualFormatTest, MalformedFormatsAreRejected)
{
    auto container = View::make(Rect::make(0, 0, 100, 100));
    auto v = View::make(Rect{});
    container->addSubview(v);
    // In order: an unclosed bracket, an unknown view, an unknown metric, a spacing that leads to
    // nothing, and an empty format.
    for (const char* format : {"H:|[v", "H:|[w]|", "H:|-(x)-[v]", "H:[v]-8", ""}) {
        EXPECT_THROW(ui::constraintsWithVisualFormat(format, {{"v", v}}), ui::VisualFormatError) << format;
    }
}

}  // namespace

namespace {

TEST(FittingSizeTest, AContainerFitsAWrappedLabelAndItsMargins)
{
    auto cell = View::make(Rect::make(0, 0, 320, 44));
    auto label = View::make<ui::Label>(Rect{});
    label->setNumberOfLines(0);
    label->setFont(*ui::Font::named("Gotham-Book", 16));
    label->setText("An episode description that runs over more than one line in a narrow cell");
    cell->addSubview(label);
    auto eq = LayoutRelation::Equal;
    cell->addConstraint(LayoutConstraint::make(label, LayoutAttribute::Left, eq, cell, LayoutAttribute::Left, 1, 10));
    cell->addConstraint(LayoutConstraint::make(label, LayoutAttribute::Right, eq, cell, LayoutAttribute::Right, 1, -10));
    cell->addConstraint(LayoutConstraint::make(label, LayoutAttribute::Top, eq, cell, LayoutAttribute::Top, 1, 8));
    // The cell comes first here, so the bottom margin is a positive 12, whereas the right margin
    // above is -10 with the label first.
    cell->addConstraint(LayoutConstraint::make(cell, LayoutAttribute::Bottom, eq, label, LayoutAttribute::Bottom, 1, 12));
    // 180 is the cell width of 200 less the two side margins of 10. The check after it makes sure
    // the text really wraps, as otherwise a fit that ignored wrapping could pass.
    const double textHeight = label->sizeThatFits({180, 0}).height;
    ASSERT_GT(textHeight, 2 * label->font().lineHeight());
    // The width is given and the height is left to the constraints: top margin, wrapped text,
    // bottom margin.
    const ui::Size fitting = cell->fittingSize({200, 0});
    EXPECT_EQ(fitting.width, 200);
    EXPECT_NEAR(fitting.height, 8 + textHeight + 12, 1e-9);

    // Laid out normally, the bottom constraint holds the label to the cell's height.
    cell->setFrame(Rect::make(0, 0, 200, 300));
    cell->layoutIfNeeded();
    EXPECT_EQ(label->frame(), Rect::make(10, 8, 180, 280));
}

}  // namespace
