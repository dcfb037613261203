#include <gtest/gtest.h>

#include "services/providers/provider_finder_views.h"

namespace {

using ovl::OVLInsetTextField;
using ovl::OVLTVProviderTextField;

TEST(ProviderFinderViewsTest, TheInsetFieldLaysItsTextOutInsideItsInsets)
{
    auto field = ui::View::make<OVLInsetTextField>(ui::Rect::make(0, 0, 200, 40));
    auto plain = ui::View::make<ui::TextField>(ui::Rect::make(0, 0, 200, 40));
    EXPECT_EQ(field->textContentInsets, ui::EdgeInsets{});
    EXPECT_EQ(field->textRectForBounds(field->bounds()), plain->textRectForBounds(plain->bounds()));

    field->textContentInsets = {5, 10, 5, 10};
    const auto expected = ui::Rect::make(10, 5, 180, 30);
    EXPECT_EQ(field->textRectForBounds(field->bounds()), expected);
    EXPECT_EQ(field->editingRectForBounds(field->bounds()), expected);
    EXPECT_EQ(field->placeholderRectForBounds(field->bounds()), expected);
}

TEST(ProviderFinderViewsTest, TheProviderFieldMovesItsTextFifteenPointsRightKeepingItsRightEdge)
{
    auto field = ui::View::make<OVLTVProviderTextField>(ui::Rect::make(0, 0, 280, 55));
    const auto expected = ui::Rect::make(15, 0, 265, 55);
    EXPECT_EQ(field->textRectForBounds(field->bounds()), expected);
    EXPECT_EQ(field->editingRectForBounds(field->bounds()), expected);
    EXPECT_EQ(field->placeholderRectForBounds(field->bounds()), expected);
}

TEST(ProviderFinderViewsTest, AReusedListCellShowsNoStaleProvider)
{
    auto cell = ui::View::make<ovl::OVLTVProviderListTableViewCell>(ui::Rect::make(0, 0, 320, 45));
    cell->providerLabel()->setText("Lakeshore Cable");
    cell->prepareForReuse();
    EXPECT_EQ(cell->providerLabel()->text(), "");
}

}  // namespace
