#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/button.h"
#include "lmcode/source/point.h"

class Series;
class Show;

namespace lm {
class GeometryMask;
class RectShape;
class TextBox;
}  // namespace lm

namespace OVL::ShowPage {

// The series page's left column: a draggable list with the series entry
// ("Series Description") and then every episode, newest season first and
// last episode first within a season. The entry of the page's content is
// highlighted; tapping another announces its series or show as
// "EPISODE_SCROLLER_BUTTON_PRESSED_MESSAGE". Only entries in the visible
// band are drawn.
class EpisodeScroller : public lm::Object {
public:
    static const std::string buttonPressedMessage;  // "EPISODE_SCROLLER_BUTTON_PRESSED_MESSAGE"

    // One entry: an upper-case title over a subtitle, column wide, 76 high.
    class Button : public lm::UI::Button {
    public:
        Button(const std::string& title, const std::string& subtitle, int width);
        void updateState() override;

        int buttonHeight = 76;
        int verticalPadding = 21;
        int horizontalPadding = 28;
        lm::TextBox* titleText = nullptr;
        lm::TextBox* subtitleText = nullptr;
    };

    explicit EpisodeScroller(int columnWidth);
    ~EpisodeScroller() override;

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    // Fills the list; the current show's entry is selected, the series
    // entry when there is none or it is not among the episodes.
    void build(Series* series, Show* current);
    void clear();
    void setHeight(float h);
    void settle(bool animated);

    int width;
    std::vector<Button*> buttons;
    Button* selected = nullptr;
    lm::RectShape* background = nullptr;
    lm::RectShape* clipShape = nullptr;
    lm::Object* list = nullptr;
    lm::Point firstTouch;
    lm::Point lastTouch;
    bool dragging = false;

private:
    Button* addEntry(const std::string& title, const std::string& subtitle, const char* key, void* record, float y);

    std::unique_ptr<lm::GeometryMask> mask_;
};

}  // namespace OVL::ShowPage
