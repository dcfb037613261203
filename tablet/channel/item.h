#pragma once

#include <memory>
#include <string>

#include "lmcode/source/color.h"
#include "lmcode/source/particle.h"

class Show;

namespace lm {
class RectShape;
class TextBox;
namespace UI {
class Button;
}
}  // namespace lm

namespace OVL {
class ImageShape;
}

namespace OVL::LiveLayer {

// Where a bubble is and how it looks there: listed by the background (0),
// floating, titled or selected in the Explore view (1 to 3), a lineup row's picture (4).
enum ItemMode { kBackgroundMode = 0, kFloatingMode = 1, kTitledMode = 2, kSelectedMode = 3, kLineupMode = 4 };

extern const std::string itemPressedMessage;         // "LIVE_LAYER_ITEM_PRESSED_MESSAGE"
extern const std::string itemReleasedMessage;        // "LIVE_LAYER_ITEM_RELEASED_MESSAGE"
extern const std::string itemInfoToggledOnMessage;   // "LIVE_LAYER_ITEM_INFO_TOGGLED_ON_MESSAGE"
extern const std::string itemInfoToggledOffMessage;  // "LIVE_LAYER_ITEM_INFO_TOGGLED_OFF_MESSAGE"

// One show of Create Your Channel: a particle that the background or the
// Explore view moves, drawn as the show's picture with a ring per matched
// topic, dots for its number of clips, a play mark and an info panel
// ("START WITH", the title, an info button, the videos line).
class Item : public lm::Particle {
public:
    // The show is the store's and outlives the bubble.
    explicit Item(Show* show);
    ~Item() override;

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void setMode(int newMode, bool animated, bool delayed);
    int mode() const { return mode_; }
    // Rings in the topic's colour when the show carries the topic (any case); true then.
    bool addTopicIfMatching(const std::string& topic, const lm::Color& color);
    // Drops the topic's rings; the last topic gone sends the bubble back to the background.
    void removeTopic(const std::string& topic);
    bool matchesTopic(const std::string& topic) const;
    int numTopics() const;
    Show* show() const { return show_; }
    lm::UI::Button* infoButton() const { return infoButton_; }
    lm::Point infoButtonPosition() const;
    void showTitle(bool animated);
    void showDetails(bool animated);
    void hideInfo(bool animated);

    // The background's scale for the bubble, 0.5 (farthest) to 1.25 (nearest).
    float depth;
    // The background's tint alpha, 0.05 (farthest) to 1.0 (nearest).
    float backgroundAlpha;
    // The blurred circle the background draws (its width sizes the move out of the background); never drawn here.
    std::unique_ptr<lm::RectShape> sizingCircle;

    lm::RectShape* dots = nullptr;
    lm::RectShape* playImage = nullptr;
    lm::Object* smallRings = nullptr;
    lm::Object* largeRings = nullptr;
    lm::Object* ringHolder = nullptr;
    lm::Object* infoPanel = nullptr;
    lm::TextBox* titleText = nullptr;
    lm::TextBox* startWithText = nullptr;
    lm::TextBox* videosLine = nullptr;
    ImageShape* image = nullptr;

    static constexpr int kImageSize = 140;

private:
    void buildInfoPanel();
    void setScale(float target, bool animated, bool delayed);
    void loadImage();
    void unloadImage();
    void layoutRings();
    void fadeInfoIn(bool animated);

    Show* show_;
    int mode_ = -1;
    bool imageLoaded = false;
    bool pressed = false;
    lm::UI::Button* infoButton_ = nullptr;
};

}  // namespace OVL::LiveLayer
