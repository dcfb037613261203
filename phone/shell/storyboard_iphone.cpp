#include "phone/shell/storyboard_iphone.h"

#include <map>

#include "phone/shell/app_menu_table.h"
#include "phone/shell/app_menu_table_view_cell.h"
#include "phone/shell/app_menu_table_view_controller.h"
#include "phone/shell/application_loading_view_controller.h"
#include "phone/shell/ovl_navigation_bar.h"
#include "phone/shell/ovl_replacement_storyboard_segue.h"
#include "phone/shell/sliding_view_controller.h"
#include "phone/shell/stand_in_screen.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/window.h"

namespace ovl {

namespace {

// The map is created on first use, so a registration made while other static objects are still
// being initialised finds it ready.
std::map<std::string, ui::Storyboard::SceneBuilder>& registeredScenes()
{
    static std::map<std::string, ui::Storyboard::SceneBuilder> scenes;
    return scenes;
}

// The loading screen's way out: the root container becomes the window's
// root, so the loading screen leaves the window and disappears.
class OVLRootReplacementSegue : public ui::StoryboardSegue {
public:
    using StoryboardSegue::StoryboardSegue;
    void perform() override
    {
        // The window is reached through the source's view, so the segue must run while the loading
        // screen is in a window; without one nothing changes.
        auto window = sourceViewController()->view()->window();
        if (window) window->setRootViewController(destinationViewController());
    }
};

// Scenes of screens that other folders build, with the title their stand-in shows.
const std::map<std::string, std::string>& standInTitles()
{
    // Built once, from the full menu. When several items lead to the same scene, the title of the
    // last one is kept.
    static const std::map<std::string, std::string> titles = [] {
        std::map<std::string, std::string> table;
        for (const auto& section : ovlAppMenuItems(true))
            for (const auto& item : *section->childItems())
                table[ovlDestinationSceneForSegueIdentifier(*item->segueIdentifier())] = item->title();
        // The show page and the player get fixed titles. They are set after the loop, so they win
        // over a menu item that leads to the same scene.
        table["OVLShowInfoViewController"] = "Show";
        table["OVLVideoPlayerViewController"] = "Video";
        return table;
    }();
    return titles;
}

}  // namespace

void registerOVLStoryboardIPhoneScene(const std::string& identifier, ui::Storyboard::SceneBuilder builder)
{
    // A second registration under the same identifier replaces the first.
    registeredScenes()[identifier] = std::move(builder);
}

void unregisterOVLStoryboardIPhoneScene(const std::string& identifier) { registeredScenes().erase(identifier); }

void registerOVLStoryboardIPhone()
{
    ui::Storyboard::registerStoryboard(kOVLStoryboardIPhoneName, [](ui::Storyboard& storyboard) {
        storyboard.setInitialScene(kOVLApplicationLoadingViewControllerScene);
        storyboard.addScene(kOVLApplicationLoadingViewControllerScene, [](ui::Storyboard&) -> ui::ViewControllerRef {
            return std::make_shared<OVLApplicationLoadingViewController>();
        });
        storyboard.addCustomSegue(kOVLApplicationLoadingViewControllerScene, kOVLInitialLoadingCompleteSegue,
                                  kOVLSlidingViewControllerScene,
                                  [](const std::string& identifier, ui::ViewControllerRef source,
                                     ui::ViewControllerRef destination) -> ui::StoryboardSegueRef {
                                      return std::make_shared<OVLRootReplacementSegue>(identifier, std::move(source),
                                                                                       std::move(destination));
                                  });
        storyboard.addScene(kOVLSlidingViewControllerScene, [](ui::Storyboard&) -> ui::ViewControllerRef {
            return std::make_shared<OVLSlidingViewController>();
        });
        storyboard.addScene(kOVLRootNavigationControllerScene, [](ui::Storyboard& board) -> ui::ViewControllerRef {
            // The factory makes the navigation controller use the application's own bar class.
            auto nav = std::make_shared<ui::NavigationController>([] { return std::make_shared<OVLNavigationBar>(); });
            // The start screen is the destination of the first item in the first menu section, so
            // reordering the menu changes it. That section must exist and hold an item with a
            // segue identifier, as nothing here checks for it.
            const auto first = ovlAppMenuItems(false).front()->childItems()->front()->segueIdentifier();
            if (auto root = board.instantiateViewControllerWithIdentifier(ovlDestinationSceneForSegueIdentifier(*first)))
                nav->setViewControllers({root}, false);
            return nav;
        });
        storyboard.addScene(kOVLAppMenuTableViewControllerScene, [](ui::Storyboard&) -> ui::ViewControllerRef {
            return std::make_shared<OVLAppMenuTableViewController>();
        });
        storyboard.addCellPrototype(kOVLAppMenuTableViewCellIdentifier,
                                    [] { return std::make_shared<OVLAppMenuTableViewCell>(); });
        storyboard.addCellPrototype(kOVLAppMenuTableViewSectionHeaderViewIdentifier,
                                    [] { return std::make_shared<OVLAppMenuHeaderView>(); });
        // A new menu item needs no code here: its segue identifier gives both the segue's name
        // and, through the lookup, its destination scene.
        for (const auto& section : ovlAppMenuItems(true)) {
            for (const auto& item : *section->childItems()) {
                const std::string& identifier = *item->segueIdentifier();
                storyboard.addCustomSegue(kOVLAppMenuTableViewControllerScene, identifier,
                                          ovlDestinationSceneForSegueIdentifier(identifier),
                                          OVLReplacementStoryboardSegue::make);
            }
        }
        for (const auto& [scene, title] : standInTitles()) {
            // The lambda needs a named copy, as a structured binding cannot be captured portably,
            // and the builder then owns its title.
            const std::string standInTitle = title;
            storyboard.addScene(scene, [standInTitle](ui::Storyboard&) -> ui::ViewControllerRef {
                return std::make_shared<OVLStandInScreen>(standInTitle);
            });
        }
        for (const auto& [scene, builder] : registeredScenes()) storyboard.addScene(scene, builder);
    });
}

}  // namespace ovl
