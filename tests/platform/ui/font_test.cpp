/*
 * Follows font names to what is really loaded: first to the packaged file behind each face, then
 * to metrics and equality, and last to the families pango picks for mixed scripts. Two helpers ask
 * pango directly through the shared library's context, since `ui::Font` reports only the requested
 * face name. One test builds its own library on a temporary folder, which leaves the shared one
 * untouched.
 */
#include "platform/ui/font.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-font.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/font_library.h"

namespace {

// The font file pango actually picks for a face: the name table must reach
// the mapped file, not a neighbour of the same family.
std::string resolvedFile(const ui::Font& font)
{
    auto& library = ui::FontLibrary::shared();
    // The description belongs to the caller and is freed once the font is loaded.
    PangoFontDescription* description = font.face().descriptionAtSize(font.pointSize());
    PangoFont* loaded = pango_context_load_font(library.context(), description);
    pango_font_description_free(description);
    FcChar8* file = nullptr;
    FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(loaded)), FC_FILE, 0, &file);
    // The path belongs to the font's pattern, so the file name is copied out before the font is
    // released.
    std::string name = std::filesystem::path(reinterpret_cast<const char*>(file)).filename();
    g_object_unref(loaded);
    return name;
}

TEST(FontTest, ThemeFacesResolveToTheirPackagedFiles)
{
    const struct {
        const char* face;
        const char* file;
    } cases[] = {
        {"Gotham-Book", "Lato-Regular.ttf"},
        {"Gotham-Light", "Lato-Light.ttf"},
        {"Gotham-Medium", "Lato-Medium.ttf"},
        {"System", "OpenSans-Regular.ttf"},
        {"System-Bold", "OpenSans-Bold.ttf"},
    };
    for (const auto& c : cases) {
        auto font = ui::Font::named(c.face, 16);
        ASSERT_TRUE(font) << c.face;
        EXPECT_EQ(font->faceName(), c.face);
        EXPECT_EQ(resolvedFile(*font), c.file) << c.face;
    }
}

TEST(FontTest, AFaceThePackageLacksIsAbsent)
{
    // Lookup is exact and has no substitute: an unknown name, a known one in the wrong case and an
    // empty one all give no font.
    EXPECT_FALSE(ui::Font::named("Helvetica", 16));
    EXPECT_FALSE(ui::Font::named("gotham-book", 16));
    EXPECT_FALSE(ui::Font::named("", 16));
}

TEST(FontTest, LineMetricsScaleWithSizeAndHaveThePlatformsSigns)
{
    const auto small = *ui::Font::named("Gotham-Book", 10);
    const auto large = small.withSize(20);
    EXPECT_GT(small.ascender(), 0);
    EXPECT_LT(small.descender(), 0);
    EXPECT_GT(small.capHeight(), 0);
    EXPECT_LT(small.capHeight(), small.ascender());
    // The descender is negative, so subtracting it adds the depth below the baseline; 1e-9 allows
    // for rounding.
    EXPECT_GE(small.lineHeight(), small.ascender() - small.descender() - 1e-9);
    EXPECT_NEAR(large.lineHeight(), 2 * small.lineHeight(), 1e-9);
    EXPECT_NEAR(large.capHeight(), 2 * small.capHeight(), 1e-9);
    // Lato's cap height is 1433 units of 2000.
    EXPECT_NEAR(small.capHeight(), 7.165, 0.01);
}

TEST(FontTest, EqualFontsAreTheSameFaceAtTheSameSize)
{
    EXPECT_EQ(*ui::Font::named("Gotham-Medium", 14), *ui::Font::named("Gotham-Medium", 14));
    EXPECT_NE(*ui::Font::named("Gotham-Medium", 14), *ui::Font::named("Gotham-Medium", 15));
    EXPECT_NE(*ui::Font::named("Gotham-Medium", 14), *ui::Font::named("Gotham-Book", 14));
}

TEST(FontTest, AMappedFileThatIsMissingGivesNoFont)
{
    // The process id keeps test processes running at the same time out of each other's folders.
    const auto folder = std::filesystem::temp_directory_path() / ("ovl-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The map names a file that is never written to the folder.
    std::ofstream(folder / "fonts.json") << R"({"faces": {"Gotham-Book": "Missing.ttf"}})";
    ui::FontLibrary library(folder);
    // Gotham-Book is mapped but its file is absent, while Gotham-Light is not in the map at all;
    // both give null.
    EXPECT_EQ(library.face("Gotham-Book"), nullptr);
    EXPECT_EQ(library.face("Gotham-Light"), nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// The fonts pango sets each run of `text` in, by family, and whether any
// glyph came out as a missing-glyph box.
struct Runs {
    // In the order of the runs on the line, so the first entry is the font of the opening word in
    // left-to-right text.
    std::vector<std::string> families;
    bool missingGlyph = false;
};

// Lays the text out in the theme face and reads back the font pango chose for each run, which
// differs where the theme face lacks the characters.
Runs runsOf(const std::string& text)
{
    auto& library = ui::FontLibrary::shared();
    PangoLayout* layout = pango_layout_new(library.context());
    const ui::Font font = *ui::Font::named("Gotham-Book", 20);
    PangoFontDescription* description = font.face().descriptionAtSize(20);
    pango_layout_set_font_description(layout, description);
    // The layout keeps its own copy of the description, so this one can go.
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), -1);
    Runs runs;
    for (GSList* run = pango_layout_get_line_readonly(layout, 0)->runs; run; run = run->next) {
        auto* item = static_cast<PangoGlyphItem*>(run->data);
        PangoFontDescription* used = pango_font_describe(item->item->analysis.font);
        // The family string belongs to `used`; the vector stores a copy before it is freed.
        runs.families.push_back(pango_font_description_get_family(used));
        pango_font_description_free(used);
        for (int i = 0; i < item->glyphs->num_glyphs; ++i) {
            // Pango sets this flag in the glyph number when no font has the character.
            if (item->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) runs.missingGlyph = true;
        }
    }
    g_object_unref(layout);
    return runs;
}

TEST(FontFallbackTest, OtherScriptsFallBackToSystemFacesWhileTheThemeFaceStaysFirst)
{
    const struct {
        std::string text;
        std::string fallback;
    } cases[] = {
        {"Tokyo 東京の夜", "Noto Sans CJK"},
        {"Seoul 서울", "Noto Sans CJK"},
        {"Party 🎉😀", "Noto Color Emoji"},
        {"Shalom שלום", "DejaVu Sans"},
    };
    for (const auto& c : cases) {
        const Runs runs = runsOf(c.text);
        EXPECT_FALSE(runs.missingGlyph) << c.text;
        // At least one run for the Latin word and one for the other script; a single run would
        // mean no fallback took place.
        ASSERT_GE(runs.families.size(), 2u) << c.text;
        EXPECT_EQ(runs.families.front(), "Lato") << c.text << ": the Latin word stays in the theme face";
        for (std::size_t i = 1; i < runs.families.size(); ++i) {
            // `rfind` from position 0 tests for a prefix, so a regional family such as "Noto Sans
            // CJK JP" passes as "Noto Sans CJK".
            EXPECT_EQ(runs.families[i].rfind(c.fallback, 0), 0u) << c.text << " wants " << c.fallback << ", not " << runs.families[i];
        }
    }
}

}  // namespace
