#pragma once

#include <string>

#include "tablet/data/records.h"

namespace OVL {

// What the player's share bar hands the share controller for a video. The
// mail's HTML body carries the video's title and description escaped, so
// feed text with quotes or markup reads as text in the mail.
struct VideoMail {
    std::string subject;
    std::string htmlBody;
};
VideoMail videoShareMail(const Video& video);
// "Check out this video I just found in the <handle> app!"
std::string videoTweetText(const std::string& handle);
// The mail's subject and the Facebook message.
inline constexpr const char* kVideoShareLine = "Check out this video from Orvandelyte Channel.";

}  // namespace OVL
