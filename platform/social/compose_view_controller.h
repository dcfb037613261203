#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/social/social_settings.h"
#include "platform/ui/view_controller.h"

namespace social {

// The posting sheet of a social network: an initial text and links the
// viewer posts or cancels (or the scripted result does, once the sheet has
// appeared). Post writes the post as JSON into the outbox; either way the
// sheet dismisses itself, then the completion handler hears the result on
// the main queue.
class ComposeViewController : public ui::ViewController {
public:
    using CompletionHandler = std::function<void(ComposeResult)>;

    static bool isAvailableForServiceType(ServiceType service) { return SocialSettings::shared().hasAccount(service); }
    static std::shared_ptr<ComposeViewController> composeViewControllerForServiceType(ServiceType service);

    explicit ComposeViewController(ServiceType service) : service_(service) {}

    ServiceType serviceType() const { return service_; }
    void setInitialText(std::string text) { text_ = std::move(text); }
    const std::string& initialText() const { return text_; }
    void addURL(std::string url) { urls_.push_back(std::move(url)); }
    const std::vector<std::string>& urls() const { return urls_; }
    CompletionHandler completionHandler;

    // The sheet's own buttons.
    void post() { finish(ComposeResult::Done); }
    void cancel() { finish(ComposeResult::Cancelled); }
    // The file the post was written to; empty until posted.
    const std::string& postedFile() const { return postedFile_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    void finish(ComposeResult result);

    ServiceType service_;
    std::string text_;
    std::vector<std::string> urls_;
    std::string postedFile_;
    bool finished_ = false;
};

}  // namespace social
