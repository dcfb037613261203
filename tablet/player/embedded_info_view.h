#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view.h"
#include "tablet/player/info_popup_content.h"

namespace OVL {

// The detail strip's info popup: the show or series of a video, its season
// and episode, its description and, when one is scheduled, its next airing,
// which a tap puts into the device calendar.
class EmbeddedInfoView : public ui::View {
public:
    // Asks the schedule for a video's next airings; the answer comes later
    // on the main thread (an empty list when there is none or the request
    // failed).
    using AiringsLookup = std::function<void(const Video& video, std::function<void(std::vector<Data::Airing>)>)>;
    using CalendarRequest = std::function<void(const AiringReminder& reminder)>;
    // The tablet data store's schedule, and the calendar the show page uses.
    static AiringsLookup scheduleAirings();
    static CalendarRequest deviceCalendar();

    static constexpr double kMargin = 30;
    static constexpr double kTextWidth = 340;
    static constexpr double kBackgroundExtra = 70;

    EmbeddedInfoView(AiringsLookup airings = scheduleAirings(), CalendarRequest calendar = deviceCalendar());

    // Where the next airings come from (the store's schedule unless changed).
    void setAiringsLookup(AiringsLookup airings) { airings_ = std::move(airings); }

    // Lays out the video's texts (none: the popup keeps its last content);
    // the airing row follows when the schedule has answered.
    void setVideo(const Video* video);
    void layoutTitle(const std::string& title, const std::optional<std::string>& episode, const std::string& body,
                     const std::optional<std::string>& calendar);
    void layoutBackground();
    // The calendar row's tap: the schedule is asked again and its first
    // airing goes to the calendar; nothing when there is none.
    void setCalendarReminder();

    const Video* video() const { return video_; }
    const std::shared_ptr<ui::ImageView>& background() const { return background_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& seasonEpisode() const { return seasonEpisode_; }
    const std::shared_ptr<ui::Label>& info() const { return info_; }
    const std::shared_ptr<ui::View>& calView() const { return calView_; }
    const std::shared_ptr<ui::Label>& calDate() const { return calDate_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& calGesture() const { return calGesture_; }

private:
    std::weak_ptr<EmbeddedInfoView> weakSelf();
    void buildSubviews();
    std::shared_ptr<ui::Label> makeLabel(const char* face, double size, ui::Color color);
    void place(ui::Label& label, double y, const std::string& text);

    AiringsLookup airings_;
    CalendarRequest calendar_;
    const Video* video_ = nullptr;
    // Counts the videos shown, so that a late answer about an earlier one is dropped.
    unsigned shown_ = 0;
    std::shared_ptr<ui::ImageView> background_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::View> stroke_;
    std::shared_ptr<ui::Label> seasonEpisode_;
    std::shared_ptr<ui::Label> info_;
    std::shared_ptr<ui::View> calView_;
    std::shared_ptr<ui::Label> calDate_;
    std::shared_ptr<ui::TapGestureRecognizer> calGesture_;
};

}  // namespace OVL
