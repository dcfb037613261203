#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/segue.h"
#include "platform/ui/view_controller.h"

namespace ui {

// An interface file written as code: a storyboard names its initial scene,
// builds each scene by identifier (a builder makes the controller, its view
// and its outlets), makes cell prototypes by reuse identifier and knows the
// segues leaving each scene. Storyboards are registered by name once and
// made fresh by named().
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    using SceneBuilder = std::function<ViewControllerRef(Storyboard&)>;
    using CellPrototype = std::function<ViewRef()>;
    using SegueFactory =
        std::function<StoryboardSegueRef(const std::string& identifier, ViewControllerRef source, ViewControllerRef destination)>;
    using Definition = std::function<void(Storyboard&)>;

    enum class SegueKind { Push, Modal, Custom, Unwind };
    struct SegueDefinition {
        SegueKind kind = SegueKind::Push;
        std::string destination;  // scene identifier; empty for an unwind
        SegueFactory factory;     // custom segue class
        std::string unwindAction; // unwind
    };

    explicit Storyboard(std::string name) : name_(std::move(name)) {}

    static void registerStoryboard(const std::string& name, Definition definition);
    static void unregisterStoryboard(const std::string& name);
    // A storyboard of a registered definition, or null.
    static std::shared_ptr<Storyboard> named(const std::string& name);

    const std::string& name() const { return name_; }

    void setInitialScene(std::string identifier) { initialScene_ = std::move(identifier); }
    void addScene(const std::string& identifier, SceneBuilder builder) { scenes_[identifier] = std::move(builder); }
    bool hasScene(const std::string& identifier) const { return scenes_.count(identifier) != 0; }
    void addCellPrototype(const std::string& reuseIdentifier, CellPrototype prototype)
    {
        cells_[reuseIdentifier] = std::move(prototype);
    }
    void addPushSegue(const std::string& source, const std::string& identifier, std::string destination);
    void addModalSegue(const std::string& source, const std::string& identifier, std::string destination);
    void addCustomSegue(const std::string& source, const std::string& identifier, std::string destination,
                        SegueFactory factory);
    void addUnwindSegue(const std::string& source, const std::string& identifier, std::string action);

    ViewControllerRef instantiateInitialViewController();
    // Null for an unknown identifier.
    ViewControllerRef instantiateViewControllerWithIdentifier(const std::string& identifier);
    // A new cell of the prototype, or null for an unknown reuse identifier.
    ViewRef makeCell(const std::string& reuseIdentifier) const;
    const SegueDefinition* segue(const std::string& source, const std::string& identifier) const;

private:
    std::string name_;
    std::string initialScene_;
    std::map<std::string, SceneBuilder> scenes_;
    std::map<std::string, CellPrototype> cells_;
    std::map<std::pair<std::string, std::string>, SegueDefinition> segues_;
};

using StoryboardRef = std::shared_ptr<Storyboard>;

}  // namespace ui
