/*
 * Builds the short strings that the channel's bubbles, rows and popup show from a show's title,
 * counts and duration. The longer lines are assembled from videoCountText and runningTimeText, so
 * a change to either wording reaches all of them.
 */
#include "tablet/channel/item_texts.h"

#include "tablet/browse/featured_item.h"
#include "tablet/browse/word_cut.h"
#include "tablet/data/records.h"

namespace OVL::LiveLayer {

std::string shortTitle(const std::string& title)
{
    std::string cut = Browse::cutAtWord(title, kShortTitleLimit);
    // A bare "..." means that no whole word was kept, which is the one case handled below.
    if (cut != "...") return cut;
    // Not even the first word fits: its first 30 bytes, ending before a character that would be split.
    std::size_t end = kShortTitleLimit;
    while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
    // If a three-byte character fills bytes 29 to 31, byte 30 is a continuation byte, so end steps
    // back to 29 and the title keeps 29 bytes before the dots.
    return title.substr(0, end) + "...";
}

std::string runningTimeText(const Show& show) { return Featured::formatRunningTime(show.totalDuration(false)); }

std::string videoCountText(std::size_t count) { return std::to_string(count) + (count <= 1 ? " VIDEO" : " VIDEOS"); }

std::string videosText(const Show& show)
{
    return videoCountText(show.clips.size()) + " | " + runningTimeText(show) + " running time";
}

std::string rowSubtitleText(const Show& show) { return videoCountText(show.videos.size()) + " | " + runningTimeText(show); }

std::string popupSubtitleText(const Show& show) { return rowSubtitleText(show) + " running time"; }

}  // namespace OVL::LiveLayer
