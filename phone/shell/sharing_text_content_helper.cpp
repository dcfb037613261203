/*
 * Builds the texts for sharing the app, a show, a photo gallery or a video by Twitter, Facebook
 * and email. Short texts are mostly fixed sentences, with the Twitter ones taking the handle from
 * withHandle. Email bodies for content run the item's title, description and address through
 * innerText, which escapes them, then add the app's own promotion and wrap the whole in one html
 * element.
 */
#include "phone/shell/sharing_text_content_helper.h"

#include "platform/sdk/rating_prompt.h"

namespace ovl {

namespace {

constexpr const char* kBreak = "<br//>";

// Both parts must bring their own spaces, as in "Exploring the " and " App!", because nothing is
// added around the handle.
std::string withHandle(const char* before, const char* after)
{
    return std::string(before) + OVLSharingTextContentHelper::kSocialMediaHandle + after;
}

// "<inner text>: title<br//><br//>description<br//><br//>url", all three escaped.
std::string innerText(const char* lead, const std::string& title, const std::string& description,
                      const std::string& url)
{
    // The lead goes in unescaped, so it must already be valid HTML. An empty description still
    // leaves the breaks on both sides, four in a row.
    return std::string(lead) + escapedHTML(title) + kBreak + kBreak + escapedHTML(description) + kBreak + kBreak +
           escapedHTML(url);
}

// The text of the item's sharing URL as a URL: its absolute text, or the
// stored text when it does not parse.
std::string sharingURLText(const OVLContentItem& item)
{
    auto url = item.sharingURL();
    return url ? url->absoluteString() : item.sharingURLString();
}

}  // namespace

// Works in a single pass, so an ampersand it has just written is not escaped again: a&b becomes
// a&amp;b. Calling it on its own output would give a&amp;amp;b, so each text must be escaped
// exactly once. Bytes of multi-byte UTF-8 characters never match the cases and pass through
// unchanged.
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

OVLSharingTextContentHelper& OVLSharingTextContentHelper::sharedInstance()
{
    // Created on the first call and shared from then on; the language makes this initialisation
    // thread-safe.
    static OVLSharingTextContentHelper helper;
    return helper;
}

// The address is asked for on each call and not kept here, so the texts follow whatever the rating
// prompt currently reports.
std::string OVLSharingTextContentHelper::appSharingURL() const { return sdk::RatingPrompt::shared().storePageURL(); }

std::string OVLSharingTextContentHelper::appSharingEmailHTML() const
{
    // The address stands inside a quoted attribute, where a bare double quote would end it early,
    // hence the escaping. The result is a fragment without html tags, because callers place it
    // inside their own.
    return "Check out the <a href=\"" + escapedHTML(appSharingURL()) +
           "\">Orvandelyte Channel App</a> in the iTunes App Store.\u00A0<br//><br//> Orvandelyte Channel\u2122 is "
           "home to bold ideas, deep histories and remarkable places. This is the place for gripping stories, rich "
           "documentaries and memorable entertainment.<br//><br//>This is Orvandelyte Channel. It's worth a look.";
}

std::string OVLSharingTextContentHelper::twitterTextContentForAppSharing() const
{
    return withHandle("Exploring the ", " App!");
}

std::string OVLSharingTextContentHelper::facebookTextContentForAppSharing() const { return "Orvandelyte Channel App"; }

std::string OVLSharingTextContentHelper::emailSubjectTextContentForAppSharing() const
{
    return "Check out the Orvandelyte Channel App in the iTunes App Store";
}

std::string OVLSharingTextContentHelper::emailContentTextContentForAppSharing() const
{
    return "<html>" + appSharingEmailHTML() + "</html>";
}

std::string OVLSharingTextContentHelper::twitterTextContentForShowSharing(const OVLContentItem&) const
{
    // The item is not used, so shows and series get the same sentence.
    return withHandle("Check out this show I just found in the ", " App!");
}

std::string OVLSharingTextContentHelper::facebookTextContentForShowSharing(const OVLContentItem&) const
{
    return "Check out this show from Orvandelyte Channel.";
}

std::string OVLSharingTextContentHelper::emailSubjectTextContentForShowSharing(const OVLContentItem&) const
{
    return "Check out this show from Orvandelyte Channel";
}

std::string OVLSharingTextContentHelper::emailContentTextContentForShowSharing(const OVLContentItem& showOrSeries,
                                                                                const std::string& titleText) const
{
    // The title comes from the caller, while the description and address come from the item. The
    // gallery and video versions take all three from their model.
    auto inner = innerText("Hey, I thought you\u2019d enjoy this show from Orvandelyte Channel: ", titleText,
                           showOrSeries.descriptionText(), sharingURLText(showOrSeries));
    return "<html>" + inner + kBreak + kBreak + appSharingEmailHTML() + "</html>";
}

std::string OVLSharingTextContentHelper::twitterTextContentForGallerySharing(const OVLShowModel&) const
{
    return withHandle("Check out these photos I just found in the ", " App!");
}

std::string OVLSharingTextContentHelper::facebookTextContentForGallerySharing(const OVLShowModel& show) const
{
    // Among the Twitter, Facebook and subject texts this is the only one that depends on its item.
    // The title goes in unescaped because the sentence carries no markup.
    return "Check out these photos from " + show.seriesShowPresentationTitle() + " on Orvandelyte Channel.";
}

std::string OVLSharingTextContentHelper::emailSubjectTextContentForGallerySharing(const OVLShowModel&) const
{
    return "Check out these photos from Orvandelyte Channel";
}

std::optional<foundation::Url> OVLSharingTextContentHelper::gallerySharingURLForShow(const OVLShowModel& show) const
{
    // The fragment is added to the text before parsing, so an address ending in /show becomes
    // /show#images. The address text may be a stored string that did not parse, so the result can
    // be empty and callers must check it.
    return foundation::Url::parse(sharingURLText(show) + "#images");
}

std::string OVLSharingTextContentHelper::emailContentTextContentForGallerySharing(const OVLShowModel& show) const
{
    auto gallery = gallerySharingURLForShow(show);
    // The lead ends with "Photos from " so that the title completes the phrase. Without a gallery
    // address the last part is left empty and the rest of the message is still built.
    auto inner = innerText("Hey, I thought you\u2019d enjoy this image gallery from Orvandelyte Channel: Photos from ",
                           show.seriesShowPresentationTitle(), show.descriptionText(),
                           gallery ? gallery->absoluteString() : std::string());
    return "<html>" + inner + kBreak + kBreak + appSharingEmailHTML() + "</html>";
}

std::string OVLSharingTextContentHelper::twitterTextContentForVideoSharing(const OVLVideoModel&) const
{
    return withHandle("Check out this video I just found in the ", " App!");
}

std::string OVLSharingTextContentHelper::facebookTextContentForVideoSharing(const OVLVideoModel&) const
{
    return "Check out this video from Orvandelyte Channel.";
}

std::string OVLSharingTextContentHelper::emailSubjectTextContentForVideoSharing(const OVLVideoModel&) const
{
    return "Check out this video from Orvandelyte Channel";
}

std::string OVLSharingTextContentHelper::emailContentTextContentForVideoSharing(const OVLVideoModel& video) const
{
    auto inner = innerText("Hey, I thought you\u2019d enjoy this video from Orvandelyte Channel: ",
                           video.presentationTitle(), video.descriptionText(), sharingURLText(video));
    // The item's text is already escaped and the promotion is already HTML, so they are joined as
    // they are; escaping the whole here would show the tags as text.
    return "<html>" + inner + kBreak + kBreak + appSharingEmailHTML() + "</html>";
}

}  // namespace ovl
