/*
 * Turns a video record into the popup's texts and, together with the airings the schedule
 * returned, into the calendar row's text and the reminder behind it. A show takes precedence over
 * a series for titles, descriptions and addresses. An empty airing list yields no value rather
 * than an empty text.
 */
#include "tablet/player/info_popup_content.h"

#include <cstdio>

namespace OVL {

InfoPopupTexts infoPopupTexts(const Video& video)
{
    InfoPopupTexts texts;
    if (video.show != nullptr) {
        texts.title = video.show->fullPresentationTitle;
        texts.body = video.show->description;
    } else if (video.series != nullptr) {
        texts.title = video.series->presentationTitle;
        texts.body = video.series->description;
    } else {
        texts.title = video.title;
        texts.body = video.description;
    }
    if (video.show != nullptr && video.series != nullptr) {
        // Widened, so that the largest numbers a record holds count on.
        char line[64];
        // Stored numbers count from 0, so season 0 and episode 4 read "Season 1, Episode 5". Two
        // numbers of 20 characters make 57 in all, which fits the buffer with its terminator.
        std::snprintf(line, sizeof line, "Season %lld, Episode %lld", static_cast<long long>(video.show->seasonNum) + 1,
                      static_cast<long long>(video.show->episodeNum) + 1);
        texts.seasonEpisode = line;
    }
    return texts;
}

bool hasAirings(const Video& video) { return video.show != nullptr || video.series != nullptr; }

std::optional<std::string> airingText(const std::vector<Data::Airing>& airings)
{
    if (airings.empty()) return std::nullopt;
    return airings.front().dayLabel + ", " + airings.front().timeText;
}

std::optional<AiringReminder> airingReminder(const Video& video, const std::vector<Data::Airing>& airings)
{
    // The hasAirings test is what lets the else branch below use video.series without a null
    // check.
    if (airings.empty() || !hasAirings(video)) return std::nullopt;
    const Data::Airing& first = airings.front();
    AiringReminder reminder{"", first.dateText, first.runtimeMillis, ""};
    if (video.show != nullptr) {
        reminder.title = video.show->fullPresentationTitle;
        reminder.address = video.show->shareURL();
    } else {
        reminder.title = video.series->title;
        reminder.address = video.series->shareURL();
    }
    return reminder;
}

}  // namespace OVL
