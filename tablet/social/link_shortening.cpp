/*
 * Routes both outcomes of a shortening into one callback, so the mail and Twitter channels need a
 * single continuation and cannot tell from it which outcome occurred.
 */
#include "tablet/social/link_shortening.h"

#include "platform/foundation/log.h"
#include "services/app/link_shortener_settings.h"

namespace OVL::Social {

std::unique_ptr<social::LinkShortener> makeLinkShortener(std::function<void(const std::string& link)> useLink)
{
    social::LinkShortenerDelegate delegate;
    // Each handler keeps its own copy of useLink, because the answer can arrive after this
    // function has returned.
    delegate.didShorten = [useLink](const std::string&, const std::string& shortURL) { useLink(shortURL); };
    delegate.didFail = [useLink](const std::string& longURL, long statusCode, const std::string& statusText) {
        foundation::logf("Shortening failed for link %s: status code: %ld, status text: %s", longURL.c_str(),
                         statusCode, statusText.c_str());
        useLink(longURL);
    };
    return std::make_unique<social::LinkShortener>(std::move(delegate));
}

void configureLinkShortener() { ovl::OVLLinkShortenerSettings::shared().configureLinkShortener(); }

}  // namespace OVL::Social
