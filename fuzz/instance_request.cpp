// A request on the single-instance socket and the user activity it may
// carry, as `ApplicationInstance::deliver` hands them to the application: a
// request is taken exactly when it is one of the four kinds (a text URL to
// open, an activity with a type to continue, a text identifier of an
// activity continued elsewhere, an "activate" flag), in that order; the URL
// reaches the delegate's openURL unchanged, the activity its continuation
// with the type, identifier, title, web page and user info it was published
// with; and an activity's published form reads back as the same activity.
// (The "publisher" member, a socket the instance then tells from a thread of
// its own, is left out: a thread per input would outlive the run.)
#include "fuzz/fuzz_input.h"
#include "platform/foundation/json.h"
#include "platform/sdk/application_instance.h"
#include "platform/ui/application.h"
#include "platform/ui/application_delegate.h"
#include "platform/ui/user_activity.h"

using ovl_fuzz::require;
using foundation::Value;

namespace {

struct Application final : ui::ApplicationDelegate {
    bool didFinishLaunchingWithOptions(const foundation::Dictionary&) override { return true; }
    std::shared_ptr<ui::Window> window() const override { return nullptr; }
    bool openURL(const std::string& url, const std::string&) override
    {
        opened.push_back(url);
        return true;
    }
    bool willContinueUserActivityWithType(const std::string&) override { return true; }
    bool continueUserActivity(const std::shared_ptr<ui::UserActivity>& activity, RestorationHandler) override
    {
        continued.push_back(activity);
        return true;
    }
    std::vector<std::string> opened;
    std::vector<std::shared_ptr<ui::UserActivity>> continued;
};

const Value* member(const Value& value, const char* name)
{
    if (!value.isDictionary()) return nullptr;
    const auto found = value.asDictionary().find(name);
    return found == value.asDictionary().end() ? nullptr : &found->second;
}

const std::string* text(const Value& value, const char* name)
{
    const auto* found = member(value, name);
    return found ? found->getString() : nullptr;
}

// The activity carries what its published dictionary says.
void requireActivityOf(const ui::UserActivity& activity, const Value& published)
{
    require(activity.activityType() == *text(published, "activityType"));
    if (const auto* identifier = text(published, "identifier")) require(activity.identifier() == *identifier);
    const auto* title = text(published, "title");
    require(activity.title == (title ? *title : std::string()));
    const auto* page = text(published, "webpageURL");
    require(activity.webpageURL == (page ? std::optional<std::string>(*page) : std::nullopt));
    const auto* info = member(published, "userInfo");
    require(activity.userInfo == (info && info->isDictionary() ? info->asDictionary() : foundation::Dictionary{}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parsed = foundation::parseJson(ovl_fuzz::text(data, size));
    if (!parsed) return 0;
    Value request = *parsed.value;
    if (request.isDictionary())
        if (auto found = request.asDictionary().find("continueActivity");
            found != request.asDictionary().end() && found->second.isDictionary())
            found->second.asDictionary().erase("publisher");
    auto application = std::make_shared<Application>();
    ui::Application::shared().setDelegate(application);

    const auto* url = text(request, "openURL");
    const auto* activity = member(request, "continueActivity");
    const bool activityGiven = !url && activity && activity->isDictionary();
    const auto* type = activityGiven ? text(*activity, "activityType") : nullptr;
    const bool continues = activityGiven && type && !type->empty();
    const auto* continuedElsewhere = text(request, "activityContinued");
    const auto* activate = member(request, "activate");
    const bool taken = url || continues ||
                       (!activityGiven && (continuedElsewhere || (activate && activate->isBool())));

    require(sdk::ApplicationInstance::deliver(request) == taken);
    require(application->opened == (url ? std::vector<std::string>{*url} : std::vector<std::string>{}));
    require(application->continued.size() == (continues ? 1u : 0u));
    if (continues) {
        requireActivityOf(*application->continued.front(), *activity);
        const Value again(application->continued.front()->publishedDictionary());
        const auto back = ui::UserActivity::fromPublishedDictionary(again.asDictionary());
        require(back != nullptr);
        requireActivityOf(*back, again);
    }
    return 0;
}
