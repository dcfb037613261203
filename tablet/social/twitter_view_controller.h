#pragma once

#include <memory>
#include <string>

#include "platform/social/link_shortener.h"
#include "tablet/social/sheet_host.h"

// The Twitter channel of the share controller: shortens `url`, then opens
// the tweet sheet with "<message> <link>", the short link or, when the
// shortening failed (logged with the service's status), the long one.
class OVLTwitterViewController : public OVL::Social::SheetHost {
public:
    OVLTwitterViewController();

    std::string message;
    std::string url;

    void postToTwitter();
    // The tweet sheet with the text; its result is logged only ("Tweet
    // done." or "Tweet cancelled."). It is presented whether or not an
    // account is signed in: the sheet handles that case.
    void postMessageToTwitter(const std::string& text);

private:
    void shortened(const std::string& link);

    std::unique_ptr<social::LinkShortener> shortener_;
};
