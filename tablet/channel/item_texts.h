#pragma once

#include <cstddef>
#include <string>

class Show;

namespace OVL::LiveLayer {

// The longest title a bubble shows whole, in bytes of UTF-8.
inline constexpr std::size_t kShortTitleLimit = 30;

// A title shortened for a titled bubble: whole up to 30 bytes, otherwise cut
// at a word with "..." appended (see Browse::cutAtWord); a first word longer
// than 30 bytes gives its first 30 bytes, never splitting a character.
std::string shortTitle(const std::string& title);
// All of the show's videos' running time: "1h 2m", "5m 30s", "0m 0s".
std::string runningTimeText(const Show& show);
// "1 VIDEO" for 0 or 1, "7 VIDEOS" from 2 on.
std::string videoCountText(std::size_t count);
// The bubble's line: "7 VIDEOS | 1h 2m running time", the clip count and every video's time.
std::string videosText(const Show& show);
// The lineup row's line: "12 VIDEOS | 1h 5m", every video counted.
std::string rowSubtitleText(const Show& show);
// The info popup's line: "12 VIDEOS | 1h 5m running time", every video counted.
std::string popupSubtitleText(const Show& show);

}  // namespace OVL::LiveLayer
