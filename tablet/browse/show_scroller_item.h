#pragma once

#include <string>

#include "lmcode/source/button.h"
#include "lmcode/source/color.h"

class Series;
class Show;

namespace lm {
class TextBox;
}

namespace OVL {
class ImageShape;
}

namespace OVL::ShowScroller {

// A tile of the focus scroller: the show's or series' picture to the left
// of its origin and a text group (rule, title, body) to the right. The
// scroller scales, fades, activates and sorts it; subclasses write its
// texts (makeText) and its sort key.
class Item : public lm::UI::Button {
public:
    explicit Item(Show* itemShow);
    explicit Item(Series* itemSeries);
    ~Item() override;

    void updateState() override;
    virtual void activate(bool load);
    virtual void setScale(float s);
    virtual std::string sortKey() const;
    virtual void makeImage();
    virtual void loadImage();
    virtual void makeText();

    void deactivate();
    void fitBackground();

    int tileWidth;
    int textTop = 25;
    int textWidth;
    int textGap = 10;
    float fadeScale = 0.85f;
    float scale = 1.0f;
    int imageWidth = 500;
    int imageHeight = 217;
    OVL::ImageShape* image = nullptr;
    lm::Color titleColor;
    lm::Color titlePressedColor;
    lm::Object* textGroup = nullptr;
    lm::TextBox* titleText = nullptr;
    lm::TextBox* bodyText = nullptr;
    Show* show = nullptr;
    Series* series = nullptr;
    bool isSeries = false;

protected:
    // The alpha of what fades with the body text at scale s: 1 at full size,
    // 0 at fadeScale; below 0 it is hidden.
    float bodyAlpha(float s) const;

private:
    void setUpButton();
};

}  // namespace OVL::ShowScroller
