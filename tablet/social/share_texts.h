#pragma once

#include <string>

namespace OVL::Social {

// The texts that end every share mail (the application's store page, the
// channel's promotional description and motto) and the channel's account
// on Twitter. Settings of the share texts; tests change them.
struct ShareTexts {
    std::string storePageURL;
    std::string description;
    std::string motto;
    std::string twitterAccount;

    static ShareTexts& shared();
    static void resetShared();
};

// The HTML block that ends every share mail: the store page anchor, then the
// description and the motto as paragraphs, each escaped as HTML text.
std::string defaultMailBody(const ShareTexts& texts);

// "<body> <a href='<link>'><link></a>": the caller's HTML, a blank and the
// anchor on the link, the link escaped as HTML.
std::string bodyWithLink(const std::string& body, const std::string& link);

}  // namespace OVL::Social
