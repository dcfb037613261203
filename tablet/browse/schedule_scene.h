#pragma once

#include <functional>
#include <string>

#include "platform/foundation/date.h"
#include "tablet/browse/show_scroller_scene.h"

namespace lm {
class TextBox;
}

namespace OVL::Data {
class Schedule;
}

namespace OVL::ScheduleView {

// Scene 6, "SCHEDULE": one menu entry per day of the schedule above the
// focus scroller of that day's airings. Switching days keeps about the
// time of day that was in focus; coming in focuses the airing on the air.
class Scene : public ShowScroller::Scene {
public:
    explicit Scene(const Data::Schedule* schedule);

    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void transitionIn(int direction) override;
    void buildMenu() override;
    void showMenuEntry(int index) override;

    // The clock the airing on the air is looked up by (tests set their own).
    std::function<foundation::Date()> now = [] { return foundation::Date::now(); };
    std::string timeNote = "All times are ET/PT";
    lm::TextBox* timeNoteText = nullptr;

private:
    void makeTimeNote();
    void focusTimeOfDay(int hour, int minute);

    const Data::Schedule* schedule_;
};

}  // namespace OVL::ScheduleView
