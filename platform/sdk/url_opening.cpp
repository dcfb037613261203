/*
 * Decides which URLs the application can open and where each one goes. installURLOpener builds one
 * classifier from the own schemes and gives ui::Application two closures that share it, one to ask
 * and one to act. Schemes are compared in lower case: bundleURLSchemes lowers what it reads and
 * the classifier lowers the URL's, so a list from elsewhere must already be in lower case.
 */
#include "platform/sdk/url_opening.h"

#include <algorithm>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/url.h"
#include "platform/ui/application.h"
#include "platform/ui/application_delegate.h"

extern char** environ;

namespace sdk {
namespace {

std::string lowercase(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

bool openWithXdgOpen(const std::string& url)
{
    std::string program = "xdg-open";
    // posix_spawnp wants mutable pointers and a null pointer at the end of the list.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    // Zero means only that the process started, not that a page opened.
    if (::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        foundation::log(foundation::LogLevel::Warning, "cannot run xdg-open for " + url);
        return false;
    }
    // Without a wait the finished child would stay a zombie, and waiting here would block the
    // caller.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    return true;
}

std::vector<std::string> bundleURLSchemes()
{
    std::vector<std::string> schemes;
    const auto& info = foundation::mainBundleInfo().infoDictionary();
    auto types = info.find("CFBundleURLTypes");
    if (types == info.end() || !types->second.isArray()) return schemes;
    for (const auto& type : types->second.asArray()) {
        // A malformed entry is passed over, so the ones after it still count.
        if (!type.isDictionary()) continue;
        auto list = type.asDictionary().find("CFBundleURLSchemes");
        if (list == type.asDictionary().end() || !list->second.isArray()) continue;
        for (const auto& scheme : list->second.asArray())
            if (scheme.isString()) schemes.push_back(lowercase(scheme.asString()));
    }
    return schemes;
}

void installURLOpener(std::vector<std::string> ownSchemes, DesktopOpener desktop)
{
    // Gives 1 for an own scheme, 2 for a web URL and 0 for the rest or unparsable text. Own
    // schemes are tested first, so a declared "https" stays in the application.
    auto kind = [ownSchemes](const std::string& text) {
        auto url = foundation::Url::parse(text);
        if (!url) return 0;
        const std::string scheme = lowercase(url->scheme());
        if (std::find(ownSchemes.begin(), ownSchemes.end(), scheme) != ownSchemes.end()) return 1;
        return scheme == "http" || scheme == "https" ? 2 : 0;
    };
    ui::Application::URLOpener opener;
    opener.canOpen = [kind](const std::string& url) { return kind(url) != 0; };
    opener.open = [kind, desktop](const std::string& url) {
        // An empty desktop opener makes this false instead of throwing.
        if (kind(url) == 2) return desktop && desktop(url);
        foundation::MainQueue::async([url] {
            if (auto delegate = ui::Application::shared().delegate()) delegate->openURL(url, foundation::mainBundleInfo().identifier());
        });
        return true;
    };
    ui::Application::shared().setURLOpener(std::move(opener));
}

}  // namespace sdk
