#include "phone/shell/sharing_text_content_helper.h"

#include "platform/sdk/rating_prompt.h"

namespace ovl {

namespace {

constexpr const char* kSocialHandle = "@OrvandelyteTV";

// Catalogue texts go into the mail's HTML as text, never as markup.
std::string escapedHTML(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

OVLSharingTextContentHelper& OVLSharingTextContentHelper::sharedInstance()
{
    static OVLSharingTextContentHelper helper;
    return helper;
}

std::string OVLSharingTextContentHelper::appSharingURL() const { return sdk::RatingPrompt::shared().storePageURL(); }

std::string OVLSharingTextContentHelper::twitterTextContentForAppSharing() const
{
    return std::string("Watch full episodes, clips and tonight's line-up with the Orvandelyte Channel app from ") +
           kSocialHandle + ".";
}

std::string OVLSharingTextContentHelper::facebookTextContentForAppSharing() const
{
    return "I'm watching the Orvandelyte Channel on my phone: full episodes, clips and the whole schedule in one app.";
}

std::string OVLSharingTextContentHelper::emailSubjectTextContentForAppSharing() const
{
    return "Take a look at the Orvandelyte Channel app";
}

std::string OVLSharingTextContentHelper::emailContentTextContentForAppSharing() const
{
    return "<p>I've been using the Orvandelyte Channel app to catch up on full episodes, browse the schedule and "
           "keep a list of favourite videos.</p><p>Get it here: <a href=\"" +
           escapedHTML(appSharingURL()) + "\">Orvandelyte Channel</a></p>";
}

std::string OVLSharingTextContentHelper::twitterTextContentForVideoSharing(const OVLVideoModel&) const
{
    return std::string("Watching this on the Orvandelyte Channel app from ") + kSocialHandle + ". Come watch along!";
}

std::string OVLSharingTextContentHelper::facebookTextContentForVideoSharing(const OVLVideoModel&) const
{
    return "A video worth watching on the Orvandelyte Channel.";
}

std::string OVLSharingTextContentHelper::emailSubjectTextContentForVideoSharing(const OVLVideoModel&) const
{
    return "A video from the Orvandelyte Channel";
}

std::string OVLSharingTextContentHelper::emailContentTextContentForVideoSharing(const OVLVideoModel& video) const
{
    const std::string url = escapedHTML(video.sharingURLString());
    return "<p><b>" + escapedHTML(video.presentationTitle()) + "</b></p><p>" + escapedHTML(video.descriptionText()) +
           "</p><p><a href=\"" + url + "\">" + url + "</a></p>" + emailContentTextContentForAppSharing();
}

}  // namespace ovl
