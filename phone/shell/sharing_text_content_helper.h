#pragma once

#include <memory>
#include <string>

#include "phone/data/video_model.h"

namespace ovl {

// The texts of the share sheet for the application and for a video.
class OVLSharingTextContentHelper {
public:
    static OVLSharingTextContentHelper& sharedInstance();

    std::string twitterTextContentForAppSharing() const;
    std::string facebookTextContentForAppSharing() const;
    std::string emailSubjectTextContentForAppSharing() const;
    std::string emailContentTextContentForAppSharing() const;  // HTML
    std::string appSharingURL() const;                         // the store page

    std::string twitterTextContentForVideoSharing(const OVLVideoModel& video) const;
    std::string facebookTextContentForVideoSharing(const OVLVideoModel& video) const;
    std::string emailSubjectTextContentForVideoSharing(const OVLVideoModel& video) const;
    // HTML: the video's title, description and sharing URL, then the
    // application's own sharing text.
    std::string emailContentTextContentForVideoSharing(const OVLVideoModel& video) const;
};

}  // namespace ovl
