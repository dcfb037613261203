/*
 * Builds screens by identifier and runs the transitions between them. A definition registered
 * under a name is run against a fresh storyboard by named(), which fills its scenes, cells and
 * segues. Each controller the storyboard makes is told its storyboard and scene identifier, and
 * performSegueWithIdentifier() looks up a segue by that scene and the identifier it is given. It
 * then finds or builds the other controller, lets the source prepare the segue and performs it.
 */
#include "platform/ui/storyboard.h"


#include "platform/foundation/log.h"
#include "platform/ui/navigation_controller.h"

namespace ui {

namespace {

// The map is built on first use, so a definition can be registered during static initialization of
// another source file, whatever order those run in.
std::map<std::string, Storyboard::Definition>& registry()
{
    static std::map<std::string, Storyboard::Definition> definitions;
    return definitions;
}

// The nearest controller above `source` that has the unwind action: along
// the navigation stacks, the parents and the presenters.
ViewControllerRef unwindTarget(const ViewControllerRef& source, const std::string& action)
{
    // Each step prefers the parent to the presenter. A navigation controller's stack is searched
    // from the top down, so with A, B and source on it and both A and B having the action, B is
    // the target.
    for (auto c = source; c;) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(c)) {
            const auto& stack = nav->viewControllers();
            for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
                // The source is passed over, or a screen that has the action itself would unwind
                // to itself.
                if (*it != source && (*it)->unwindAction(action)) return *it;
            }
        }
        if (c != source && c->unwindAction(action)) return c;
        auto next = c->parentViewController();
        c = next ? next : c->presentingViewController();
    }
    return nullptr;
}

}  // namespace

void Storyboard::registerStoryboard(const std::string& name, Definition definition)
{
    registry()[name] = std::move(definition);
}

void Storyboard::unregisterStoryboard(const std::string& name) { registry().erase(name); }

std::shared_ptr<Storyboard> Storyboard::named(const std::string& name)
{
    auto it = registry().find(name);
    if (it == registry().end()) return nullptr;
    // Shared ownership is required here: instantiating a scene calls shared_from_this().
    auto storyboard = std::make_shared<Storyboard>(name);
    // The definition runs on each call, so two storyboards of one name share no scenes or segues.
    it->second(*storyboard);
    return storyboard;
}

void Storyboard::addPushSegue(const std::string& source, const std::string& identifier, std::string destination)
{
    // The key pairs scene and identifier, so two scenes can use the same segue identifier; adding
    // the same pair again replaces the earlier segue, whatever its kind.
    segues_[{source, identifier}] = {SegueKind::Push, std::move(destination), {}, {}};
}

void Storyboard::addModalSegue(const std::string& source, const std::string& identifier, std::string destination)
{
    segues_[{source, identifier}] = {SegueKind::Modal, std::move(destination), {}, {}};
}

void Storyboard::addCustomSegue(const std::string& source, const std::string& identifier, std::string destination,
                                SegueFactory factory)
{
    segues_[{source, identifier}] = {SegueKind::Custom, std::move(destination), std::move(factory), {}};
}

void Storyboard::addUnwindSegue(const std::string& source, const std::string& identifier, std::string action)
{
    segues_[{source, identifier}] = {SegueKind::Unwind, {}, {}, std::move(action)};
}

ViewControllerRef Storyboard::instantiateInitialViewController()
{
    return instantiateViewControllerWithIdentifier(initialScene_);
}

ViewControllerRef Storyboard::instantiateViewControllerWithIdentifier(const std::string& identifier)
{
    auto it = scenes_.find(identifier);
    if (it == scenes_.end()) {
        foundation::log(foundation::LogLevel::Error,
                        "Storyboard \"" + name_ + "\" has no scene with the identifier \"" + identifier + "\"");
        return nullptr;
    }
    auto controller = it->second(*this);
    // This happens after the builder returns, so a builder can't yet perform a segue on the
    // controller it is making. A builder's null is passed on without a log entry.
    if (controller) controller->setStoryboard(shared_from_this(), identifier);
    return controller;
}

ViewRef Storyboard::makeCell(const std::string& reuseIdentifier) const
{
    auto it = cells_.find(reuseIdentifier);
    return it == cells_.end() ? nullptr : it->second();
}

const Storyboard::SegueDefinition* Storyboard::segue(const std::string& source, const std::string& identifier) const
{
    auto it = segues_.find({source, identifier});
    // The pointer leads into segues_; adding other segues leaves it valid, but adding the same
    // pair again overwrites what it points at.
    return it == segues_.end() ? nullptr : &it->second;
}

bool ViewController::performSegueWithIdentifier(const std::string& identifier, Sender sender)
{
    // A controller that came from no storyboard is treated like one with an unknown segue: an
    // error is logged and false returned.
    const auto* definition = storyboard_ ? storyboard_->segue(sceneIdentifier_, identifier) : nullptr;
    if (!definition) {
        foundation::log(foundation::LogLevel::Error, "Screen \"" + sceneIdentifier_ +
                                                         "\" has no segue with the identifier \"" + identifier + "\"");
        return false;
    }
    // Asked before the destination is built, so a refusal creates no controller.
    if (!shouldPerformSegueWithIdentifier(identifier, sender)) return false;
    auto self = std::static_pointer_cast<ViewController>(shared_from_this());
    StoryboardSegueRef segue;
    if (definition->kind == Storyboard::SegueKind::Unwind) {
        auto target = unwindTarget(self, definition->unwindAction);
        if (!target) return false;
        segue = std::make_shared<UnwindSegue>(identifier, self, target, definition->unwindAction);
    } else {
        // The kind and factory are copied because the scene builder run below receives the
        // storyboard and could redefine this very segue.
        const auto kind = definition->kind;
        auto factory = definition->factory;
        auto destination = storyboard_->instantiateViewControllerWithIdentifier(definition->destination);
        if (!destination) return false;
        if (kind == Storyboard::SegueKind::Push) {
            segue = std::make_shared<PushSegue>(identifier, self, destination);
        } else if (kind == Storyboard::SegueKind::Modal) {
            segue = std::make_shared<ModalSegue>(identifier, self, destination);
        } else {
            segue = factory(identifier, self, destination);
        }
    }
    if (!segue) return false;
    // By now the destination exists but has not been shown, which is the source's chance to hand
    // data to it.
    prepareForSegue(*segue, sender);
    segue->perform();
    return true;
}

}  // namespace ui
