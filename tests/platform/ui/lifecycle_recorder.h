#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view_controller.h"

namespace uitest {

// A screen that writes each lifecycle call into a shared journal as
// "name event", with the flags that are true during the call in brackets:
// p presented, d dismissed, m moving to parent, f moving from parent.
class RecordingController : public ui::ViewController {
public:
    RecordingController(std::string name, std::shared_ptr<std::vector<std::string>> journal)
        : name_(std::move(name)), journal_(std::move(journal))
    {
    }

    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const std::string& event)
    {
        std::string flags;
        if (isBeingPresented()) flags += 'p';
        if (isBeingDismissed()) flags += 'd';
        if (isMovingToParentViewController()) flags += 'm';
        if (isMovingFromParentViewController()) flags += 'f';
        journal_->push_back(name_ + " " + event + (flags.empty() ? "" : " [" + flags + "]"));
    }

    std::string name_;
    std::shared_ptr<std::vector<std::string>> journal_;
};

}  // namespace uitest
