#pragma once

#include <string>
#include <vector>

#include "lmcode/source/object.h"

namespace lm {
class TextBox;
namespace UI {
class RadioButton;
class RadioButtonSet;
}  // namespace UI
}  // namespace lm

namespace OVL::LiveLayer {

class Tag;

extern const std::string hudTagReleasedMessage;      // "OVL_LIVE_LAYER_HUD_TAG_RELEASED_MESSAGE" {"tag"}
extern const std::string viewLineupPressedMessage;   // "OVL_LIVE_LAYER_VIEW_LINEUP_PRESSED_MESSAGE"
extern const std::string returnToTopicsMessage;      // "OVL_LIVE_LAYER_RETURN_TO_TOPICS_MESSAGE"

// "YOUR CHANNEL" at the top left: the chosen tags (at most three), the
// shows, videos and running time they match, and the toggle between
// exploring and the lineup. It slides in with the first chosen topic and
// out with the last; it holds the tags while they are chosen.
class HUD : public lm::Object {
public:
    HUD();

    void eventHandler(lm::Event&) override {}
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void slideIn();
    void slideOut(bool animated);
    void addTag(Tag* tag);
    int releaseTag(Tag* tag);
    int numTags() const { return int(chosenTags.size()); }
    const std::vector<Tag*>& tags() const { return chosenTags; }
    void setShowsMatched(const std::string& text);
    void setTotalVideos(const std::string& text);
    void setRunningTime(const std::string& text);
    void selectExplore();
    void reset();

    // The value and the label of a statistic row (0 shows, 1 videos, 2 time).
    lm::TextBox* rowValue(int row) const;
    lm::TextBox* rowLabel(int row) const;
    lm::Object* tagsHolder() const { return tagsHolder_; }
    lm::Object* statisticsHolder() const { return statisticsHolder_; }
    lm::UI::RadioButtonSet* modeToggle() const { return modeToggle_; }
    lm::UI::RadioButton* lineupButton() const { return lineupButton_; }
    lm::UI::RadioButton* exploreButton() const { return exploreButton_; }

    static constexpr float kShownX = 28;
    static constexpr float kWidth = 221;

private:
    void stackTags();
    void layout();
    void setRow(int row, const std::string& text);
    void setTagStates(int state);

    lm::TextBox* title = nullptr;
    lm::Object* statisticsHolder_ = nullptr;
    lm::Object* rows[3] = {};
    lm::Object* tagsHolder_ = nullptr;
    std::vector<Tag*> chosenTags;
    lm::UI::RadioButtonSet* modeToggle_ = nullptr;
    lm::UI::RadioButton* lineupButton_ = nullptr;
    lm::UI::RadioButton* exploreButton_ = nullptr;
};

}  // namespace OVL::LiveLayer
