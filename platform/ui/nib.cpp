/*
 * Maps names to builder functions and runs them on request to make view trees. Each tree is
 * awakened only after its builder has returned, so outlets connected there are ready by then.
 */
#include "platform/ui/nib.h"

#include <map>

#include "platform/foundation/log.h"

namespace ui {
namespace {

std::map<std::string, Nib::Builder>& registry()
{
    // Built on first use, so registering from another file's static initializer works.
    static std::map<std::string, Nib::Builder> builders;
    return builders;
}

void awaken(View& view)
{
    view.awakeFromNib();
    // Goes through a copy, since awakening a view may change its parent's list of subviews.
    // Parents are awakened before their children.
    for (const auto& subview : std::vector(view.subviews())) awaken(*subview);
}

}  // namespace

void Nib::registerNib(const std::string& name, Builder builder) { registry()[name] = std::move(builder); }

void Nib::unregisterNib(const std::string& name) { registry().erase(name); }

bool Nib::exists(const std::string& name) { return registry().count(name) != 0; }

std::vector<ViewRef> Nib::instantiate(const std::string& name, const Owner& owner)
{
    auto it = registry().find(name);
    if (it == registry().end()) {
        foundation::log(foundation::LogLevel::Error, "No interface file named \"" + name + "\"");
        return {};
    }
    auto views = it->second(owner);
    for (const auto& view : views) {
        if (view) awaken(*view);
    }
    return views;
}

ViewRef Nib::first(const std::string& name, const Owner& owner)
{
    auto views = instantiate(name, owner);
    return views.empty() ? nullptr : views.front();
}

void Nib::logWrongClass(const std::string& name)
{
    foundation::log(foundation::LogLevel::Error, "The first view of the interface file \"" + name + "\" is not of the class asked for");
}

}  // namespace ui
