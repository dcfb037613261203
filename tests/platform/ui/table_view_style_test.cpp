/*
 * Checks how a table looks and what it reports about its section views, in grouped and in plain
 * style. The grouped fixture fills a table from a constant list and lays it out in a window; its
 * test compares header, footer and separator geometry, then renders the window and samples pixels.
 * The display test keeps a running balance of will-display and did-end calls and compares it with
 * the views the table holds after layout, scrolling and reloading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/renderer.h"
#include "platform/ui/table_view.h"
#include "platform/ui/window.h"

namespace {

// The settings-like table of a grouped screen: three sections of titled rows.
const std::vector<std::pair<std::string, std::vector<std::string>>> kSettings = {
    {"Playback", {"Auto-play next episode", "Stream in HD on Wi-Fi", "Subtitles"}},
    {"Notifications", {"New episodes of my shows", "Live airings"}},
    {"About", {"Version", "Privacy", "Terms of use", "Acknowledgements"}},
};

struct GroupedFixture : ::testing::Test {
    foundation::ScopedVirtualTime time;
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::shared_ptr<ui::TableView> table = ui::View::make<ui::TableView>(window->bounds(), ui::TableViewStyle::Grouped);

    GroupedFixture()
    {
        table->registerCell("row", [] { return std::make_shared<ui::TableViewCell>(); });
        table->dataSource.numberOfSections = [](ui::TableView&) { return static_cast<int>(kSettings.size()); };
        table->dataSource.numberOfRowsInSection = [](ui::TableView&, int s) {
            return static_cast<int>(kSettings[static_cast<std::size_t>(s)].second.size());
        };
        // Dequeued cells may have shown another row before, so the text and background are set on
        // each call rather than once in the factory.
        table->dataSource.cellForRowAtIndexPath = [](ui::TableView& t, ui::IndexPath p) {
            auto cell = t.dequeueReusableCellWithIdentifier("row");
            cell->textLabel()->setText(kSettings[static_cast<std::size_t>(p.section)].second[static_cast<std::size_t>(p.row)]);
            // The pixel check in the test depends on this white standing out from the grouped
            // background.
            cell->setBackgroundColor(ui::Color::whiteColor());
            return cell;
        };
        table->dataSource.titleForHeaderInSection = [](ui::TableView&, int s) {
            // Section 2 has no title although the data names it "About", so the test also covers
            // the header gap of an untitled section.
            return s == 2 ? std::nullopt : std::optional<std::string>(kSettings[static_cast<std::size_t>(s)].first);
        };
        window->addSubview(table);
        // The layout creates the visible cells, which the test reads straight away.
        window->layoutIfNeeded();
    }
};

TEST_F(GroupedFixture, GroupedSectionsScrollTheirHeadersAndSeparateRowsWithHairlines)
{
    EXPECT_EQ(table->backgroundColor(), ui::TableView::groupedBackgroundColor());
    // Every section, titled or not, starts after a header gap and ends with a footer gap.
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(table->rectForHeaderInSection(s).height(), ui::TableView::kDefaultGroupedHeaderHeight) << s;
        EXPECT_EQ(table->rectForFooterInSection(s).height(), ui::TableView::kDefaultGroupedFooterHeight) << s;
    }
    // Scrolled into the middle of the first section, its header scrolled away instead of floating.
    table->setContentOffset({0, 60}, false);
    window->layoutIfNeeded();
    ASSERT_TRUE(table->headerViewForSection(0));
    // Header frames are in content coordinates. A floating header would sit at the offset, 60;
    // staying at 0 shows that it moves with its rows.
    EXPECT_EQ(table->headerViewForSection(0)->frame().minY(), 0);
    // Back at offset 0, content coordinates equal window coordinates, because the table fills the
    // window. The pixel samples further down rely on that.
    table->setContentOffset({0, 0}, false);

    for (const auto& cell : table->visibleCells()) {
        const auto p = *table->indexPathForCell(cell.get());
        // "Playback" has three rows, so row 2 is its last: 2 + 1 == 3. The last separator runs
        // from the left edge, while the others are inset by 15 points.
        const bool last = p.row + 1 == table->numberOfRowsInSection(p.section);
        const auto& separator = cell->separatorView();
        ASSERT_TRUE(separator && !separator->isHidden()) << p.section << "," << p.row;
        // The separator is positioned by the cell's own layout, so that has to run before its
        // frame is read.
        cell->layoutIfNeeded();
        EXPECT_EQ(separator->frame().minX(), last ? 0 : 15) << p.section << "," << p.row;
        EXPECT_EQ(separator->frame().maxY(), cell->bounds().height());
        // Half a point is exactly one pixel in the image rendered at scale 2 below.
        EXPECT_EQ(separator->frame().height(), 0.5);
    }

    auto shot = ui::Renderer::renderImage(*window->layer(), 2);
    const auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(shot->writePng(folder / "grouped-table.png"));
    // Between the sections the grey background shows; a row is white.
    const ui::Rect gap = table->rectForFooterInSection(0);
    // Points are doubled to get pixels at scale 2, so column 40 lies 20 points from the left edge.
    const ui::Color between = shot->pixel(40, static_cast<int>(gap.midY() * 2));
    // The background is slightly blue: the difference must lie between 0.005 and 0.035. Pure white
    // or a neutral grey would give 0 and fail.
    EXPECT_NEAR(between.blue - between.red, 0.02, 0.015);
    const ui::Rect row = table->rectForRowAtIndexPath({0, 0});
    // Column 600 is 300 points across, near the right edge and well away from where the row's
    // title starts.
    EXPECT_NEAR(shot->pixel(600, static_cast<int>(row.midY() * 2)).red, 1.0, 0.01);

    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    table->reloadData();
    // The new separator style is checked only after a reload and a layout, so the cells inspected
    // were prepared under it.
    window->layoutIfNeeded();
    // A cell may either have no separator at all or keep a hidden one; both count as none.
    for (const auto& cell : table->visibleCells()) EXPECT_TRUE(!cell->separatorView() || cell->separatorView()->isHidden());
}

// Every header and footer view shown gets one will-display and, once it is
// off screen or reloaded, one did-end-displaying call.
TEST(TableViewDisplayTest, HeadersAndFootersEndDisplayingWhenTheyLeaveOrReload)
{
    foundation::ScopedVirtualTime time;
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    auto table = ui::View::make<ui::TableView>(window->bounds());
    table->dataSource.numberOfSections = [](ui::TableView&) { return 12; };
    table->dataSource.numberOfRowsInSection = [](ui::TableView&, int) { return 5; };
    table->registerCell("row", [] { return std::make_shared<ui::TableViewCell>(); });
    table->dataSource.cellForRowAtIndexPath = [](ui::TableView& t, ui::IndexPath) { return t.dequeueReusableCellWithIdentifier("row"); };
    table->tableDelegate.heightForFooterInSection = [](ui::TableView&, int) { return 20.0; };
    table->tableDelegate.viewForHeaderInSection = [](ui::TableView&, int) { return std::make_shared<ui::View>(); };
    table->tableDelegate.viewForFooterInSection = [](ui::TableView&, int) { return std::make_shared<ui::View>(); };
    std::map<std::string, int> shown;  // "h3" / "f3": will-display minus did-end calls
    std::vector<std::string> ended;
    table->tableDelegate.willDisplayHeaderView = [&](ui::TableView&, ui::View&, int s) { ++shown["h" + std::to_string(s)]; };
    table->tableDelegate.willDisplayFooterView = [&](ui::TableView&, ui::View&, int s) { ++shown["f" + std::to_string(s)]; };
    table->tableDelegate.didEndDisplayingHeaderView = [&](ui::TableView&, ui::View&, int s) {
        --shown["h" + std::to_string(s)];
        ended.push_back("h" + std::to_string(s));
    };
    table->tableDelegate.didEndDisplayingFooterView = [&](ui::TableView&, ui::View&, int s) {
        --shown["f" + std::to_string(s)];
        ended.push_back("f" + std::to_string(s));
    };
    window->addSubview(table);

    // Compares the balance for each view displayed so far with whether the table holds that view
    // now. The key "h11" splits into the kind 'h' and section 11. A repeated will-display gives 2,
    // a missing did-end leaves 1 for a view that is gone, and an extra did-end gives -1. Sections
    // that never appeared have no key and are not checked.
    auto expectBalanced = [&](const char* when) {
        for (const auto& [key, count] : shown) {
            const int section = std::stoi(key.substr(1));
            const bool onScreen = key[0] == 'h' ? bool(table->headerViewForSection(section)) : bool(table->footerViewForSection(section));
            EXPECT_EQ(count, onScreen ? 1 : 0) << key << " " << when;
        }
    };
    window->layoutIfNeeded();
    EXPECT_EQ(shown["h0"], 1);
    EXPECT_EQ(shown["f0"], 1);
    expectBalanced("at the top");
    // A section takes at least 240 points, five rows of 44 and a footer of 20, so at 1200 the
    // first section is far above the viewport.
    table->setContentOffset({0, 1200}, false);
    window->layoutIfNeeded();
    EXPECT_EQ(shown["h0"], 0) << "the first header left the screen";
    EXPECT_EQ(shown["f0"], 0);
    expectBalanced("scrolled");
    // Scrolling has already logged some ends; clearing them leaves only those caused by the
    // reload.
    ended.clear();
    table->reloadData();
    EXPECT_FALSE(ended.empty()) << "reloading ends what was shown";
    // This runs before the next layout: the reload itself must end what was shown, and
    // replacements are not announced until they are laid out.
    for (const auto& [key, count] : shown) EXPECT_EQ(count, 0) << key << " after reload";
    window->layoutIfNeeded();
    expectBalanced("reloaded");
}

}  // namespace
