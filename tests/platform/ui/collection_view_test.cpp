/*
 * Drives collection views through three layouts: a horizontal flow that snaps, a vertical flow
 * with insets, and one written from scratch. The data source closures supply the counts and cells,
 * the layout supplies attributes, and the tests check that cells, content size and selection agree
 * with both. The fixture puts a 20-item horizontal collection in a window and lays it out, so
 * touch scripts can be played on it at once. Virtual time is set up before any view is made, in
 * the fixture and in the tests without it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/window.h"

namespace {

using ui::IndexPath;

// A horizontal flow layout that ends every drag with the item nearest the
// middle of the view centred.
class SnappingLayout : public ui::FlowLayout {
public:
    SnappingLayout()
    {
        scrollDirection = ui::ScrollDirection::Horizontal;
        itemSize = {200, 300};
        minimumLineSpacing = 20;
    }
    ui::Point targetContentOffsetForProposedContentOffset(ui::Point proposed, ui::Point) const override
    {
        // Counted so that a test can tell how often a drag asks for a target; the counter is
        // mutable because this method is const.
        ++asked;
        const ui::Size b = collectionView()->bounds().size;
        // Worked through for a 320-point view and a proposed x of 240: the middle is 400, item 1
        // has its centre at 320 and item 2 at 540. Item 1 is nearer, so the result is 240 + 320 -
        // 400 = 160, which puts 320 in the middle.
        const double centre = proposed.x + b.width / 2;
        const auto items = layoutAttributesForElementsInRect(ui::Rect::make(proposed.x, 0, b.width, b.height));
        // With no items `min_element` would return the end iterator, which must not be
        // dereferenced below.
        if (items.empty()) return proposed;
        // On a tie the first of the equally near items wins, as `min_element` keeps the earliest.
        const auto nearest = std::min_element(items.begin(), items.end(), [&](const auto& a, const auto& c) {
            return std::abs(a.center().x - centre) < std::abs(c.center().x - centre);
        });
        return {proposed.x + nearest->center().x - centre, proposed.y};
    }
    mutable int asked = 0;
};

struct CollectionFixture : ::testing::Test {
    // Declared first, so it is constructed before the window and collection and destroyed after
    // them.
    foundation::ScopedVirtualTime time;
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::shared_ptr<SnappingLayout> layout = std::make_shared<SnappingLayout>();
    std::shared_ptr<ui::CollectionView> collection = ui::View::make<ui::CollectionView>(window->bounds(), layout);

    CollectionFixture()
    {
        collection->registerCell("card", [] { return std::make_shared<ui::CollectionViewCell>(); });
        collection->dataSource.numberOfItemsInSection = [](ui::CollectionView&, int) { return 20; };
        // The identifier must be the registered one: another gives a null cell.
        collection->dataSource.cellForItemAtIndexPath = [](ui::CollectionView& c, IndexPath p) {
            return c.dequeueReusableCellWithReuseIdentifier("card", p);
        };
        window->addSubview(collection);
        window->layoutIfNeeded();
    }
};

TEST_F(CollectionFixture, AHorizontalFlowLayoutPlacesColumnsAndSnapsADragToAnItem)
{
    // A second 300-point item would not fit below the first in 568 points, so each column holds
    // one item and item 1 starts at 200 + 20.
    EXPECT_EQ(collection->layoutAttributesForItemAtIndexPath({0, 1}).frame, ui::Rect::make(220, 0, 200, 300));
    EXPECT_EQ(collection->contentSize(), (ui::Size{20 * 200 + 19 * 20, 568}));
    // Item 1 spans 220 to 420 and is partly in the 320-point view; item 2 starts at 440, outside
    // it.
    EXPECT_EQ(collection->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 0}, {0, 1}}));

    ui::TouchScript().drag(0, {300, 200}, {60, 200}, 0.25).play(*window, 4);
    EXPECT_EQ(layout->asked, 1);
    EXPECT_FALSE(collection->isDecelerating());
    const double offset = collection->contentOffset().x;
    // The finger travels 300 - 60 = 240 points, so a larger offset means the scroll went on after
    // the finger lifted.
    EXPECT_GT(offset, 240);
    // The scroll came to rest with one item's centre in the middle of the view.
    bool centred = false;
    for (int i = 0; i < 20; ++i) {
        // 160 is half the view's width. Item centres lie at 100 + 220 × i, so item 2, for example,
        // is centred at an offset of 380.
        centred |= collection->layoutAttributesForItemAtIndexPath({0, i}).center().x == offset + 160;
    }
    EXPECT_TRUE(centred) << offset;
    // Cells on show after the scroll must carry the frames of the items they now stand for.
    for (const auto& cell : collection->visibleCells()) {
        const auto p = collection->indexPathForCell(cell.get());
        ASSERT_TRUE(p);
        EXPECT_EQ(cell->frame(), collection->layoutAttributesForItemAtIndexPath(*p).frame);
    }
}

TEST_F(CollectionFixture, ATapSelectsTheItemUnderItAndUnknownIdentifiersGiveNoCell)
{
    std::vector<IndexPath> chosen;
    collection->collectionDelegate.didSelectItemAtIndexPath = [&](ui::CollectionView&, IndexPath p) { chosen.push_back(p); };
    // The content is unscrolled, so x = 300 falls in item 1, which starts at 220.
    ui::TouchScript().tap(0, {300, 100}).play(*window, 0.5);
    EXPECT_EQ(chosen, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_TRUE(collection->cellForItemAtIndexPath({0, 1})->isSelected());
    EXPECT_EQ(collection->dequeueReusableCellWithReuseIdentifier("unknown", {0, 0}), nullptr);
}

TEST(FlowLayoutTest, VerticalRowsWrapAtTheWidthWithSectionInsets)
{
    foundation::ScopedVirtualTime time;
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->itemSize = {100, 50};
    // 5 above and below each section, 10 at its left and right. The gaps of 10 between items and
    // between lines are not set here; they are the layout's defaults.
    layout->sectionInset = {5, 10, 5, 10};
    auto collection = ui::View::make<ui::CollectionView>(ui::Rect::make(0, 0, 320, 400), layout);
    collection->dataSource.numberOfSections = [](ui::CollectionView&) { return 2; };
    collection->dataSource.numberOfItemsInSection = [](ui::CollectionView&, int s) { return s == 0 ? 4 : 1; };
    // Two items fit a 300-point line with 10 between them; a third does not.
    EXPECT_EQ(collection->layoutAttributesForItemAtIndexPath({0, 1}).frame, ui::Rect::make(120, 5, 100, 50));
    EXPECT_EQ(collection->layoutAttributesForItemAtIndexPath({0, 2}).frame, ui::Rect::make(10, 65, 100, 50));
    EXPECT_EQ(collection->layoutAttributesForItemAtIndexPath({0, 3}).frame, ui::Rect::make(120, 65, 100, 50));
    // Section 0 is 5 + 50 + 10 + 50 + 5 = 120 high, so section 1's item starts at 125 and the
    // content ends at 125 + 50 + 5 = 180.
    EXPECT_EQ(collection->layoutAttributesForItemAtIndexPath({1, 0}).frame, ui::Rect::make(10, 125, 100, 50));
    EXPECT_EQ(collection->contentSize().height, 180);
}

// A layout of its own: items in a row, each pushed back by a 3D scale and
// faded by its index, the later ones in front.
class ShrinkingLayout : public ui::CollectionViewLayout {
public:
    ui::Size collectionViewContentSize() const override { return {1000, 100}; }
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const ui::Rect& rect) const override
    {
        std::vector<ui::CollectionViewLayoutAttributes> all;
        for (int i = 0; i < 10; ++i) {
            auto a = layoutAttributesForItemAtIndexPath({0, i});
            // Items that merely touch the rectangle are left out: for x from 0 to 320, items 0 to
            // 3 remain, the last one reaching from 300 to 400.
            if (!a.frame.intersection(rect).isEmpty()) all.push_back(a);
        }
        return all;
    }
    ui::CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(IndexPath p) const override
    {
        ui::CollectionViewLayoutAttributes a;
        a.indexPath = p;
        a.frame = ui::Rect::make(100 * p.row, 0, 100, 100);
        // The frame above is the untransformed one; the scale travels separately and leaves the
        // cell's bounds at 100 × 100.
        a.transform3D = ui::Transform3D::scale(0.5, 0.5, 1);
        a.alpha = 1 - 0.1 * p.row;
        a.zIndex = p.row;
        return a;
    }
};

TEST(CustomLayoutTest, CellsTakeTheirAttributesIncludingTheTransform)
{
    foundation::ScopedVirtualTime time;
    auto collection = ui::View::make<ui::CollectionView>(ui::Rect::make(0, 0, 320, 100), std::make_shared<ShrinkingLayout>());
    collection->dataSource.numberOfItemsInSection = [](ui::CollectionView&, int) { return 10; };
    const auto cells = collection->visibleCells();
    ASSERT_EQ(cells.size(), 4U);
    // Item 2 spans 200 to 300, hence the centre at 250; its alpha is 1 - 0.1 × 2 = 0.8.
    EXPECT_EQ(cells[2]->center(), (ui::Point{250, 50}));
    EXPECT_EQ(cells[2]->bounds().size, (ui::Size{100, 100}));
    EXPECT_EQ(cells[2]->layer()->transform(), ui::Transform3D::scale(0.5, 0.5, 1));
    EXPECT_DOUBLE_EQ(cells[2]->alpha(), 0.8);
    // The higher z-index stands in front.
    const auto& subs = collection->subviews();
    // Subviews are ordered back to front, so item 1 must come before item 3.
    EXPECT_LT(std::find(subs.begin(), subs.end(), cells[1]), std::find(subs.begin(), subs.end(), cells[3]));
}

}  // namespace
