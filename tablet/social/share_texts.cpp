/*
 * Keeps the shared promotional texts and turns them, and shared links, into HTML for mails. The
 * shared instance is created on demand and can be dropped, after which the next access rebuilds
 * the defaults.
 */
#include "tablet/social/share_texts.h"

#include <memory>

#include "lmcode/source/markup.h"
#include "tablet/data/globals.h"

namespace OVL::Social {

namespace {

// The holder is a function-local static, so it exists before its first use; a null pointer in it
// means the texts are not built yet.
std::unique_ptr<ShareTexts>& texts()
{
    static std::unique_ptr<ShareTexts> instance;
    return instance;
}

}  // namespace

ShareTexts& ShareTexts::shared()
{
    if (!texts()) {
        texts() = std::make_unique<ShareTexts>(ShareTexts{
            OVL::storePageURL,
            "Orvandelyte Channel brings you true stories from the far edges of the map, told by the explorers, "
            "makers and keepers of old traditions who lived them. Watch full episodes, follow the schedule and "
            "build a lineup of your own.",
            "Orvandelyte Channel. Look further.", "@OrvandelyteTV"});
    }
    return *texts();
}

// Destroys the current texts, so references obtained earlier from shared() must not be used
// afterwards.
void ShareTexts::resetShared() { texts().reset(); }

std::string defaultMailBody(const ShareTexts& shareTexts)
{
    return "<br/><br/><p><a href='" + lm::escapeMarkup(shareTexts.storePageURL) +
           "'>Check out Orvandelyte Channel App</a> in the iTunes App Store.</p><p>" +
           lm::escapeMarkup(shareTexts.description) + "</p><p>" + lm::escapeMarkup(shareTexts.motto) + "</p>";
}

std::string bodyWithLink(const std::string& body, const std::string& link)
{
    // The link is escaped once and serves as both the target and the visible text. The body is
    // inserted untouched and must already be valid HTML.
    const std::string escaped = lm::escapeMarkup(link);
    return body + " <a href='" + escaped + "'>" + escaped + "</a>";
}

}  // namespace OVL::Social
