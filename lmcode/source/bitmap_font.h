#pragma once

#include <memory>

#include "lmcode/source/file_path.h"
#include "lmcode/source/point.h"
#include "lmcode/source/resource.h"
#include "lmcode/source/texture_atlas.h"

namespace lm {

class Font;

// The glyphs of a font at one point size, rendered once into an alpha
// atlas of 512 × 512 pages and drawn from it. The codes 32 to 127 are cached
// at construction; any other code is added on first draw (which packs and
// uploads the atlas again). Made and cached by the resource store; main
// thread only.
class BitmapFont : public Resource {
public:
    BitmapFont(const FilePath& fontPath, int pointSize);
    ~BitmapFont() override;

    Font* getFont() const { return font; }
    int getPointSize() const { return pointSize; }
    // Adds the glyph unless it is there, then lays the atlas out again.
    void cacheGlyph(int code);
    bool hasGlyph(int code) const { return atlas->hasImage(code); }
    // The glyph with its top-left corner at the position: mode 1 in points,
    // any other mode in pixels (the position times the screen scale).
    void drawGlyph(int code, const Point& position, int mode);

private:
    void addGlyph(int code);

    Font* font;
    std::unique_ptr<TextureAtlas> atlas;
    int pointSize;
};

}  // namespace lm
