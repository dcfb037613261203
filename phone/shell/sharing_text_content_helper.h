#pragma once

#include <optional>
#include <string>

#include "services/data/content_item.h"
#include "services/data/show_model.h"
#include "services/data/video_model.h"
#include "platform/foundation/url.h"

namespace ovl {

// The text as HTML text, never markup: & < > " and ' become entities.
std::string escapedHTML(const std::string& text);

// The texts the share sheet offers for the application, a show or series,
// a show's photo gallery and a video: a Twitter text, a Facebook text, a
// mail subject and an HTML mail body each. Keeps no state: every call
// builds new strings. Catalogue texts and URLs go into the mail bodies
// HTML-escaped, so a description cannot inject markup into the mail.
class OVLSharingTextContentHelper {
public:
    // The channel's account on the social network; fills every Twitter text.
    static constexpr const char* kSocialMediaHandle = "@OrvandelyteTV";

    static OVLSharingTextContentHelper& sharedInstance();

    std::string twitterTextContentForAppSharing() const;
    std::string facebookTextContentForAppSharing() const;
    std::string emailSubjectTextContentForAppSharing() const;
    std::string emailContentTextContentForAppSharing() const;
    // The application's page in the store.
    std::string appSharingURL() const;
    // The application blurb that closes every mail body.
    std::string appSharingEmailHTML() const;

    std::string twitterTextContentForShowSharing(const OVLContentItem& showOrSeries) const;
    std::string facebookTextContentForShowSharing(const OVLContentItem& showOrSeries) const;
    std::string emailSubjectTextContentForShowSharing(const OVLContentItem& showOrSeries) const;
    // `titleText` is the title the show page displays for the item.
    std::string emailContentTextContentForShowSharing(const OVLContentItem& showOrSeries,
                                                      const std::string& titleText) const;

    std::string twitterTextContentForGallerySharing(const OVLShowModel& show) const;
    std::string facebookTextContentForGallerySharing(const OVLShowModel& show) const;
    std::string emailSubjectTextContentForGallerySharing(const OVLShowModel& show) const;
    std::string emailContentTextContentForGallerySharing(const OVLShowModel& show) const;
    // The show's sharing URL with "#images" appended; none when that is no URL.
    std::optional<foundation::Url> gallerySharingURLForShow(const OVLShowModel& show) const;

    std::string twitterTextContentForVideoSharing(const OVLVideoModel& video) const;
    std::string facebookTextContentForVideoSharing(const OVLVideoModel& video) const;
    std::string emailSubjectTextContentForVideoSharing(const OVLVideoModel& video) const;
    std::string emailContentTextContentForVideoSharing(const OVLVideoModel& video) const;
};

}  // namespace ovl
