/*
 * Each glyph is rendered by the font into a picture and added to the atlas under its character
 * code, which later finds it for drawing. An added glyph becomes drawable after the atlas is laid
 * out.
 */
#include "lmcode/source/bitmap_font.h"

#include "lmcode/source/font.h"
#include "lmcode/source/image.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/window.h"

namespace lm {

namespace {
constexpr int kPageSize = 512;
}

BitmapFont::BitmapFont(const FilePath& fontPath, int size)
    : font(lm::getFont(fontPath, 0)), atlas(std::make_unique<TextureAtlas>(GL_ALPHA, kPageSize, kPageSize)),
      pointSize(size)
{
    for (int code = 32; code <= 127; ++code) {
        addGlyph(code);
    }
    // One layout serves all 96 glyphs; cacheGlyph needs one per new glyph.
    atlas->layoutImages();
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::addGlyph(int code)
{
    // Size and glyph are state of the font object, so both are set before taking the picture.
    font->setPointSize(pointSize);
    font->setGlyph(code);
    const std::unique_ptr<Image> picture(font->getGlyphImage());
    atlas->addImage(*picture, code);
}

void BitmapFont::cacheGlyph(int code)
{
    if (atlas->hasAddedImage(code)) {
        return;
    }
    addGlyph(code);
    atlas->layoutImages();
}

void BitmapFont::drawGlyph(int code, const Point& position, int mode)
{
    if (!atlas->hasImage(code)) {
        cacheGlyph(code);
    }
    const float scale = getScale();
    if (mode == 1) {
        atlas->drawImage(code, position, scale);
    } else {
        // At scale 2, (10, 5) becomes (20, 10).
        atlas->drawImage(code, Point(position.x * scale, position.y * scale, 0), 1.0f);
    }
}

}  // namespace lm
