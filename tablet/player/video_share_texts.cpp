/*
 * Builds the mail and tweet wording by joining fixed sentences with the caller's values.
 */
#include "tablet/player/video_share_texts.h"

#include "lmcode/source/markup.h"

namespace OVL {

VideoMail videoShareMail(const Video& video)
{
    // Fields are escaped one by one; escaping the joined body would turn its own markup into
    // visible text.
    return {kVideoShareLine, "<p>Hey, I thought you'd enjoy this video from Orvandelyte Channel:</p><p>" +
                                       lm::escapeMarkup(video.title) + "<br/>" + lm::escapeMarkup(video.description) +
                                       "</p>"};
}

std::string videoTweetText(const std::string& handle)
{
    return "Check out this video I just found in the " + handle + " app!";
}

}  // namespace OVL
