/*
 * Turns a share button's name into a ready request with the texts for that network, and passes
 * requests to one installed action. The two builders look the name up and return nothing for an
 * unknown one, so a caller can test the result before it calls share(). The action and the handle
 * are process-wide and can be replaced at run time.
 */
#include "tablet/browse/show_page_sharing.h"

#include <iostream>

#include "lmcode/source/markup.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/social/share_options.h"

namespace OVL::ShowPage {

namespace {

// A static inside the function is created on first use, so an action can be installed even while
// other globals are still being initialised.
ShareAction& installedAction()
{
    static ShareAction action;
    return action;
}

}  // namespace

int shareOptionIndex(const std::string& name)
{
    // Only the argument is lowered, so the names in the table have to be lower case to match.
    const std::string lower = lm::toLowerCase(name);
    for (const auto& [option, optionName] : Social::shareOptionNames())
        if (optionName == lower) return option;
    return -1;
}

// Hands out a reference: assigning to it changes the requests built afterwards, not those already
// made.
std::string& socialHandle()
{
    static std::string handle = "@OrvandelyteTV";
    return handle;
}

void setShareAction(ShareAction action)
{
    installedAction() = std::move(action);
}

void share(const ShareRequest& request)
{
    if (!installedAction()) {
        // at() throws for an option that is not in the table, so a request needs a known option
        // even when it is about to be dropped.
        std::cout << "ShowPage: no share controller for " << Social::shareOptionNames().at(request.option)
                  << std::endl;
        return;
    }
    installedAction()(request);
}

std::optional<ShareRequest> pageShareRequest(const std::string& name, const std::string& title,
                                             const std::string& description, const std::string& link,
                                             bool subjectFullStop)
{
    ShareRequest request;
    request.option = shareOptionIndex(name);
    request.link = link;
    // Options 0 and 1 fill only the message, option 2 only subject and body; the unused fields
    // stay empty. An unknown name has become -1 and ends in the default branch.
    switch (request.option) {
    case 0:
        request.message = "Check out this show from Orvandelyte Channel.";
        return request;
    case 1:
        request.message = "Check out this show I just found in the " + socialHandle() + " app!";
        return request;
    case 2:
        request.subject = std::string("Check out this show from Orvandelyte Channel") + (subjectFullStop ? "." : "");
        // Escaping just the title and description lets an ampersand or angle bracket in them
        // appear as text while the tags around them still work.
        request.htmlBody = "<p>Hey, I thought you\u2019d enjoy this show from Orvandelyte Channel:</p><p>" +
                           lm::escapeMarkup(title) + "</p><p>" + lm::escapeMarkup(description) + "</p>";
        return request;
    default:
        return std::nullopt;
    }
}

std::optional<ShareRequest> galleryShareRequest(const std::string& name, const std::string& title,
                                                const std::string& description, const std::string& link)
{
    ShareRequest request;
    request.option = shareOptionIndex(name);
    request.link = link;
    switch (request.option) {
    case 0:
        request.message = "Check out these photos from " + title + " on Orvandelyte Channel.";
        return request;
    case 1:
        request.message = "Check out these photos I just found in the " + socialHandle() + " app!";
        return request;
    case 2:
        request.subject = "Check out these photos from Orvandelyte Channel.";
        request.htmlBody = "<p>Hey, I thought you\u2019d enjoy this image gallery from Orvandelyte Channel:</p><p>" +
                           lm::escapeMarkup(title) + "<br/>" + lm::escapeMarkup(description) + "</p>";
        return request;
    default:
        return std::nullopt;
    }
}

}  // namespace OVL::ShowPage
