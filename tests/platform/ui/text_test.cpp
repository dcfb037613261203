#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/label.h"
#include "platform/ui/text_layout.h"

namespace {

using ui::AttributedString;
using ui::TextAttributes;

TextAttributes book16()
{
    TextAttributes a;
    a.font = ui::Font::named("Gotham-Book", 16);
    return a;
}

TEST(TextTest, TextMeasuredForAWidthWrapsToTheExpectedLineCount)
{
    const std::string sentence = "The channel brings the night sky to your phone";
    const double width = ui::measureText(AttributedString(sentence), book16(), 0).width;
    const struct {
        double width;
        int lines;
    } cases[] = {{width + 1, 1}, {width * 0.6, 2}, {width * 0.4, 3}};
    const double lineHeight = ui::Font::named("Gotham-Book", 16)->lineHeight();
    for (const auto& c : cases) {
        ui::TextLayout layout(AttributedString(sentence), book16(), {c.width, 0, 0});
        EXPECT_EQ(layout.lineCount(), c.lines) << c.width;
        EXPECT_NEAR(layout.size().height, c.lines * lineHeight, 1.0) << c.width;
        EXPECT_LE(layout.size().width, std::ceil(c.width));
    }
}

TEST(TextTest, LineSpacingAndLineLimitsChangeTheHeight)
{
    const std::string text = "one two three four five six seven eight nine ten eleven twelve";
    TextAttributes spaced = book16();
    ui::ParagraphStyle style;
    style.lineSpacing = 3;
    spaced.paragraphStyle = style;
    ui::TextLayout plain(AttributedString(text), book16(), {100, 0, 0});
    ui::TextLayout wide(AttributedString(text), spaced, {100, 0, 0});
    ASSERT_GT(plain.lineCount(), 2);
    EXPECT_NEAR(wide.size().height - plain.size().height, 3.0 * (plain.lineCount() - 1), 1.0);
    ui::TextLayout twoLines(AttributedString(text), book16(), {100, 2, 0});
    EXPECT_EQ(twoLines.lineCount(), 2);
}

TEST(TextTest, FirstLineRangeSplitsTheTextAtTheWrap)
{
    const std::string text = "Saturn rings tonight and Jupiter tomorrow";
    ui::TextLayout layout(AttributedString(text), book16(), {120, 0, 0});
    const auto lines = layout.lineRanges();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].location, 0u);
    EXPECT_EQ(lines[1].location, lines[0].end());
    EXPECT_EQ(text.substr(0, lines[0].length).back(), ' ');
}

TEST(TextTest, KerningWidensAndFontsOfRunsApply)
{
    AttributedString plain("ORVANDELYTE", book16());
    TextAttributes tight = book16();
    tight.kerning = -1.0;
    AttributedString kerned("ORVANDELYTE", tight);
    const double w0 = ui::measureText(plain, {}, 0).width;
    const double w1 = ui::measureText(kerned, {}, 0).width;
    EXPECT_NEAR(w0 - w1, 11.0, 1.5);

    AttributedString mixed("big small", book16());
    TextAttributes large;
    large.font = ui::Font::named("Gotham-Book", 32);
    mixed.addAttributes(large, {0, 3});
    EXPECT_GT(ui::measureText(mixed, {}, 0).height, ui::measureText(plain, {}, 0).height * 1.5);
}

TEST(TextTest, LabelIntrinsicSizeComesFromItsText)
{
    ui::Label label;
    label.setFont(*ui::Font::named("Gotham-Light", 20));
    label.setText("About");
    const auto size = label.intrinsicContentSize();
    EXPECT_GT(size.width, 30);
    EXPECT_NEAR(size.height, std::ceil(label.font().lineHeight()), 1.0);
    label.setText("");
    EXPECT_EQ(label.intrinsicContentSize().width, 0);
    label.setNumberOfLines(0);
    label.setText("A longer sentence that must wrap when it is only given a narrow width");
    const auto fits = label.sizeThatFits({100, 1000});
    EXPECT_LE(fits.width, 100);
    EXPECT_GT(fits.height, 2 * label.font().lineHeight());
}

}  // namespace

namespace {

TEST(TextTruncationTest, TruncatingModesEndTheLastLineThatFits)
{
    const std::string text = "Science and nature from the deep ocean to the highest mountains";
    const struct {
        ui::LineBreakMode mode;
        int maximumLines;
        int lines;
    } cases[] = {
        {ui::LineBreakMode::TruncatingTail, 1, 1},
        {ui::LineBreakMode::TruncatingTail, 2, 2},
        {ui::LineBreakMode::WordWrapping, 2, 2},
        {ui::LineBreakMode::WordWrapping, 0, 4},
    };
    for (const auto& c : cases) {
        ui::TextAttributes a;
        a.font = ui::Font::named("Gotham-Book", 16);
        ui::ParagraphStyle style;
        style.lineBreakMode = c.mode;
        a.paragraphStyle = style;
        ui::TextLayout layout(ui::AttributedString(text), a, {150, c.maximumLines, 0});
        EXPECT_EQ(layout.lineCount(), c.lines);
        EXPECT_LE(layout.size().width, 150);
        EXPECT_NEAR(layout.size().height, c.lines * a.font->lineHeight(), 1.0);
    }
    // A height limit truncates a text with no line limit.
    ui::TextAttributes a;
    a.font = ui::Font::named("Gotham-Light", 16);
    ui::ParagraphStyle tail;
    tail.lineBreakMode = ui::LineBreakMode::TruncatingTail;
    a.paragraphStyle = tail;
    ui::TextLayout bounded(ui::AttributedString(text), a, {150, 0, 2.5 * a.font->lineHeight()});
    EXPECT_EQ(bounded.lineCount(), 2);
}

}  // namespace
