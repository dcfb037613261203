#pragma once

#include <random>
#include <string>
#include <vector>

#include "lmcode/source/color.h"
#include "tablet/core/scene.h"

namespace OVL {
class MainView;
}
namespace OVL::Data {
class Store;
}

namespace lm {
class RectShape;
class TextBox;
}  // namespace lm

namespace OVL::LiveLayer {

class Background;
class FreeArrangeView;
class HUD;
class Item;
class Tag;
class TagScroller;
namespace LineupView {
class View;
}

struct PaletteEntry {
    lm::Color color;
    bool free = true;
};

// "Create Your Channel", scene 0: topics dragged out of the list at the
// right make every matching show leave the drifting background and float
// as a bubble in the Explore view; up to three chosen topics sit in the
// heads-up display, which counts what they match; "VIEW YOUR LINEUP" lines
// the matched shows up to be played, "RETURN TO TOPICS" floats them again.
// The scene owns every bubble and the topics' colours; the other pieces
// talk to it through messages.
class Scene : public OVL::Scene {
public:
    explicit Scene(Data::Store& store);
    ~Scene() override;

    void transitionOut(int direction) override;
    std::string sceneTitle() const override { return "Create Your Channel"; }
    void eventHandler(lm::Event&) override {}
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    bool inLineupMode() const { return !lineupItems.empty(); }
    const std::vector<Item*>& items() const { return items_; }
    const std::vector<PaletteEntry>& palette() const { return palette_; }

    Background* background = nullptr;
    FreeArrangeView* exploreView = nullptr;
    LineupView::View* lineupView = nullptr;
    lm::TextBox* prompt = nullptr;
    lm::RectShape* glow = nullptr;
    HUD* hud = nullptr;
    TagScroller* tagScroller = nullptr;
    lm::RectShape* hudPopup = nullptr;
    lm::RectShape* listPopup = nullptr;

    static constexpr float kPopupFadeTime = 0.5f;
    static constexpr float kPopupHoldTime = 2.5f;

private:
    void buildPrompt();
    void buildItems(Data::Store& store);
    void buildPopups();
    void subscribe();
    void addTopic(Tag* tag);
    void removeTopic(Tag* tag);
    lm::Color takeFreeColor();
    void releaseColor(const lm::Color& color);
    void updateCounts();
    void showLineup();
    void showExplore();
    void showGlow(const lm::Color& color);
    void hideGlow();
    void showTooManyTopics();
    void hideTooManyTopics(int seconds);
    void onTransitionInFinished();
    void dropFreeTag(Tag* tag, const lm::Point& touchPos);
    void selectCandidateFor(Tag* tag);
    void slideListIn();
    // The main view whose scene this is (MainView::instance() would make one where there is none).
    const MainView* holdingMainView() const;

    std::vector<Item*> items_;
    std::vector<Item*> lineupItems;
    lm::Point lastTouch;
    std::vector<PaletteEntry> palette_;
    std::mt19937 shuffleSource;
};

}  // namespace OVL::LiveLayer
