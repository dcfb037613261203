#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lmcode/source/object.h"
#include "platform/foundation/date.h"
#include "tablet/data/globals.h"

namespace lm {
class GeometryMask;
class RectShape;
class TextBox;
}  // namespace lm

namespace OVL::Data {
class Schedule;
struct Airing;
}  // namespace OVL::Data

namespace OVL::HomeScreen {

// The home screen's schedule strip: the on-air picture followed by one of
// two lines. "TONIGHT" with up to three of the evening's airings scrolls
// from right to left inside a clipped window; then "AIRING NOW" with the
// programme on now (and the viewer's channel) stays for five seconds; then
// tonight again. A tap switches between the two at once.
class ScheduleScroller : public lm::Object {
public:
    static const std::string scrollFinishedMessageName;  // "TONIGHT_SCROLLING_FINISHED_MESSAGE"
    static const char* const onAirImage;                 // "images/3_Homepage/onair_down.png"

    ScheduleScroller();
    ~ScheduleScroller() override;

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    // Rebuilds both lines from the schedule and starts with tonight.
    void refresh();
    void setMode(int newMode);
    void toggle();

    // Where the strip reads its data: the store's schedule, the viewer's
    // channel and the wall clock unless a test gives others.
    std::function<const Data::Schedule*()> scheduleSource;
    std::function<std::string()> channelSource;
    std::function<foundation::Date()> now;

    int mode = -1;
    int scrollTime = 10;
    int switchInterval = 5;
    int lastSwitch = 0;
    int iconGap = 16;
    lm::RectShape* onAirIcon = nullptr;
    int lineY = 3;
    int textGap = 4;
    lm::Object* airingNowLine = nullptr;
    int windowWidth = OVL::columnWidth * 7 + 14;
    int windowHeight = 20;
    std::string scrollFinishedMessage = scrollFinishedMessageName;
    lm::Object* tonightLine = nullptr;
    lm::Object* tonightStrip = nullptr;
    lm::Object* tonightWindow = nullptr;
    // The clip rectangle, owned by the window's mask.
    lm::RectShape* tonightMask = nullptr;
    bool pressed = false;

private:
    void buildAiringNowLine();
    void buildTonightLine();

    std::unique_ptr<lm::GeometryMask> mask_;
};

// A text of the strip: a 1000-point box of automatic height in the regular
// face and size of the given font, cached to a texture, its bounds following
// the laid-out text.
lm::TextBox* makeText(const std::string& text, const OVL::FontSpec& spec);

// The airing's name on the home screen: the show's full presentation title,
// or the series' presentation title for an airing of a series alone.
std::string airingName(const Data::Airing& airing);

}  // namespace OVL::HomeScreen
