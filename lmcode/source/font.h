#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "lmcode/source/file_path.h"
#include "lmcode/source/point.h"
#include "lmcode/source/rect.h"
#include "lmcode/source/resource.h"

typedef struct FT_FaceRec_* FT_Face;

namespace lm {

class Image;

// The metrics of one glyph at one size, in points.
struct GlyphMetrics {
    Rect bounds;
    Rect cropBounds;
    float descent = 0;
    Point bearing;
    Point advance;
};

// One font face read with FreeType. Sizes are in points: FreeType renders
// at the point size times the screen scale (72 dots per inch) and every
// metric is divided by the scale on the way out. The codes 0 to 127 are
// measured once per size into a table; other codes are loaded on demand.
//
// The current size and glyph are shared state: set both before asking.
// A font whose file is missing has no face: it logs one line when made and
// answers zero metrics and empty glyph pictures. Main thread only.
class Font : public Resource {
public:
    // encoding: a FreeType character-map tag, for example "unic" as a
    // big-endian number (FT_ENCODING_UNICODE).
    Font(const FilePath& filePath, const std::string& styleName, std::uint32_t encoding);
    ~Font() override;

    bool hasFace() const { return face != nullptr; }
    void setPointSize(int size);
    int getPointSize() const { return pointSize; }
    void setGlyph(int code) { glyph = code; }
    int getGlyph() const { return glyph; }

    Rect getGlyphBounds();
    Rect getGlyphCropBounds();
    float getGlyphDescent();
    Point getGlyphBearing();
    Point getGlyphAdvance();
    float getLineHeight() const;
    float getAscender() const;
    // The current glyph rendered as an 8-bit image with a one-pixel empty
    // border, owned by the caller; an empty 2 × 2 image without a face.
    Image* getGlyphImage();

    std::string getFamilyName() const;
    std::string getStyleName() const;
    FilePath getFilePath() const { return filePath; }

    // The "unic" tag of FreeType's Unicode character map.
    static constexpr std::uint32_t kUnicodeEncoding = 0x756e6963;

private:
    using GlyphTable = std::array<GlyphMetrics, 128>;

    GlyphMetrics currentMetrics();
    GlyphMetrics measureLoaded();
    bool loadGlyph();

    GlyphTable* currentGlyphs = nullptr;
    std::map<int, std::unique_ptr<GlyphTable>> glyphTables;
    FilePath filePath;
    std::string styleName;
    int pointSize = 0;
    int glyph = 0;
    int loadedGlyph = -1;
    FT_Face face = nullptr;
};

// The font of text boxes: resource directory + "/OpenSans-Regular.ttf".
Font* getDefaultFont();

}  // namespace lm
