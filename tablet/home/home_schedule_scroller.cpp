/*
 * Fills the schedule strip's two lines from the schedule and alternates between them. refresh()
 * builds both and enters mode 1, in which the tonight strip slides left behind a fixed mask. The
 * end of that tween arrives in messageHandler(), which toggles to mode 0, the airing-now line;
 * update() toggles back by the clock, and a tap goes through the same toggle(). Until refresh() or
 * setMode() has run, mode is -1 and neither update() nor toggle() switches anything.
 */
#include "tablet/home/home_schedule_scroller.h"

#include "lmcode/source/easing.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/event.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/text_box.h"
#include "tablet/core/bundle_path.h"
#include "tablet/data/records.h"
#include "tablet/data/schedule.h"
#include "tablet/data/store.h"

namespace OVL::HomeScreen {

const std::string ScheduleScroller::scrollFinishedMessageName = "TONIGHT_SCROLLING_FINISHED_MESSAGE";
const char* const ScheduleScroller::onAirImage = "images/3_Homepage/onair_down.png";

namespace {

constexpr float kScrollDelay = 0.5f;
constexpr float kScrollOvershoot = 50.0f;
constexpr int kTonightHour = 20;
constexpr int kTonightCount = 3;
constexpr float kValueGap = 5.0f;

int clockSeconds() { return int(lm::getElapsedTime()); }

}  // namespace

lm::TextBox* makeText(const std::string& text, const OVL::FontSpec& spec)
{
    auto* box = new lm::TextBox(1000);
    box->setFont(lm::getFont(OVL::bundlePath(spec.file), 0), lm::LM_TEXT_STYLE_REGULAR);
    box->setTextSize(spec.size);
    box->setText(text);
    box->setCacheToTexture(true);
    box->useTextBounds(true);
    // Laid out at once, because callers read getWidth() straight away to place the next text.
    box->doLayout();
    return box;
}

std::string airingName(const Data::Airing& airing)
{
    // A show wins over a series. With neither the name is empty, which both line builders treat as
    // nothing to show.
    if (airing.show) return airing.show->fullPresentationTitle;
    if (airing.series) return airing.series->presentationTitle;
    return std::string();
}

ScheduleScroller::ScheduleScroller()
    : scheduleSource([] { return Data::Store::instance().schedule(); }),
      channelSource([] { return Data::Store::instance().channelFinderChannel(); }),
      now([] { return foundation::Date::now(); })
{
    // The icon comes first because its width sets where both lines start: an icon 60 wide plus
    // iconGap 16 puts them at x 76.
    onAirIcon = addChild(new lm::RectShape(OVL::bundlePath(onAirImage), 0, lm::LM_TEX_FIT_NONE,
                                           lm::LM_ALIGN_TOP_LEFT));
    const lm::Point linePosition(onAirIcon->getWidth() + float(iconGap), float(lineY), 0.0f);

    airingNowLine = addChild(new lm::Object());
    airingNowLine->position = linePosition;

    tonightLine = new lm::Object();
    tonightLine->position = linePosition;
    lm::TextBox* label = tonightLine->addChild(makeText("TONIGHT", OVL::medium13));
    tonightWindow = tonightLine->addChild(new lm::Object());
    tonightWindow->position = lm::Point(label->getWidth() + float(textGap), 0.0f, 0.0f);
    tonightMask = new lm::RectShape(float(windowWidth), float(windowHeight), 0);
    mask_ = std::make_unique<lm::GeometryMask>(tonightMask, true, false);
    // The mask sits on the window and only the strip inside it moves, so the clip stands still
    // while the texts slide through it.
    tonightWindow->addModifier(mask_.get());
    tonightStrip = tonightWindow->addChild(new lm::Object());
    addChild(tonightLine);

    addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT);
}

ScheduleScroller::~ScheduleScroller()
{
    // The window goes with the children; its mask must not outlive it in its list.
    tonightWindow->removeModifier(mask_.get(), false);
}

void ScheduleScroller::refresh()
{
    buildAiringNowLine();
    buildTonightLine();
    // Comes after the builders, since the scroll's end is worked out from the width of the
    // finished strip.
    setMode(1);
    lastSwitch = clockSeconds();
}

void ScheduleScroller::buildAiringNowLine()
{
    // Cleared before the checks, so that without a schedule, a current airing or a usable name the
    // line stays empty instead of keeping the last programme.
    airingNowLine->removeAllChildren(true);
    const Data::Schedule* schedule = scheduleSource();
    const Data::Airing* current = schedule ? schedule->currentAiring(now()) : nullptr;
    const std::string name = current ? airingName(*current) : std::string();
    if (name.size() <= 1) {
        return;
    }
    lm::TextBox* label = makeText("AIRING NOW", OVL::medium13);
    lm::TextBox* value = makeText(name, OVL::book13);
    const std::string channel = channelSource();
    if (!channel.empty()) {
        value->setText(name + " on channel " + channel);
        // The text has changed since makeText() laid it out, so it needs a second layout.
        value->doLayout();
    }
    value->position.x = label->getWidth() + kValueGap;
    airingNowLine->addChild(label);
    airingNowLine->addChild(value);
}

void ScheduleScroller::buildTonightLine()
{
    tonightStrip->removeAllChildren(true);
    const Data::Schedule* schedule = scheduleSource();
    if (!schedule) {
        return;
    }
    float x = 0.0f;
    for (const Data::Airing* airing : schedule->airingsFrom(kTonightHour, 0, kTonightCount, now())) {
        const std::string name = airingName(*airing);
        // x moves on only for an airing that is added, so a skipped one leaves no gap. An entry
        // 200 wide at x 0 puts the next at 204, textGap being 4.
        if (name.size() <= 1) {
            continue;
        }
        auto* entry = new lm::Object();
        lm::TextBox* time = entry->addChild(makeText(airing->timeText, OVL::medium13));
        lm::TextBox* title = entry->addChild(makeText(name, OVL::book13));
        title->position.x = time->getWidth() + float(textGap);
        entry->position.x = x;
        tonightStrip->addChild(entry);
        x += entry->getWidth() + float(textGap);
    }
}

void ScheduleScroller::setMode(int newMode)
{
    // Asking for the current mode changes nothing, so a scroll under way is not started over.
    if (newMode == mode) {
        return;
    }
    if (newMode == 1) {
        airingNowLine->visible = false;
        tonightLine->visible = true;
        tonightStrip->position = lm::Point();
        lm::Tween<lm::Point>& scroll = tonightStrip->positionTween;
        scroll.reset();
        scroll.startValue = tonightStrip->position;
        // The strip travels its own width plus the overshoot: 400 wide, it stops at x -450. The
        // duration does not depend on the width, so a longer line moves faster.
        scroll.endValue = lm::Point(-kScrollOvershoot - tonightStrip->getWidth(), 0.0f, 0.0f);
        scroll.setTweenFunction(lm::linearFunc).setDuration(float(scrollTime)).setDelay(kScrollDelay);
        scroll.setNotification(this, scrollFinishedMessage);
        scroll.start();
    } else if (newMode == 0) {
        airingNowLine->visible = true;
        tonightLine->visible = false;
    }
    mode = newMode;
}

void ScheduleScroller::toggle()
{
    if (mode == 1) {
        airingNowLine->visible = true;
        tonightLine->visible = false;
        mode = 0;
    } else if (mode == 0) {
        setMode(1);
    }
    lastSwitch = clockSeconds();
}

void ScheduleScroller::update()
{
    // Both times are cut to whole seconds and the comparison is strict, so the line stays between
    // five and six seconds: switched at 10.9 (kept as 10) or at 10.0, it goes at 16.
    if (clockSeconds() - lastSwitch > switchInterval && mode == 0) {
        toggle();
    }
}

void ScheduleScroller::eventHandler(lm::Event& event)
{
    if (event.type == lm::LM_TOUCH_BEGAN_INSIDE_EVENT) {
        pressed = true;
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        // The end event also comes for touches that began elsewhere; pressed lets through only
        // those that began on the strip.
        if (pressed) {
            toggle();
        }
        pressed = false;
    }
}

void ScheduleScroller::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object*)
{
    if (message == scrollFinishedMessage) {
        toggle();
    }
}

}  // namespace OVL::HomeScreen
