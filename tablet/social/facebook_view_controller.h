#pragma once

#include <string>

#include "tablet/social/sheet_host.h"

// The Facebook channel of the share controller: posts `message` with the
// link `url`, unshortened, through the network's posting sheet. The desktop
// has no social network application, so the network's native share dialog
// is never available and the posting sheet is the one path.
class OVLFacebookViewController : public OVL::Social::SheetHost {
public:
    std::string message;
    std::string url;

    // The sheet's result is logged only ("Facebook Result: Sent" or
    // "Facebook Result: Cancelled"); the sheet dismisses itself.
    void postToFacebook();
};
