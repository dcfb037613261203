#pragma once

#include <string>
#include <vector>

#include "lmcode/source/object.h"
#include "lmcode/source/point.h"

namespace lm::UI {
class Button;
}
namespace lm {
class RectShape;
}

namespace OVL::LiveLayer {

class Tag;

extern const std::string tagScrollerAddedMessage;    // "OVL_LIVE_LAYER_TAG_SCROLLER_ADDED_MESSSAGE" {"tag"}
extern const std::string tagScrollerRemovedMessage;  // "OVL_LIVE_LAYER_TAG_SCROLLER_REMOVED_MESSSAGE" {"tag"}
extern const std::string tagScrollerShowMessage;     // "OVL_LIVE_LAYER_TAG_SCROLLER_SHOW_MESSAGE"
extern const std::string tagScrollerHideMessage;     // "OVL_LIVE_LAYER_TAG_SCROLLER_HIDE_MESSAGE"

// Whether a's topic comes before b's: lower-case names byte by byte, a common prefix putting the shorter first.
bool compareTags(const Tag* a, const Tag* b);

// The topic list at the right edge: a column of tags in name order that
// slides in and out, scrolls with a rubber band and a fling, and lets a tag
// be pulled out to the left (never a fourth one while three are out). It
// owns the tags while they are in it.
class TagScroller : public lm::Object {
public:
    explicit TagScroller(const std::vector<std::string>& topics);

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void show(bool animated, bool delayed);
    void hide(bool animated);
    void showListButton();
    void hideListButton();
    lm::UI::Button* listButton() const { return listButton_; }
    void addTag(Tag* tag);
    void removeTag(Tag* tag);
    void restack();
    void scrollTo(float y, bool animated);
    void spreadFrom(Tag* tag, float x);

    const std::vector<Tag*>& tags() const { return tags_; }
    lm::Object* container() const { return container_; }

    static constexpr float kPullOutX = -110.0f;

private:
    float scrollTarget(float y) const;
    bool holds(const lm::Object* sender) const;

    lm::UI::Button* listButton_ = nullptr;
    lm::RectShape* touchArea = nullptr;
    lm::Object* container_ = nullptr;
    std::vector<Tag*> tags_;
    bool scrolling = false;
    lm::Point previousPoint;
    lm::Point tagTouchPoint;
    lm::Point lastPoint;
};

}  // namespace OVL::LiveLayer
