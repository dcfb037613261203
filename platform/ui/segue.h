#pragma once

#include <memory>
#include <string>

#include "platform/ui/view_controller.h"

namespace ui {

// One transition between two scenes of a storyboard, made when it runs:
// the source prepares it (prepareForSegue), then perform() shows the
// destination. Subclasses are the storyboard's custom segue classes.
class StoryboardSegue {
public:
    StoryboardSegue(std::string identifier, ViewControllerRef source, ViewControllerRef destination)
        : identifier_(std::move(identifier)), source_(std::move(source)), destination_(std::move(destination))
    {
    }
    virtual ~StoryboardSegue() = default;

    const std::string& identifier() const { return identifier_; }
    const ViewControllerRef& sourceViewController() const { return source_; }
    const ViewControllerRef& destinationViewController() const { return destination_; }
    virtual void perform() = 0;

private:
    std::string identifier_;
    ViewControllerRef source_;
    ViewControllerRef destination_;
};

using StoryboardSegueRef = std::shared_ptr<StoryboardSegue>;

// Pushes the destination onto the source's navigation controller (or
// presents it when there is none).
class PushSegue : public StoryboardSegue {
public:
    using StoryboardSegue::StoryboardSegue;
    void perform() override;
};

// Presents the destination from the source, animated.
class ModalSegue : public StoryboardSegue {
public:
    using StoryboardSegue::StoryboardSegue;
    void perform() override;
};

// An exit: goes back to the destination (the controller that has the unwind
// action), dismissing and popping what stands above it, then runs the action.
class UnwindSegue : public StoryboardSegue {
public:
    UnwindSegue(std::string identifier, ViewControllerRef source, ViewControllerRef destination, std::string action)
        : StoryboardSegue(std::move(identifier), std::move(source), std::move(destination)), action_(std::move(action))
    {
    }
    const std::string& action() const { return action_; }
    void perform() override;

private:
    std::string action_;
};

}  // namespace ui
