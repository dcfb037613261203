/*
 * Lays text out in known faces and compares line counts, sizes and ranges with values derived from
 * the font's own metrics. A layout takes a string, default attributes and limits in the order
 * width, maximum lines, height, where zero leaves that limit off. The later tests also draw the
 * layout onto a surface and read the box around the inked pixels, because clipping, an ellipsis or
 * an indent cannot be told from the sizes alone. Most expectations are multiples of a line height
 * or wide bounds, so they depend on the faces named here being available.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/text_layout.h"
#include "tests/platform/ui/text_fixtures.h"
#include "tests/platform/ui/text_fixtures.h"

namespace {

using ui::AttributedString;
using ui::TextAttributes;

// The paragraph style stays unset, so a caller can copy these attributes and add spacing or
// kerning as the one difference under test.
TextAttributes book16()
{
    TextAttributes a;
    a.font = ui::Font::named("Gotham-Book", 16);
    return a;
}

TEST(TextTest, TextMeasuredForAWidthWrapsToTheExpectedLineCount)
{
    const std::string sentence = "The channel brings the night sky to your phone";
    // A width of zero turns wrapping off, so this is the sentence's natural length on a single
    // line, from which the limits below are derived.
    const double width = ui::measureText(AttributedString(sentence), book16(), 0).width;
    // One extra point keeps the whole sentence on one line despite rounding. At 0.6 of the natural
    // width the text needs 1 / 0.6 = 1.67 lines, so two; at 0.4 it needs 2.5, so three.
    const struct {
        double width;
        int lines;
    } cases[] = {{width + 1, 1}, {width * 0.6, 2}, {width * 0.4, 3}};
    const double lineHeight = ui::Font::named("Gotham-Book", 16)->lineHeight();
    for (const auto& c : cases) {
        ui::TextLayout layout(AttributedString(sentence), book16(), {c.width, 0, 0});
        EXPECT_EQ(layout.lineCount(), c.lines) << c.width;
        EXPECT_NEAR(layout.size().height, c.lines * lineHeight, 1.0) << c.width;
        // The limit is rounded up because it can be fractional while a reported size may be in
        // whole points.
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
    // More than two lines are required here, otherwise the two-line limit at the end would have
    // nothing to cut.
    ASSERT_GT(plain.lineCount(), 2);
    // Spacing goes between lines and not after the last one, so n lines gain n - 1 gaps: five
    // lines would grow by 4 * 3 = 12 points.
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
    // The ranges leave no gap and no overlap. The space at the wrap belongs to the line it ends,
    // which is why the first range's last character is a space.
    EXPECT_EQ(lines[1].location, lines[0].end());
    EXPECT_EQ(text.substr(0, lines[0].length).back(), ' ');
}

TEST(TextTest, KerningWidensAndFontsOfRunsApply)
{
    AttributedString plain("ORVANDELYTE", book16());
    TextAttributes tight = book16();
    tight.kerning = -1.0;
    AttributedString kerned("ORVANDELYTE", tight);
    // The default attributes are empty here because the strings carry their own font.
    const double w0 = ui::measureText(plain, {}, 0).width;
    const double w1 = ui::measureText(kerned, {}, 0).width;
    // Eleven letters each lose one point. The tolerance also admits ten points, in case the last
    // letter's kerning does not count towards the width.
    EXPECT_NEAR(w0 - w1, 11.0, 1.5);

    AttributedString mixed("big small", book16());
    TextAttributes large;
    large.font = ui::Font::named("Gotham-Book", 32);
    // The range is a location and a length, so only "big" gets the larger font. The line takes the
    // height of its tallest run: doubling the size must raise it by more than half.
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
    // Zero lifts the line limit, so the label can wrap within the 100 points offered instead of
    // being held to a fixed number of lines.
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
    // The last row is the control: without a limit the text fills four lines, so limits of one and
    // two really do cut it. Plain word wrapping has to obey the limit as well.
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
    // Two and a half line heights hold two whole lines; a third would need 3.0, so it is dropped
    // rather than shown in part.
    ui::TextLayout bounded(ui::AttributedString(text), a, {150, 0, 2.5 * a.font->lineHeight()});
    EXPECT_EQ(bounded.lineCount(), 2);
}

}  // namespace

namespace {

// The last glyph of a tail-truncated line is an ellipsis: its ink is a short
// band on the baseline, where a cut letter would rise to the cap height.
TEST(TextTruncationTest, TheTruncatedLineEndsInAnEllipsis)
{
    const std::string text = "Science and nature from the deep ocean to the highest mountains";
    // Clipping is the counterpart that shows the check can tell the difference: the same line
    // without an ellipsis must end in tall ink.
    for (auto mode : {ui::LineBreakMode::TruncatingTail, ui::LineBreakMode::Clipping}) {
        ui::TextAttributes a;
        a.font = ui::Font::named("Gotham-Book", 20);
        ui::ParagraphStyle style;
        style.lineBreakMode = mode;
        a.paragraphStyle = style;
        ui::TextLayout layout(ui::AttributedString(text), a, {150, 1, 0});
        ASSERT_EQ(layout.lineCount(), 1);
        // The surface is much wider than the 150-point limit, so ink running past the limit is
        // still seen and the right edge found below is the real one.
        const text_ink::Drawn drawn(layout, 800, 40, {0, 0});
        const auto line = drawn.ink();
        ASSERT_FALSE(line.empty());
        // Looks only at the last four columns of ink, narrow enough to hold the end of the final
        // glyph and little else.
        const auto lastGlyph = drawn.ink(line.right - 4, 0, line.right, 40);
        const double baseline = layout.baselines().front();
        if (mode == ui::LineBreakMode::TruncatingTail) {
            EXPECT_LE(line.right, 150);
            // Y grows downwards, so a larger top means lower ink. With a baseline at 20 and a cap
            // height of 14, an ellipsis must start below 15.8 and a cut letter above 13.
            EXPECT_GT(lastGlyph.top, baseline - 0.3 * a.font->capHeight()) << "no ellipsis at the end";
        } else {
            EXPECT_LT(lastGlyph.top, baseline - 0.5 * a.font->capHeight()) << "a clipped line has no ellipsis";
        }
    }
}

TEST(TextColourTest, ClearTextLeavesNoInkAndTranslucentTextLeavesSome)
{
    // A clear title (the channel's navigation bar hides its title this way)
    // must draw nothing; the renderer's own "no alpha" is not "transparent".
    for (double alpha : {0.0, 0.5, 1.0}) {
        ui::TextAttributes a;
        a.font = ui::Font::named("Gotham-Medium", 24);
        a.foregroundColor = ui::Color::white(0.0, alpha);
        ui::TextLayout layout(ui::AttributedString("Featured"), a, ui::TextLayout::Limits{});
        const text_ink::Drawn drawn(layout, 300, 60, {0, 10});
        // One comparison covers both directions: alpha 0 must leave the surface empty, while 0.5
        // and 1 must not.
        EXPECT_EQ(drawn.ink().empty(), alpha == 0.0) << "alpha " << alpha;
    }
}

// Sets `text` in the face at 48 points; the ink box is relative to the
// layout's own rectangle, which is drawn 30 points below the surface's top.
struct SetText {
    std::unique_ptr<ui::TextLayout> layout;
    text_ink::InkBox ink;
};

SetText set(const std::string& face, const std::string& text)
{
    ui::TextAttributes a;
    a.font = ui::Font::named(face, 48);
    SetText result{std::make_unique<ui::TextLayout>(ui::AttributedString(text), a, ui::TextLayout::Limits{}), {}};
    // Default limits mean the text breaks only at its own newlines. The 60 extra points are split
    // into 30 above and 30 below, so the surface's edges do not cut ink that overshoots the line.
    const text_ink::Drawn drawn(*result.layout, 1000, static_cast<int>(result.layout->size().height) + 60, {0, 30});
    result.ink = drawn.ink();
    // Turns surface rows into layout rows: ink that starts at row 34 is 4 points below the
    // layout's top.
    result.ink.top -= 30;
    result.ink.bottom -= 30;
    return result;
}

TEST(TextLineExtentTest, AccentedCapitalsAndDescendersStayInsideTheirLine)
{
    for (const char* face : {"Gotham-Book", "Gotham-Light", "Gotham-Medium", "System"}) {
        const auto shown = set(face, "ÉÅÑ gjpy");
        ASSERT_FALSE(shown.ink.empty()) << face;
        // Ink in the top row means the accents met the line's top edge (and were cut there).
        EXPECT_GT(shown.ink.top, 0) << face << ": the accents reach the line's top";
        EXPECT_LE(shown.ink.bottom, shown.layout->size().height) << face << ": the descenders fall below the line";
        // The accents have to fit in the face's ordinary line height; a line that grew to make
        // room for them would fail here.
        EXPECT_NEAR(shown.layout->size().height, ui::Font::named(face, 48)->lineHeight(), 1.0) << face;
    }
    // Two lines: the second line's accents stay clear of the first line's descenders.
    const auto twoLines = set("Gotham-Book", "gjpy\nÉÅÑ");
    EXPECT_EQ(twoLines.layout->lineCount(), 2);
    EXPECT_NEAR(twoLines.layout->size().height, 2 * ui::Font::named("Gotham-Book", 48)->lineHeight(), 1.0);
}

TEST(TextWrappingTest, AWordWiderThanTheLineBreaksInsideItButOtherWordsBreakBetween)
{
    // A run of one letter offers no place to break between words and is far wider than 200 points,
    // so it can only fit by being split inside.
    const std::string word(68, 'w');
    ui::TextAttributes a;
    a.font = ui::Font::named("Gotham-Book", 16);
    ui::TextLayout alone(ui::AttributedString(word), a, {200, 0, 0});
    EXPECT_LE(alone.size().width, 200);
    EXPECT_GT(alone.lineCount(), 2);

    // Punctuation may offer break points of its own, so only the width is checked and not the
    // number of lines.
    const std::string url = "https://orvandelyte.example/watch/the-long-road-north-episode-eleven-extended-cut";
    EXPECT_LE(ui::TextLayout(ui::AttributedString(url), a, {200, 0, 0}).size().width, 200);

    const std::string text = "Visit " + word + " today";
    ui::TextLayout mixed(ui::AttributedString(text), a, {200, 0, 0});
    EXPECT_LE(mixed.size().width, 200);
    const auto lines = mixed.lineRanges();
    ASSERT_GE(lines.size(), 2u);
    // The long word starts on a fresh line instead of filling the space left after "Visit", so
    // breaking inside a word is the last resort.
    EXPECT_EQ(text.substr(lines[0].location, lines[0].length), "Visit ") << "the first break is between words";

    ui::Label label;
    label.setFont(*a.font);
    label.setNumberOfLines(0);
    label.setText(word);
    const auto fits = label.sizeThatFits({210, 1000});
    EXPECT_LE(fits.width, 210);
    EXPECT_GE(fits.height, 2 * a.font->lineHeight());
}

TEST(TextParagraphTest, AHeadIndentHangsTheWrappedLinesOfItsParagraphOnly)
{
    const std::string intro = "The channel brings stories from every corner of the world\n";
    const std::string list = "• Discover hundreds of video clips from our archive";
    const auto a = book16();
    // The string brings its own attributes, so the defaults are empty. The line search below
    // relies on the laid-out text being the intro followed directly by the list.
    ui::TextLayout layout(text_ink::introAndHangingList(intro, list, 16), {}, {180, 0, 0});
    const auto lines = layout.lineRanges();
    const auto baselines = layout.baselines();
    ASSERT_GE(lines.size(), 4u);
    const text_ink::Drawn drawn(layout, 200, static_cast<int>(layout.size().height), {0, 0});
    // Scans the band from the cap height down to the baseline across the surface and returns its
    // leftmost inked column, so descenders of the line above stay out of the result.
    auto leftOfLine = [&](std::size_t i) {
        const int top = static_cast<int>(baselines[i] - a.font->capHeight());
        return drawn.ink(0, top, 200, static_cast<int>(baselines[i])).left;
    };
    // Finds the list's first line by offset: the intro's size includes its newline, so the first
    // line starting at or after it belongs to the list.
    std::size_t firstOfList = 0;
    while (lines[firstOfList].location < intro.size()) ++firstOfList;
    ASSERT_GT(firstOfList, 1u);
    ASSERT_LT(firstOfList + 1, lines.size());
    EXPECT_LT(leftOfLine(1), 4) << "the intro's wrapped line is not indented";
    EXPECT_LT(leftOfLine(firstOfList), 4) << "the bullet line starts at the margin";
    // The hanging line must start between 12 and 15; the range leaves room for the blank space in
    // front of the first glyph.
    EXPECT_GE(leftOfLine(firstOfList + 1), 12) << "the list's wrapped line hangs";
    EXPECT_LE(leftOfLine(firstOfList + 1), 15);
}

}  // namespace
