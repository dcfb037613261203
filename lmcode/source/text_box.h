#pragma once

#include <memory>
#include <string>

#include "lmcode/source/color.h"
#include "lmcode/source/object.h"
#include "lmcode/source/text_box_layout.h"

namespace lm {

class Font;
class Texture;

// Style keys of a text box's fonts: regular, bold, italic, bold italic.
extern const char* const LM_TEXT_STYLE_REGULAR;
extern const char* const LM_TEXT_STYLE_BOLD;
extern const char* const LM_TEXT_STYLE_ITALIC;
extern const char* const LM_TEXT_STYLE_BOLD_ITALIC;

// The scene-graph node that shows text: plain text or rich-text markup
// (markup.h) laid out in a box of a given width (and height) with fonts
// registered by style key, drawn glyph by glyph from the fonts' glyph atlases,
// or, with caching on, as one texture rendered at each doLayout. Settings
// take effect at the next doLayout. Main thread only.
class TextBox : public Object {
public:
    TextBox();
    // Width only: the height follows the text (autoHeight).
    explicit TextBox(int width);
    TextBox(int width, int height);
    ~TextBox() override;

    Object* copy() const override;
    void draw() override;
    bool addDrawState(DrawState& state) const override;
    void drawBounds() override;
    Rect getBounds() const override;
    bool pointInside(float x, float y, float z, bool global) override;
    int getSizeInBytes() const override;

    void setFont(Font* font, const std::string& key);
    void setText(const std::string& text) { layout.setText(text); }
    const std::string& getText() const { return layout.getText(); }
    void setTextSize(int points) { layout.setTextSize(points); }
    void setRichText(bool on) { layout.setRichText(on); }
    void setTextAlignment(int code) { textAlignment = code; }
    void setSize(int width, int height) { layout.size = Point(float(width), float(height), 0); }
    void useTextBounds(bool on) { useTextBoundsFlag = on; }
    void setLeading(float factor) { layout.leading = factor; }
    void setTracking(float factor) { layout.tracking = factor; }
    void setPadding(float left, float top, float right, float bottom);
    // Drops the cached texture; with on, the next doLayout renders a new one.
    void setCacheToTexture(bool on);

    void doLayout();
    unsigned getNumLines() const { return layout.getNumLines(); }
    Rect getBoundsForLine(unsigned index) const { return layout.getBoundsForLine(index); }
    const TextBoxLayout& getLayout() const { return layout; }
    Texture* getCachedTexture() const { return cachedTexture.get(); }
    // Where the cached texture is drawn, in the box's points.
    Rect getCachedRect() const { return cachedRect; }

    Color textColor = Color::white;
    Color fillColor;
    bool fillEnabled = false;
    Color strokeColor;
    int strokeWidth = 0;
    bool useTextBoundsFlag = false;
    bool autoHeight = false;
    bool cacheToTexture = false;
    int textAlignment = 1;

private:
    TextBox(const Point& boxSize, bool followHeight);
    // mode 1 draws in points, the texture of the cache likewise (scaled to
    // the pixels its frame buffer's camera counts in).
    void drawText(int mode);
    void renderToTexture();
    // The area every glyph's picture covers, the bounds included.
    Rect inkRect() const;

    TextBoxLayout layout;
    std::unique_ptr<Texture> cachedTexture;
    Rect cachedRect;
};

}  // namespace lm
