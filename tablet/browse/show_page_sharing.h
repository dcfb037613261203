#pragma once

#include <functional>
#include <optional>
#include <string>

namespace OVL::ShowPage {

// What the show page and its gallery hand to the social share controller:
// the network (0 Facebook, 1 Twitter, 2 e-mail), the post's message, or
// the mail's subject and HTML body, and the page's address.
struct ShareRequest {
    int option = -1;
    std::string message;
    std::string subject;
    std::string htmlBody;
    std::string link;
};

// The index of a share bar button's name (any case) among the share
// options, -1 for another name.
int shareOptionIndex(const std::string& name);

// The channel's social-media handle in the Twitter texts, a setting
// (default "@OrvandelyteTV").
std::string& socialHandle();

// Whoever connects the social share controller installs the action; until
// then a request is logged and dropped.
using ShareAction = std::function<void(const ShareRequest&)>;
void setShareAction(ShareAction action);
void share(const ShareRequest& request);

// The texts of a show or series page; the standalone page's mail subject
// has no full stop. Title and description are escaped in the HTML body.
std::optional<ShareRequest> pageShareRequest(const std::string& name, const std::string& title,
                                             const std::string& description, const std::string& link,
                                             bool subjectFullStop);
// The texts of a photo gallery.
std::optional<ShareRequest> galleryShareRequest(const std::string& name, const std::string& title,
                                                const std::string& description, const std::string& link);

}  // namespace OVL::ShowPage
