/*
 * Lays out a text and paints it, either glyph by glyph or from one texture made beforehand.
 * doLayout breaks and aligns the lines and, with caching on, renders them through a frame buffer
 * into cachedTexture, whose place in points is cachedRect. draw prefers a valid texture and
 * otherwise goes through drawText, the same routine that fills the texture. Glyph and line
 * rectangles come from the last layout, so a changed text shows its new shape only after another
 * doLayout.
 */
#include "lmcode/source/text_box.h"

#include <cmath>

#include "lmcode/source/bitmap_font.h"
#include "lmcode/source/draw.h"
#include "lmcode/source/font.h"
#include "lmcode/source/frame_buffer.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/projected_hit_test.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/window.h"

namespace lm {

const char* const LM_TEXT_STYLE_REGULAR = "";
const char* const LM_TEXT_STYLE_BOLD = "b";
const char* const LM_TEXT_STYLE_ITALIC = "i";
const char* const LM_TEXT_STYLE_BOLD_ITALIC = "bi";

// Registers the default font under the regular key, since both the layout and drawText give up
// when that key has no font.
TextBox::TextBox(const Point& boxSize, bool followHeight) : autoHeight(followHeight), layout(boxSize)
{
    layout.setFont(LM_TEXT_STYLE_REGULAR, getDefaultFont());
}

TextBox::TextBox() : TextBox(Point(0, 0, 0), false) {}

TextBox::TextBox(int width) : TextBox(Point(float(width), 0, 0), true) {}

TextBox::TextBox(int width, int height) : TextBox(Point(float(width), float(height), 0), false) {}

// Defined here because the header only forward-declares Texture, and unique_ptr needs the complete
// type to delete it.
TextBox::~TextBox() = default;

// The layout stores the bare pointer and does not delete it, so the font must outlive the box and
// its copies.
void TextBox::setFont(Font* font, const std::string& key)
{
    layout.setFont(key, font);
}

void TextBox::setPadding(float left, float top, float right, float bottom)
{
    layout.paddingLeft = left;
    layout.paddingTop = top;
    layout.paddingRight = right;
    layout.paddingBottom = bottom;
}

void TextBox::setCacheToTexture(bool on)
{
    cacheToTexture = on;
    cachedTexture.reset();
}

// The order matters: alignLines moves lines that have just been placed, the node's own alignment
// is reapplied once the bounds are final, and the texture comes last because it captures the final
// glyph positions.
void TextBox::doLayout()
{
    layout.doLayout();
    layout.alignment = textAlignment;
    layout.alignLines();
    setAlignment(getAlignment());
    if (cacheToTexture) {
        renderToTexture();
    }
}

// Text bounds win over autoHeight, which wins over the set size. Text at x 10, 80 wide, with side
// paddings 4 and 6 gives x 6 and width 90 in the first case; text 40 high with paddings 3 and 5
// gives height 48 in the second.
Rect TextBox::getBounds() const
{
    const Rect text = layout.getBounds();
    if (useTextBoundsFlag) {
        return Rect(text.x - layout.paddingLeft, text.y - layout.paddingTop,
                    text.width + layout.paddingLeft + layout.paddingRight,
                    text.height + layout.paddingTop + layout.paddingBottom);
    }
    if (autoHeight) {
        return Rect(0, 0, layout.size.x, layout.paddingTop + text.height + layout.paddingBottom);
    }
    return Rect(0, 0, layout.size.x, layout.size.y);
}

bool TextBox::addDrawState(DrawState& state) const
{
    state.add(layout.getText());
    state.add(layout.getTextSize());
    state.add(layout.isRichText());
    for (const auto& [key, font] : layout.getFonts()) {
        state.add(key);
        state.add(font);
    }
    state.add(layout.size);
    state.add(layout.tracking);
    state.add(layout.leading);
    state.add(layout.alignment);
    state.add(layout.paddingLeft);
    state.add(layout.paddingRight);
    state.add(layout.paddingTop);
    state.add(layout.paddingBottom);
    state.add(layout.getNumLines());
    state.add(layout.getBounds());
    state.add(textColor);
    state.add(fillColor);
    state.add(fillEnabled);
    state.add(strokeColor);
    state.add(strokeWidth);
    state.add(useTextBoundsFlag);
    state.add(autoHeight);
    state.add(cacheToTexture);
    state.add(textAlignment);
    state.add(cachedRect);
    state.add(cachedTexture.get());
    if (cachedTexture) {
        cachedTexture->addDrawState(state);
    }
    return Object::addDrawState(state);
}

void TextBox::draw()
{
    OpenGLState& state = OpenGLState::get();
    // Every colour below takes the box's alpha: at 0 nothing would show.
    if (state.drawsNothingAt(appliedAlpha)) {
        return;
    }
    if (cachedTexture && cachedTexture->isValid()) {
        // The cache holds premultiplied colour (see renderToTexture).
        state.pushBlendState();
        state.setBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Premultiplied colour has to fade in all four channels together: at alpha 0.5 a texel of
        // 0.8 in each channel becomes 0.4 in each.
        state.setColor(Color(appliedAlpha, appliedAlpha, appliedAlpha, appliedAlpha));
        drawTexturedRect(*cachedTexture, cachedRect.x, cachedRect.y, cachedRect.width, cachedRect.height);
        state.popBlendState();
        return;
    }
    if (fillEnabled) {
        state.setColor(fillColor, appliedAlpha);
        drawFilledRect(getBounds());
    }
    if (strokeWidth >= 1) {
        state.setLineWidth(float(strokeWidth));
        state.setColor(strokeColor, appliedAlpha);
        drawStrokedRect(0, 0, layout.size.x, layout.size.y);
    }
    drawText(1);
}

void TextBox::drawText(int mode)
{
    Font* regular = layout.getFont(LM_TEXT_STYLE_REGULAR);
    if (regular == nullptr) {
        return;
    }
    OpenGLState& state = OpenGLState::get();
    const int size = layout.getTextSize();
    BitmapFont* bitmapFont = getBitmapFont(regular, size, 0);
    state.setColor(textColor, appliedAlpha);
    // Counts glyphs across all lines. The layout emits exactly one glyph per code point,
    // whitespace and line breaks included, so this index is also the code point index that
    // getAttributesAt expects; skipping a glyph without counting it would shift all later
    // formatting.
    int index = 0;
    for (unsigned lineIndex = 0; lineIndex < layout.getNumLines(); ++lineIndex) {
        for (const TextLayoutGlyph& glyph : layout.getLine(lineIndex).glyphs) {
            if (layout.isRichText()) {
                const Dictionary attributes = layout.getAttributesAt(index);
                // Set again for each glyph, so a colour ends with its range instead of running on
                // into the text behind it.
                state.setColor(attributes.has("color") ? attributes.getColor("color") : textColor, appliedAlpha);
                if (attributes.has("font")) {
                    auto* font = static_cast<Font*>(attributes.getPtr("font"));
                    if (font != nullptr) {
                        bitmapFont = getBitmapFont(font, size, 0);
                    }
                } else if (bitmapFont->getFont() != regular) {
                    bitmapFont = getBitmapFont(regular, size, 0);
                }
            }
            ++index;
            bitmapFont->drawGlyph(glyph.code, Point(glyph.bbox.x, glyph.bbox.y, 0), mode);
        }
    }
}

Rect TextBox::inkRect() const
{
    Rect area = getBounds();
    // The text can leave the box, for example with a word wider than the line, so the box alone is
    // not enough.
    area.include(layout.getBounds());
    // A glyph's picture has a one-pixel empty border and may reach past the
    // line (bearings, the last glyph's ink beyond its advance).
    const float pixel = 1.0f / getScale();
    for (unsigned lineIndex = 0; lineIndex < layout.getNumLines(); ++lineIndex) {
        for (const TextLayoutGlyph& glyph : layout.getLine(lineIndex).glyphs) {
            if (glyph.bbox.width > 0 || glyph.bbox.height > 0) {
                // Adds the empty border on both sides: at scale 2 a pixel is 0.5 points, so a box
                // 10 wide counts as 11.
                area.include(Rect(glyph.bbox.x, glyph.bbox.y, glyph.bbox.width + 2 * pixel,
                                  glyph.bbox.height + 2 * pixel));
            }
        }
    }
    return area;
}

void TextBox::renderToTexture()
{
    // Dropped first, so that each early return below leaves no outdated texture and draw falls
    // back to single glyphs.
    cachedTexture.reset();
    const float scale = getScale();
    const Rect ink = inkRect();
    // Whole pixels that cover every glyph: the origin rounded down, the far
    // edges rounded up, so no glyph at an edge loses a column or a row.
    const float left = std::floor(ink.x * scale);
    const float top = std::floor(ink.y * scale);
    const float right = std::ceil((ink.x + ink.width) * scale);
    const float bottom = std::ceil((ink.y + ink.height) * scale);
    // With scale 2, ink from x -0.3 to 10.2 spans pixels -0.6 to 20.4, rounded to -1 and 21: 22
    // pixels, which cachedRect turns back into x -0.5 and width 11.
    const unsigned pixelWidth = unsigned(right - left);
    const unsigned pixelHeight = unsigned(bottom - top);
    if (pixelWidth == 0 || pixelHeight == 0) {
        return;
    }
    cachedRect = Rect(left / scale, top / scale, float(pixelWidth) / scale, float(pixelHeight) / scale);
    FBO fbo(pixelWidth, pixelHeight);
    if (!fbo.isValid()) {
        return;
    }
    OpenGLState& state = OpenGLState::get();
    state.pushModelview();
    fbo.doSetUp(*this);
    // The frame buffer's camera maps one unit to one of its pixels; the
    // glyphs are placed in points.
    state.scale(scale, scale, 1);
    // Brings the top-left of the cached area to the buffer's origin. It follows the scale, so the
    // offset is in points: with scale 2 and cachedRect.x -0.5, a glyph at -0.5 lands on pixel 0.
    state.translate(-cachedRect.x, -cachedRect.y, 0);
    // Glyph quads overlap their neighbours (each picture has an empty border,
    // ink may reach past the advance). Replacing what is under a quad would
    // erase the neighbour's edge there, so coverage accumulates instead, as
    // premultiplied colour over the cleared (transparent) buffer.
    state.pushBlendState();
    // The colour factor multiplies by alpha as the glyph lands, which makes the result
    // premultiplied. Alpha itself uses GL_ONE, as it would otherwise be squared: coverage 0.5 over
    // an empty buffer must stay 0.5, not become 0.25.
    state.setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawText(1);
    state.popBlendState();
    fbo.doSetDown(this);
    state.popModelview();
    // The unique_ptr takes ownership of the returned texture, which has to outlast the local frame
    // buffer.
    cachedTexture.reset(fbo.copyColorTexture(0));
}

// Camera type 2 tests the point as given against the projected bounds and ignores the global flag;
// type 1 first converts a global point to local coordinates. Any other type, or an invisible box,
// is never hit.
bool TextBox::pointInside(float x, float y, float z, bool global)
{
    if (!visible) {
        return false;
    }
    const Rect bounds = getBounds();
    const int cameraType = getMatrixSet().cameraType;
    if (cameraType == 2) {
        return pointInProjectedRect(Point(x, y, z), getMatrixSet(), bounds);
    }
    if (cameraType != 1) {
        return false;
    }
    const Point local = global ? globalToLocal(Point(x, y, z)) : Point(x, y, z);
    return bounds.contains(local);
}

// The bits of showBounds combine: 8 outlines glyphs, 4 lines and 2 the whole text, so 6 shows
// lines and text. The base class runs in each case, even at 0.
void TextBox::drawBounds()
{
    if (showBounds != 0) {
        OpenGLState& state = OpenGLState::get();
        if ((showBounds & 8) != 0) {
            state.setColor(Color::lightGrey, 0.5f);
            for (unsigned lineIndex = 0; lineIndex < layout.getNumLines(); ++lineIndex) {
                for (const TextLayoutGlyph& glyph : layout.getLine(lineIndex).glyphs) {
                    drawStrokedRect(glyph.bbox);
                }
            }
        }
        if ((showBounds & 4) != 0) {
            state.setColor(Color::white, 0.6f);
            for (unsigned lineIndex = 0; lineIndex < layout.getNumLines(); ++lineIndex) {
                drawStrokedRect(layout.getBoundsForLine(lineIndex));
            }
        }
        if ((showBounds & 2) != 0) {
            state.setColor(Color::grey, 0.7f);
            drawStrokedRect(layout.getBounds());
        }
    }
    Object::drawBounds();
}

// The caller owns the result. Assigning the layout brings the placed lines along, so the duplicate
// can draw at once, but the texture is not shared: it draws single glyphs until its own doLayout
// renders one.
Object* TextBox::copy() const
{
    auto* duplicate = new TextBox();
    duplicate->textColor = textColor;
    duplicate->useTextBoundsFlag = useTextBoundsFlag;
    duplicate->autoHeight = autoHeight;
    duplicate->cacheToTexture = cacheToTexture;
    duplicate->layout = layout;
    copyInto(*duplicate);
    return duplicate;
}

int TextBox::getSizeInBytes() const
{
    return int(sizeof(TextBox)) + layout.getSizeInBytes();
}

}  // namespace lm
