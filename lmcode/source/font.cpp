/*
 * Turns a font file into glyph measurements and bitmaps through FreeType. The constructor picks a
 * face, selects the character map and then sets a first size, which fills the table of low codes
 * for that size. The glyph metric getters go through currentMetrics, which reads that table or
 * loads the glyph into the face's single slot; getGlyphImage renders from the same slot. Size,
 * glyph code and loaded glyph are shared by these calls, so a size change has to invalidate the
 * loaded glyph.
 */
#include "lmcode/source/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>
#include <vector>

#include "lmcode/source/image.h"
#include "lmcode/source/log.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/window.h"

namespace lm {

namespace {

FT_Library library()
{
    static FT_Library handle = [] {
        FT_Library made = nullptr;
        FT_Init_FreeType(&made);
        return made;
    }();
    return handle;
}

// A 26.6 value in whole pixels (rounded toward minus infinity), in points.
float points(FT_Pos value)
{
    // At scale 2 the value 200 is 3 whole pixels, giving 1.5 points.
    return float(value >> 6) / getScale();
}

}  // namespace

Font::Font(const FilePath& path, const std::string& style, std::uint32_t encoding) : filePath(path), styleName(style)
{
    FT_Library ft = library();
    if (!filePath.exists()) {
        log("Font: font file not found (%s)", filePath.toString().c_str());
        return;
    }
    if (FT_New_Face(ft, filePath.toString().c_str(), 0, &face) != 0) {
        log("Font: font file could not be read (%s)", filePath.toString().c_str());
        face = nullptr;
        return;
    }
    // Face 0 is already open and stays when no later face has the wanted style. On a match the old
    // face is released before it is replaced; rejected candidates are released at once.
    for (FT_Long index = 1; index < face->num_faces; ++index) {
        FT_Face candidate = nullptr;
        if (FT_New_Face(ft, filePath.toString().c_str(), index, &candidate) != 0) {
            continue;
        }
        if (candidate->style_name != nullptr && styleName == candidate->style_name) {
            FT_Done_Face(face);
            face = candidate;
            break;
        }
        FT_Done_Face(candidate);
    }
    // Must precede setPointSize, which looks up codes 0 to 127 through the selected map.
    FT_Select_Charmap(face, FT_Encoding(encoding));
    setPointSize(12);
    glyph = 0;
}

Font::~Font()
{
    if (face != nullptr) {
        FT_Done_Face(face);
    }
}

void Font::setPointSize(int size)
{
    if (size == pointSize) {
        return;
    }
    pointSize = size;
    // The slot still holds the glyph at the old size, so the next loadGlyph must load again even
    // for the same code.
    loadedGlyph = -1;
    // While this is null, currentMetrics measures through FreeType instead of reading the table
    // being filled below.
    currentGlyphs = nullptr;
    if (face != nullptr) {
        // The size is in 1/64 points: 12 at scale 2 becomes 1536, or 24 pixels at 72 dpi. The
        // zeros make width and vertical resolution follow the other value.
        FT_Set_Char_Size(face, FT_F26Dot6(float(size) * getScale() * 64.0f), 0, 72, 0);
    }
    auto& table = glyphTables[size];
    if (!table) {
        table = std::make_unique<GlyphTable>();
        for (int code = 0; code < 128; ++code) {
            glyph = code;
            (*table)[std::size_t(code)] = currentMetrics();
        }
        glyph = 0;
    }
    currentGlyphs = table.get();
}

bool Font::loadGlyph()
{
    if (face == nullptr) {
        return false;
    }
    if (loadedGlyph != glyph) {
        // A code the font lacks yields index 0, the font's missing-glyph shape.
        const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(glyph));
        FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_FORCE_AUTOHINT);
        loadedGlyph = glyph;
    }
    return true;
}

GlyphMetrics Font::currentMetrics()
{
    if (currentGlyphs != nullptr && glyph >= 0 && glyph < 128) {
        return (*currentGlyphs)[std::size_t(glyph)];
    }
    return loadGlyph() ? measureLoaded() : GlyphMetrics();
}

GlyphMetrics Font::measureLoaded()
{
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    GlyphMetrics metrics;
    const float width = points(m.width);
    const float height = points(m.height);
    // FreeType's y points up and these metrics' y points down, hence the sign. At scale 1, a glyph
    // rising 10 above the baseline and 12 high has bearing -10 and descent 2.
    metrics.bearing = Point(points(m.horiBearingX), points(-m.horiBearingY), 0);
    metrics.advance = Point(points(m.horiAdvance), points(m.vertAdvance), 0);
    metrics.bounds = Rect(0, 0, width, height);
    metrics.cropBounds = Rect(metrics.bearing.x, metrics.bearing.y, width, height);
    metrics.descent = metrics.bearing.y + height;
    return metrics;
}

Rect Font::getGlyphBounds()
{
    return currentMetrics().bounds;
}

Rect Font::getGlyphCropBounds()
{
    return currentMetrics().cropBounds;
}

float Font::getGlyphDescent()
{
    return currentMetrics().descent;
}

Point Font::getGlyphBearing()
{
    return currentMetrics().bearing;
}

Point Font::getGlyphAdvance()
{
    return currentMetrics().advance;
}

float Font::getLineHeight() const
{
    return face != nullptr ? points(face->size->metrics.height) : 0.0f;
}

float Font::getAscender() const
{
    return face != nullptr ? points(face->size->metrics.ascender) : 0.0f;
}

Image* Font::getGlyphImage()
{
    if (const auto table = glyphTables.find(pointSize); table != glyphTables.end()) {
        currentGlyphs = table->second.get();
    }
    if (!loadGlyph() || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return new Image(2, 2, 1, nullptr);
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const unsigned w = bitmap.width;
    const unsigned h = bitmap.rows;
    const unsigned stride = w + 2;
    std::vector<unsigned char> buffer(std::size_t(stride) * (h + 2), 0);
    const unsigned pitch = unsigned(std::abs(bitmap.pitch));
    for (unsigned row = 0; row < h; ++row) {
        // A negative pitch means the bottom row comes first in memory, so the top row is fetched
        // from the end.
        const unsigned sourceRow = bitmap.pitch >= 0 ? row : h - 1 - row;
        // Rows are stored bottom first, inside the border: with h = 3, the top row lands in row 3
        // and the bottom one in row 1, leaving rows 0 and 4 empty.
        unsigned char* target = buffer.data() + std::size_t(h - row) * stride + 1;
        std::memcpy(target, bitmap.buffer + std::size_t(sourceRow) * pitch, w);
    }
    return new Image(stride, h + 2, 1, buffer.data());
}

std::string Font::getFamilyName() const
{
    return face != nullptr && face->family_name != nullptr ? face->family_name : "";
}

std::string Font::getStyleName() const
{
    return face != nullptr && face->style_name != nullptr ? face->style_name : "";
}

Font* getDefaultFont()
{
    return getFont(FilePath(resourceDirectory() + "/OpenSans-Regular.ttf"), 0);
}

}  // namespace lm
