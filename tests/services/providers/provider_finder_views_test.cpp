/*
 * Checks the finder's own controls without a window: the text rectangles of its two fields, the
 * reset of a reused list cell, and the comments box whose placeholder is ordinary text. Because
 * the placeholder sits in the text itself, the show and clear functions have to tell it from typed
 * words, and they change text and colour together.
 */
#include <gtest/gtest.h>

#include "services/providers/provider_finder_views.h"

namespace {

using ovl::OVLInsetTextField;
using ovl::OVLTVProviderTextField;

TEST(ProviderFinderViewsTest, TheInsetFieldLaysItsTextOutInsideItsInsets)
{
    auto field = ui::View::make<OVLInsetTextField>(ui::Rect::make(0, 0, 200, 40));
    // A stock field of the same size is the baseline: with zero insets the subclass must not move
    // the text at all.
    auto plain = ui::View::make<ui::TextField>(ui::Rect::make(0, 0, 200, 40));
    EXPECT_EQ(field->textContentInsets, ui::EdgeInsets{});
    EXPECT_EQ(field->textRectForBounds(field->bounds()), plain->textRectForBounds(plain->bounds()));

    field->textContentInsets = {5, 10, 5, 10};
    // Insets run top, left, bottom, right: the origin moves to (10, 5), the width is 200 - 10 - 10
    // = 180 and the height 40 - 5 - 5 = 30.
    const auto expected = ui::Rect::make(10, 5, 180, 30);
    EXPECT_EQ(field->textRectForBounds(field->bounds()), expected);
    EXPECT_EQ(field->editingRectForBounds(field->bounds()), expected);
    EXPECT_EQ(field->placeholderRectForBounds(field->bounds()), expected);
}

TEST(ProviderFinderViewsTest, TheProviderFieldMovesItsTextFifteenPointsRightKeepingItsRightEdge)
{
    auto field = ui::View::make<OVLTVProviderTextField>(ui::Rect::make(0, 0, 280, 55));
    // The width shrinks by the same 15 points the origin moves, 280 - 15 = 265, so the right edge
    // stays at 280.
    const auto expected = ui::Rect::make(15, 0, 265, 55);
    EXPECT_EQ(field->textRectForBounds(field->bounds()), expected);
    EXPECT_EQ(field->editingRectForBounds(field->bounds()), expected);
    EXPECT_EQ(field->placeholderRectForBounds(field->bounds()), expected);
}

TEST(ProviderFinderViewsTest, AReusedListCellShowsNoStaleProvider)
{
    auto cell = ui::View::make<ovl::OVLTVProviderListTableViewCell>(ui::Rect::make(0, 0, 320, 45));
    cell->providerLabel()->setText("Lakeshore Cable");
    // A list hands a scrolled-off cell to another row, so the old name must go before the new one
    // is set.
    cell->prepareForReuse();
    EXPECT_EQ(cell->providerLabel()->text(), "");
}

}  // namespace

namespace {

TEST(ProviderFinderViewsTest, TheCommentsPlaceholderStandsInTheTextOnlyWhileNothingIsTyped)
{
    const auto normal = ui::Color::black();
    const auto placeholder = ui::Color::white(0.6);
    ui::TextView comments;
    ovl::showCommentsPlaceholderIfBlank(comments, placeholder);
    EXPECT_EQ(comments.text(), "Comments");
    EXPECT_EQ(comments.textColor, placeholder);
    ovl::clearCommentsPlaceholder(comments, normal);
    EXPECT_EQ(comments.text(), "");
    EXPECT_EQ(comments.textColor, normal);

    // Whitespace alone counts as blank and is replaced by the placeholder.
    comments.setText(" \n ");
    ovl::showCommentsPlaceholderIfBlank(comments, placeholder);
    EXPECT_EQ(comments.text(), "Comments");

    // The typed text starts with the placeholder word but is not equal to it, so neither call may
    // touch the text or its colour.
    comments.setText("Comments welcome, thanks");
    comments.textColor = normal;
    ovl::clearCommentsPlaceholder(comments, normal);
    ovl::showCommentsPlaceholderIfBlank(comments, placeholder);
    EXPECT_EQ(comments.text(), "Comments welcome, thanks");
    EXPECT_EQ(comments.textColor, normal);
}

}  // namespace
