#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tablet/data/records.h"
#include "tablet/data/schedule.h"

namespace OVL {

// What the detail strip's info popup says about a video: its show's full
// presentation title and description, or its series' presentation title and
// description; "Season s, Episode e" (counted from 1) only for an episode of
// a series. A video with neither show nor series is described by its own
// title and description.
struct InfoPopupTexts {
    std::string title;
    std::optional<std::string> seasonEpisode;
    std::string body;

    bool operator==(const InfoPopupTexts&) const = default;
};
InfoPopupTexts infoPopupTexts(const Video& video);

// Whether the popup has anything to ask the schedule: a show or a series.
bool hasAirings(const Video& video);
// The calendar row's text, the first airing's "day, time"; none without one.
std::optional<std::string> airingText(const std::vector<Data::Airing>& airings);

// The calendar entry of the first airing: the show's full presentation title
// and page, or the series' title (not its presentation title) and page.
struct AiringReminder {
    std::string title;
    std::string startDateText;
    int runtimeMillis = 0;
    std::string address;

    bool operator==(const AiringReminder&) const = default;
};
std::optional<AiringReminder> airingReminder(const Video& video, const std::vector<Data::Airing>& airings);

}  // namespace OVL
