/*
 * Checks that interface files, registered here as builder functions, produce view trees with their
 * outlets connected. A builder creates the views, stores outlets on the cell or on the owner
 * passed in, and returns the top-level views; only after that are the views woken. The tests load
 * such files directly, through a table that makes its cells from them, and through a view
 * controller that names its file. The registry is reached through static calls, so the fixture
 * removes its entries when it is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/label.h"
#include "platform/ui/nib.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace {

// A cell that counts how often it woke and what its title outlet held then.
class EpisodeCell : public ui::TableViewCell {
public:
    // A weak reference, because the label belongs to the cell's content view; the outlet alone
    // would not keep it alive.
    std::weak_ptr<ui::Label> title;
    int awakened = 0;
    bool titleConnectedOnWake = false;
    void awakeFromNib() override
    {
        ++awakened;
        // Recorded at the moment of waking, since a later look at the outlet could not show
        // whether it was set in time.
        titleConnectedOnWake = title.lock() != nullptr;
    }
};

// A screen whose view comes from an interface file that fills its outlet.
class EpisodeScreen : public ui::ViewController {
public:
    std::weak_ptr<ui::Label> heading;
};

struct NibFixture : ::testing::Test {
    foundation::ScopedVirtualTime time;

    NibFixture()
    {
        // The owner is ignored because the outlet sits on the cell itself. A second, unrelated
        // view follows the cell, so callers have to take the first one.
        ui::Nib::registerNib("EpisodeCell", [](const ui::Nib::Owner&) {
            auto cell = ui::View::make<EpisodeCell>(ui::Rect::make(0, 0, 320, 60));
            auto title = ui::View::make<ui::Label>(ui::Rect::make(15, 10, 290, 20));
            cell->contentView()->addSubview(title);
            cell->title = title;
            return std::vector<ui::ViewRef>{cell, ui::View::make(ui::Rect::make(0, 0, 1, 1))};
        });
        ui::Nib::registerNib("EpisodeScreen", [](const ui::Nib::Owner& owner) {
            auto root = ui::View::make(ui::Rect::make(0, 0, 320, 568));
            auto heading = ui::View::make<ui::Label>(ui::Rect::make(20, 80, 280, 30));
            heading->setText("Episode 11: The Long Road North");
            root->addSubview(heading);
            // The cast yields null when there is no owner or it is of another type; the tree is
            // then built without connecting an outlet.
            if (auto screen = std::dynamic_pointer_cast<EpisodeScreen>(owner)) screen->heading = heading;
            return std::vector<ui::ViewRef>{root};
        });
        ui::Nib::registerNib("NotACell", [](const ui::Nib::Owner&) { return std::vector<ui::ViewRef>{std::make_shared<ui::View>()}; });
    }
    ~NibFixture() override
    {
        for (const char* name : {"EpisodeCell", "EpisodeScreen", "NotACell"}) ui::Nib::unregisterNib(name);
    }
};

TEST_F(NibFixture, EachLoadBuildsAFreshTreeAndWakesItsViewsOnceTheOutletsAreSet)
{
    const auto a = ui::Nib::instantiate("EpisodeCell");
    const auto b = ui::Nib::instantiate("EpisodeCell");
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    // Different objects from two loads show that the builder runs each time and no tree is shared.
    EXPECT_NE(a.front(), b.front());
    auto cell = std::dynamic_pointer_cast<EpisodeCell>(a.front());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->awakened, 1);
    EXPECT_TRUE(cell->titleConnectedOnWake);
    // An unregistered name gives an empty list, and a null first view, instead of an error.
    EXPECT_TRUE(ui::Nib::instantiate("Missing").empty());
    EXPECT_FALSE(ui::Nib::first("Missing"));
}

TEST_F(NibFixture, TablesMakeCellsFromAFileAndScreensTheirViewWithOutletsConnected)
{
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    auto table = ui::View::make<ui::TableView>(window->bounds());
    table->registerNib("EpisodeCell", "episode");
    table->registerNib("NotACell", "wrong");
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("wrong")) << "the file's first view is no cell";
    table->dataSource.numberOfRowsInSection = [](ui::TableView&, int) { return 3; };
    table->dataSource.cellForRowAtIndexPath = [](ui::TableView& t, ui::IndexPath p) {
        // The static cast is unchecked and relies on "episode" being registered with the file
        // whose first view is an EpisodeCell.
        auto cell = std::static_pointer_cast<EpisodeCell>(t.dequeueReusableCellWithIdentifier("episode"));
        // The title can be locked here because the cell being held owns the content view that
        // contains it.
        cell->title.lock()->setText("Part " + std::to_string(p.row + 1));
        return cell;
    };
    window->addSubview(table);
    window->layoutIfNeeded();
    ASSERT_EQ(table->visibleCells().size(), 3u);
    for (const auto& cell : table->visibleCells()) EXPECT_TRUE(std::dynamic_pointer_cast<EpisodeCell>(cell));

    auto screen = std::make_shared<EpisodeScreen>();
    // The file name has to be set before the first call to view(), which is what builds the tree
    // with the screen as owner.
    screen->nibName = "EpisodeScreen";
    // Holding the root view keeps its label alive while the weak outlet is examined.
    const auto view = screen->view();
    ASSERT_TRUE(screen->heading.lock());
    EXPECT_EQ(screen->heading.lock()->superview(), view);
    EXPECT_EQ(screen->heading.lock()->text(), "Episode 11: The Long Road North");
}

}  // namespace
