/*
 * Holds the side menu's fixed content and the string mappings that lead to its screens. One
 * function builds a fresh tree of sections and items at each call, one turns a deep link's scene
 * name into a segue identifier, and one turns a segue identifier into a storyboard scene name. The
 * functions share no mutable state, but their segue strings must agree, because a deep link and a
 * menu row reach the same screen through the same identifier.
 */
#include "phone/shell/app_menu_table.h"

namespace ovl {

namespace {

using Item = OVLAppMenuItem;
using Names = std::set<std::string>;

const std::string kVideoList = "Orvandelyte Video List";
const std::string kShowList = "Orvandelyte Show List";
const std::string kSeriesList = "Orvandelyte Series List";

}  // namespace

std::vector<std::shared_ptr<OVLAppMenuItem>> ovlAppMenuItems(bool developmentToolsEnabled)
{
    // Positions matter here: the menu controller opens Favorites as section 2, row 1 and marks
    // section 0, row 0 by default. Moving Discover, Favorites, Watch or Featured means changing
    // those index paths as well. Items built without feed names carry no value there, not an empty
    // set.
    std::vector<std::shared_ptr<Item>> sections = {
        Item::sectionMenuItemWithTitle(
            "Watch",
            {Item::menuItemWithTitle("Featured", "showOVLFeaturedVideosCollectionViewController",
                                     Names{"Orvandelyte Editor's Pick Featured Videos"}),
             Item::menuItemWithTitle("Full Episodes", "showOVLFullEpisodeVideosCollectionViewController", Names{kVideoList}),
             Item::menuItemWithTitle("Most Popular", "showOVLMostPopularVideosCollectionViewController",
                                     Names{"Orvandelyte Most Popular Videos"}),
             Item::menuItemWithTitle("Recommended", kOVLRecommendedSegueIdentifier)}),
        Item::sectionMenuItemWithTitle(
            "Find",
            {Item::menuItemWithTitle("By A-Z", "showOVLFindByAZTableViewController", Names{kShowList, kSeriesList}),
             Item::menuItemWithTitle("By Category", "showOVLFindCategoryTableViewController", Names{kShowList, kSeriesList}),
             Item::menuItemWithTitle("By Schedule", "showOVLFindByScheduleViewController",
                                     Names{kShowList, "Orvandelyte Episode List", kSeriesList, "Orvandelyte Schedule"}),
             Item::menuItemWithTitle("TV Provider", "showOVLTVProviderViewController")}),
        Item::sectionMenuItemWithTitle(
            "Discover",
            {Item::menuItemWithTitle("Quick Picks", "showOVLQuickPicksViewController", Names{kVideoList}),
             Item::menuItemWithTitle("Favorites", "showOVLFavoriteVideosCollectionViewController", Names{kVideoList}),
             Item::menuItemWithTitle("Recently Watched", "showOVLRecentlyWatchedVideosCollectionViewController",
                                     Names{kVideoList}),
             Item::menuItemWithTitle("Artifacts", "showOVLArtifactsViewController", Names{kVideoList})}),
        Item::sectionMenuItemWithTitle("Settings", {Item::menuItemWithTitle("About", "showOVLAboutViewController"),
                                                    Item::menuItemWithTitle("Share", kOVLSharingSegueIdentifier),
                                                    Item::menuItemWithTitle("More...", "showOVLMoreViewController")}),
    };
    // Appended last, so switching the section on or off leaves the indexes of the other sections
    // unchanged.
    if (developmentToolsEnabled) {
        sections.push_back(Item::sectionMenuItemWithTitle(
            "Development", {Item::menuItemWithTitle("Feed Settings", "showOVLDataSettingsViewController"),
                            Item::menuItemWithTitle("Data Integrity", "showOVLDataIntegrityReportViewController")}));
    }
    return sections;
}

std::string ovlSegueIdentifierForSceneName(const std::string& sceneName)
{
    // Built once, on the first call. Several names may share a screen: "Watch" and "Featured" give
    // the same identifier, as do "Find" and "FindByAZ". Keys are matched exactly, including case,
    // and are not the menu titles: "Schedule" is found, "By Schedule" is not. The development
    // screens have no name here.
    static const std::map<std::string, std::string> table = {
        {"Watch", "showOVLFeaturedVideosCollectionViewController"},
        {"Featured", "showOVLFeaturedVideosCollectionViewController"},
        {"FullEpisodes", "showOVLFullEpisodeVideosCollectionViewController"},
        {"MostPopular", "showOVLMostPopularVideosCollectionViewController"},
        {"Favorites", "showOVLFavoriteVideosCollectionViewController"},
        {"RecentlyWatched", "showOVLRecentlyWatchedVideosCollectionViewController"},
        {"Recommended", kOVLRecommendedSegueIdentifier},
        {"Find", "showOVLFindByAZTableViewController"},
        {"FindByAZ", "showOVLFindByAZTableViewController"},
        {"FindByCategory", "showOVLFindCategoryTableViewController"},
        {"Schedule", "showOVLFindByScheduleViewController"},
        {"QuickPicks", "showOVLQuickPicksViewController"},
        {"TVProvider", "showOVLTVProviderViewController"},
        {"About", "showOVLAboutViewController"},
        {"Sharing", kOVLSharingSegueIdentifier},
        {"More", "showOVLMoreViewController"},
        {"Artifacts", "showOVLArtifactsViewController"},
    };
    auto it = table.find(sceneName);
    // The menu controller takes "" as a request to ignore, so an unknown name leads nowhere.
    return it == table.end() ? "" : it->second;
}

std::string ovlDestinationSceneForSegueIdentifier(const std::string& segueIdentifier)
{
    // rfind with position 0 matches a leading "show" and nothing further in.
    // "showOVLAboutViewController" becomes "OVLAboutViewController"; a name without the prefix is
    // kept whole.
    std::string scene = segueIdentifier.rfind("show", 0) == 0 ? segueIdentifier.substr(4) : segueIdentifier;
    const std::string suffix = "_watch_recommended";
    // The strict comparison keeps a name that consists of nothing but the suffix, so the result is
    // not emptied. "OVLVideoListTableViewController_watch_recommended" loses its last 18
    // characters and becomes "OVLVideoListTableViewController".
    if (scene.size() > suffix.size() && scene.compare(scene.size() - suffix.size(), suffix.size(), suffix) == 0)
        scene.erase(scene.size() - suffix.size());
    return scene;
}

}  // namespace ovl
