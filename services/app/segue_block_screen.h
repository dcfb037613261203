#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/ui/segue.h"
#include "platform/ui/view_controller.h"

namespace ovl {

// The segue-preparation protocol: a screen prepares a storyboard segue.
class OVLSeguePreparation {
public:
    virtual ~OVLSeguePreparation() = default;
    virtual void prepareForSegue(ui::StoryboardSegue& segue, const ui::ViewController::Sender& sender) = 0;
};

// A screen whose segues are prepared by the block it keeps in the property
// named exactly like the segue's identifier; portrait unless a subclass says
// otherwise. Subclasses declare those block properties with
// declareSegueBlock("showOVLAboutViewController", &showOVLAboutViewController).
class OVLSegueBlockScreen : public ui::ViewController, public OVLSeguePreparation {
public:
    using SegueBlock = std::function<void(ui::StoryboardSegue&, const Sender&)>;

    void prepareForSegue(ui::StoryboardSegue& segue, const Sender& sender) override;

    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override
    {
        return ui::InterfaceOrientation::Portrait;
    }
    bool shouldAutorotate() const override { return true; }

    // Whether the screen has a block property of that name.
    bool respondsToSegueBlock(const std::string& name) const { return segueBlocks_.count(name) != 0; }
    // The block held in that property, or null.
    SegueBlock segueBlockForKey(const std::string& name) const;

protected:
    void declareSegueBlock(const std::string& name, SegueBlock* property) { segueBlocks_[name] = property; }

private:
    std::map<std::string, SegueBlock*> segueBlocks_;
};

}  // namespace ovl
