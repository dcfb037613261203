/*
 * These tests cover the path from marked-up text to placed lines. The first half checks
 * parseMarkup, which turns markup into plain text and a list of attribute ranges; the second
 * checks how the layout breaks, spaces and aligns lines. Expected widths are added up from the
 * font's own advances, so they hold whatever the font's metrics are. The layout has no results
 * until doLayout has run, and alignment is a separate step after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "lmcode/source/font.h"
#include "lmcode/source/markup.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/text_box_layout.h"
#include "lmcode/source/utf8_decoding.h"

namespace {

using lm::Font;
using lm::TextBoxLayout;

std::string fontFile(const std::string& name)
{
    const char* source = std::getenv("OVL_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/resources/fonts/" + name;
}

Font* regular()
{
    return lm::getFont(fontFile("OpenSans-Regular.ttf"), 0);
}

Font* bold()
{
    return lm::getFont(fontFile("OpenSans-Bold.ttf"), 0);
}

// Reading an advance changes the font's current size and glyph. The default of 12 has to equal the
// layout's own default size, because these tests compare the two without setting a size.
float advance(Font* font, int code, int size = 12)
{
    font->setPointSize(size);
    font->setGlyph(code);
    return font->getGlyphAdvance().x;
}

// --- Markup ---

struct Range {
    // The end is exclusive: in "a<b>bc</b>d" the element covers characters 1 and 2 and has the
    // range {1, 3}.
    int start;
    int end;
};

void expectRanges(const lm::Markup& markup, const std::vector<Range>& expected)
{
    // Stops the helper on a different count, before the loop can index a range that is not there.
    ASSERT_EQ(markup.ranges.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(markup.ranges[i].start, expected[i].start) << "range " << i;
        EXPECT_EQ(markup.ranges[i].end, expected[i].end) << "range " << i;
    }
}

TEST(MarkupTest, RangesComeInnerBeforeOuterWithTheWholeTextLast)
{
    const std::map<std::string, Font*> fonts = {{"", regular()}, {"b", bold()}};
    const lm::Markup markup = lm::parseMarkup("a<b>bc</b>d", fonts);
    EXPECT_EQ(markup.plainText, "abcd");
    expectRanges(markup, {{1, 3}, {0, 4}});
    EXPECT_EQ(markup.ranges[0].attributes.getPtr("font"), bold());
    // The range for the whole text carries no attributes, not even the default font, so a caller
    // has to supply its own defaults.
    EXPECT_TRUE(markup.ranges[1].attributes.empty());

    // The empty element keeps a range of no length at 1, where it stood. The plain text is "xy"
    // and two spaces, and the second space comes from inside the i element, hence {3, 4}.
    const lm::Markup empty = lm::parseMarkup("x<b></b>y <i> </i>", fonts);
    EXPECT_EQ(empty.plainText, "xy  ") << "whitespace between and inside elements is kept";
    expectRanges(empty, {{1, 1}, {3, 4}, {0, 4}});
}

TEST(MarkupTest, TheInnermostRangeWins)
{
    TextBoxLayout layout(lm::Point(400, 0, 0));
    Font* italic = lm::getFont(fontFile("Lato-Light.ttf"), 0);
    layout.setFont("", regular());
    layout.setFont("b", bold());
    layout.setFont("i", italic);
    layout.setRichText(true);
    // The plain text is "xyzw". The y lies in both i and b: it takes its font and tracking from b,
    // the inner one, and its colour from i, because b names none.
    layout.setText("<i color=\"#FF0000\">x<b tracking=\"2\">y</b></i><u color=\"rgb(0,0,255)\">z</u>w");
    layout.doLayout();
    EXPECT_EQ(layout.getPlainText(), "xyzw");
    const lm::Dictionary x = layout.getAttributesAt(0);
    EXPECT_EQ(x.getColor("color"), lm::Color(1, 0, 0, 1));
    EXPECT_EQ(x.getPtr("font"), italic);
    EXPECT_FALSE(x.has("tracking"));
    const lm::Dictionary y = layout.getAttributesAt(1);
    EXPECT_EQ(y.getColor("color"), lm::Color(1, 0, 0, 1));
    EXPECT_EQ(y.getFloat("tracking"), 2.0f);
    EXPECT_EQ(y.getPtr("font"), bold());
    const lm::Dictionary z = layout.getAttributesAt(2);
    EXPECT_EQ(z.getColor("color"), lm::Color(0, 0, 1, 1)) << "an unregistered element still colours";
    // No font is registered for u, so no font entry appears, while its colour still applies.
    EXPECT_FALSE(z.has("font"));
    EXPECT_TRUE(layout.getAttributesAt(3).empty());
    // Index 9 is past the end of the four characters and gives an empty dictionary, not a failure.
    EXPECT_TRUE(layout.getAttributesAt(9).empty());
}

TEST(MarkupTest, BadAttributesAreDroppedOrReadAsZero)
{
    const lm::Markup markup =
        lm::parseMarkup("<p color=\"nonsense\" tracking=\"wide\" leading=\"1.5em\">t</p>", {{"", regular()}});
    ASSERT_EQ(markup.ranges.size(), 2u);
    // An unreadable colour is left out, so a caller falls back to its default. An unreadable
    // number becomes 0 and is present, and "1.5em" is read up to the letters as 1.5.
    const lm::Dictionary& attributes = markup.ranges[0].attributes;
    EXPECT_FALSE(attributes.has("color"));
    EXPECT_EQ(attributes.getFloat("tracking"), 0.0f);
    EXPECT_EQ(attributes.getFloat("leading"), 1.5f);
}

TEST(MarkupTest, TextFromOutsideIsEscapedAndInvalidBytesPassThrough)
{
    const std::map<std::string, Font*> fonts = {{"", regular()}, {"b", bold()}};
    // The title contains a tag, an ampersand, a bare less-than sign and quotes. After escaping it
    // must come back as typed, with only the surrounding b element producing a range.
    const std::string title = "Fish & Chips <b>not bold</b> \"5 < 6\"";
    const lm::Markup escaped = lm::parseMarkup("<b>" + lm::escapeMarkup(title) + "</b>", fonts);
    EXPECT_EQ(escaped.plainText, title);
    expectRanges(escaped, {{0, lm::utf8Length(title)}, {0, lm::utf8Length(title)}});

    const lm::Markup bare = lm::parseMarkup("R&D", fonts);
    EXPECT_EQ(bare.plainText, "R&D");

    // The first bad byte cannot start a character, and the second should be followed by a
    // continuation byte but meets a bracket. Both are kept, and the tags around them are still
    // recognised.
    const std::string invalid = std::string("a\xff") + "<b>\xc3(</b>z";
    const lm::Markup broken = lm::parseMarkup(invalid, fonts);
    EXPECT_EQ(broken.plainText, "a\xff\xc3(z");
    ASSERT_EQ(broken.ranges.size(), 2u);
    // The letter a and the invalid byte after it count as one character each.
    EXPECT_EQ(broken.ranges[0].start, 2);
    EXPECT_EQ(broken.ranges.back().end, lm::utf8Length(broken.plainText));
}

TEST(MarkupTest, MarkupThatIsNotWellFormedShowsEveryCharacter)
{
    // Stray closing tags and a lone less-than sign become text: in "a</i>b c" the c is character
    // 7. An unclosed element runs to the end of the text. In "<b>a<i>b</b>c" the closing b also
    // ends the i inside it, giving {1, 2} and {0, 2}. The comment, CDATA section and processing
    // instruction add no text, and a self-closing element leaves an empty range.
    struct Case {
        std::string markup;
        std::string plainText;
        std::vector<Range> ranges;
    } cases[] = {
        {"good <b>bold</b> then < broken", "good bold then < broken", {{5, 9}, {0, 23}}},
        {"a</i>b <b>c</b>", "a</i>b c", {{7, 8}, {0, 8}}},
        {"x <b>y", "x y", {{2, 3}, {0, 3}}},
        {"<b>a<i>b</b>c", "abc", {{1, 2}, {0, 2}, {0, 3}}},
        {"1 <2 and <b unclosed=\"x>z", "1 <2 and <b unclosed=\"x>z", {{0, 25}}},
        {"<!-- note -->a<![CDATA[<b>]]>b<?pi?>", "ab", {{0, 2}}},
        {"<br/>x", "x", {{0, 0}, {0, 1}}},
    };
    // Both outputs are captured to keep messages about malformed markup out of the test run. The
    // captured text is thrown away.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        const lm::Markup markup = lm::parseMarkup(c.markup, {{"", regular()}});
        EXPECT_EQ(markup.plainText, c.plainText) << c.markup;
        expectRanges(markup, c.ranges);
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

TEST(MarkupTest, OnlyReferencesToValidCharactersAreExpanded)
{
    // Zero, surrogates such as D800 and values above 10FFFF are not valid characters, so those
    // references stay as typed, as does a number too long for an integer. The decimal 233 and the
    // hexadecimal E9 give the same letter. The five names defined by XML are expanded; nbsp is not
    // one of them.
    struct Case {
        std::string markup;
        std::string plainText;
    } cases[] = {
        {"a&#0;b", "a&#0;b"},
        {"a&#xD800;b", "a&#xD800;b"},
        {"a&#x110000;b", "a&#x110000;b"},
        {"a&#99999999999999999999;b", "a&#99999999999999999999;b"},
        {"&#233;t&#xE9;", "\xc3\xa9t\xc3\xa9"},
        {"&#x1F600;", "\xf0\x9f\x98\x80"},
        {"&#x;&#;&#12a;&nbsp;", "&#x;&#;&#12a;&nbsp;"},
        {"&lt;b&gt; &amp;&quot;&apos;", "<b> &\"'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lm::parseMarkup(c.markup, {{"", regular()}}).plainText, c.plainText) << c.markup;
    }
    // The reference stands for the number sign and must be expanded before the colour is read, or
    // the value would not be a valid colour.
    const lm::Markup attribute = lm::parseMarkup("<b color=\"&#35;FF0000\">r</b>", {{"", regular()}});
    EXPECT_EQ(attribute.ranges[0].attributes.getColor("color"), lm::Color(1, 0, 0, 1));
}

TEST(MarkupTest, DeepNestingKeepsTheTextAndBoundsTheRanges)
{
    // At this depth, a parser that called itself for each level would risk running out of stack.
    constexpr int depth = 100000;
    std::string markup;
    for (int i = 0; i < depth; ++i) markup += "<i>";
    markup += "deep";
    for (int i = 0; i < depth; ++i) markup += "</i>";
    markup += " after";
    const lm::Markup parsed = lm::parseMarkup(markup, {{"", regular()}, {"i", bold()}});
    EXPECT_EQ(parsed.plainText, "deep after");
    // Elements nested deeper than the limit get no range, but their text is kept. The first range
    // still covers "deep" with the font registered for i.
    ASSERT_EQ(parsed.ranges.size(), 65u) << "64 nested elements and the whole text";
    EXPECT_EQ(parsed.ranges.front().end, 4);
    EXPECT_EQ(parsed.ranges.front().attributes.getPtr("font"), bold());
}

// --- Line breaking ---

TextBoxLayout laidOut(const std::string& text, float width, float height = 0, int alignment = 1, float leading = 1)
{
    TextBoxLayout layout(lm::Point(width, height, 0));
    layout.setFont("", regular());
    layout.setText(text);
    // The leading has to be set before doLayout, which uses it to place the lines. The alignment
    // only moves lines that are already broken, so it is applied afterwards through alignLines.
    layout.leading = leading;
    layout.doLayout();
    layout.alignment = alignment;
    layout.alignLines();
    return layout;
}

TEST(TextBoxLayoutTest, WidthsCountTheSpacesBetweenWordsButNotTheOneThatWraps)
{
    const float a = advance(regular(), 'a'), b = advance(regular(), 'b'), space = advance(regular(), ' ');
    struct Case {
        const char* text;
        float width;
        unsigned glyphs;
    } cases[] = {
        {"a b", a + space + b, 3},
        {"a ", a + space, 2},
        {"a", a, 1},
    };
    for (const Case& c : cases) {
        const TextBoxLayout layout = laidOut(c.text, 400);
        ASSERT_EQ(layout.getNumLines(), 1u) << c.text;
        EXPECT_FLOAT_EQ(layout.getBoundsForLine(0).width, c.width) << c.text;
        EXPECT_EQ(layout.getLine(0).glyphs.size(), c.glyphs) << c.text;
    }
    // This width holds "aa b" but not "aa bb". The second word is therefore moved whole to the
    // next line and not split after its first b.
    const TextBoxLayout wrapped = laidOut("aa bb", 2 * a + space + b);
    ASSERT_EQ(wrapped.getNumLines(), 2u);
    EXPECT_FLOAT_EQ(wrapped.getBoundsForLine(0).width, 2 * a) << "the space before the wrap does not count";
    EXPECT_EQ(wrapped.getLine(1).glyphs.front().code, 'b');
}

TEST(TextBoxLayoutTest, AZeroWidthPutsEveryWordOnItsOwnLineAndSpacesNeverWrap)
{
    // No word fits into a width of zero, yet each is placed on a line of its own, so the breaking
    // loop cannot get stuck.
    const TextBoxLayout layout = laidOut("one two three", 0);
    ASSERT_EQ(layout.getNumLines(), 3u);
    EXPECT_EQ(layout.getLine(2).wordCount, 1);
    const float one = advance(regular(), 'o') + advance(regular(), 'n') + advance(regular(), 'e');
    // The room left after "one" is 1 unit, less than the run of spaces needs. They run over the
    // edge and stay on the first line, and only the x wraps.
    const TextBoxLayout spaces = laidOut("one      x", one + 1);
    ASSERT_EQ(spaces.getNumLines(), 2u);
    EXPECT_EQ(spaces.getLine(0).glyphs.back().code, 32) << "the spaces stay on the full line";
    EXPECT_EQ(spaces.getLine(1).glyphs.front().code, 'x');
}

TEST(TextBoxLayoutTest, TwoLineFeedsMakeAnEmptyLookingLine)
{
    const TextBoxLayout layout = laidOut("a\n\nb", 400);
    ASSERT_EQ(layout.getNumLines(), 3u);
    // The second line feed is kept as a glyph with the code of a space, so the line is not empty
    // and has a height to advance by.
    ASSERT_EQ(layout.getLine(1).glyphs.size(), 1u);
    EXPECT_EQ(layout.getLine(1).glyphs[0].code, 32);
    // Adding 0.5 and rounding down gives the nearest whole number. Each line's height is rounded
    // before it is added, so the sum can differ from rounding the total.
    const float first = std::floor(layout.getBoundsForLine(0).height + 0.5f);
    const float second = std::floor(layout.getBoundsForLine(1).height + 0.5f);
    EXPECT_FLOAT_EQ(layout.getBoundsForLine(2).y, first + second) << "the line-feed line still advances";
}

TEST(TextBoxLayoutTest, TabsAdvanceToTheNextStop)
{
    const float space = advance(regular(), ' ');
    // Tab stops lie four spaces apart, measured from the start of the line.
    const float stop = 4 * space;
    for (const std::string word : {"i", "mmm", "mmmmmm"}) {
        float width = 0;
        for (const char c : word) {
            width += advance(regular(), c);
        }
        const TextBoxLayout layout = laidOut(word + "\tx", 400);
        // The next stop is strictly beyond the word: a width of 1.5 stops leads to stop 2, and a
        // width of exactly 2 stops would lead to stop 3.
        const float next = stop * (std::floor(width / stop) + 1);
        const float xAdvance = advance(regular(), 'x');
        EXPECT_NEAR(layout.getBoundsForLine(0).width, next + xAdvance, 1e-3) << word;
    }
}

TEST(TextBoxLayoutTest, LeadingSpacesLinesByTheRoundedFactor)
{
    for (const float leading : {1.0f, 1.25f, 1.5f, 2.0f}) {
        const TextBoxLayout layout = laidOut("a\nb\nc", 400, 0, 1, leading);
        ASSERT_EQ(layout.getNumLines(), 3u);
        const float first = std::floor(layout.getBoundsForLine(0).height * leading + 0.5f);
        const float second = std::floor(layout.getBoundsForLine(1).height * leading + 0.5f);
        EXPECT_FLOAT_EQ(layout.getBoundsForLine(1).y, first) << leading;
        EXPECT_FLOAT_EQ(layout.getBoundsForLine(2).y, first + second) << leading;
    }
    TextBoxLayout rich(lm::Point(400, 0, 0));
    rich.setFont("", regular());
    rich.setRichText(true);
    // The attribute covers only the b, yet it sets the distance from the whole first line to the
    // second. The line after that returns to the layout's own leading.
    rich.setText("a<p leading=\"3\">b</p>\nc\nd");
    rich.doLayout();
    ASSERT_EQ(rich.getNumLines(), 3u);
    const float height = rich.getBoundsForLine(0).height;
    EXPECT_FLOAT_EQ(rich.getBoundsForLine(1).y, std::floor(height * 3 + 0.5f)) << "the leading's own line";
    EXPECT_FLOAT_EQ(rich.getBoundsForLine(2).y - rich.getBoundsForLine(1).y,
                    std::floor(rich.getBoundsForLine(1).height + 0.5f))
        << "the next line is back at the box's leading";
}

TEST(TextBoxLayoutTest, EachLineIsAlignedOnItsOwnAndTheBlockAsAWhole)
{
    const std::string text = "A longer first line\nshort";
    // Code 1 leaves the text at the top left, so these positions serve as the origin for the
    // offsets below.
    const TextBoxLayout reference = laidOut(text, 300, 200, 1);
    ASSERT_EQ(reference.getNumLines(), 2u);
    const float blockHeight = reference.getBounds().height;
    // For the codes 1 to 9 tested here, the column is the remainder of code - 1 divided by 3 and
    // the row is the quotient: 5 gives 4, so column 1 and row 1. Code 0 behaves like 1.
    struct Case {
        int code;
        int column;
        int row;
    } cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {5, 1, 1}, {7, 0, 2}, {9, 2, 2}, {0, 0, 0}};
    for (const Case& c : cases) {
        const TextBoxLayout layout = laidOut(text, 300, 200, c.code);
        for (unsigned i = 0; i < 2; ++i) {
            const lm::Rect line = layout.getBoundsForLine(i);
            const lm::Rect original = reference.getBoundsForLine(i);
            // The free width belongs to the single line, so a short line moves further than a long
            // one. Vertically all lines share one offset taken from the height of the block.
            const float free = 300 - original.width;
            // Offsets are cut to whole units: with 101 free, centring moves the line by 50, not
            // 50.5.
            const float dx = std::trunc(c.column == 0 ? 0 : c.column == 1 ? free / 2 : free);
            const float dy = std::trunc(c.row == 0 ? 0 : c.row == 1 ? (200 - blockHeight) / 2 : 200 - blockHeight);
            EXPECT_FLOAT_EQ(line.x, original.x + dx) << "code " << c.code << " line " << i;
            EXPECT_FLOAT_EQ(line.y, original.y + dy) << "code " << c.code << " line " << i;
            // The glyph boxes must move together with their line, since drawing and hit tests may
            // use either.
            EXPECT_FLOAT_EQ(layout.getLine(i).glyphs[0].bbox.x, reference.getLine(i).glyphs[0].bbox.x + dx);
        }
    }
}

TEST(TextBoxLayoutTest, InvalidUtf8IsSteppedOverAndTheLayoutGoesOn)
{
    // The first two bytes can never occur in valid UTF-8 and are replaced one by one. The later
    // pair is the start of a three-byte character cut short, so it counts as one bad sequence, and
    // the space after it must survive.
    const std::string text = std::string("ok \xff\xfe bad \xe2\x82") + " end";
    const TextBoxLayout layout = laidOut(text, 400);
    ASSERT_EQ(layout.getNumLines(), 1u);
    std::u32string codes;
    for (const lm::TextLayoutGlyph& glyph : layout.getLine(0).glyphs) {
        codes += char32_t(glyph.code);
    }
    EXPECT_EQ(codes, U"ok \uFFFD\uFFFD bad \uFFFD end") << "one replacement per bad sequence, no byte swallowed";
}

}  // namespace
