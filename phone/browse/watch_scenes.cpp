/*
 * Ties scene identifiers to view controller classes by giving the phone storyboard a factory for
 * each scene. The grid identifiers come from the collection style table and the Recommended one
 * from its menu segue, so a change there carries over to the registration. Registration has to run
 * before the storyboard is asked for one of these scenes.
 */
#include "phone/browse/watch_scenes.h"

#include "phone/browse/sharing_view_controller.h"
#include "phone/browse/video_collection_view_controller.h"
#include "phone/browse/video_info_view_controller.h"
#include "phone/browse/video_list_table_view_controller.h"
#include "phone/shell/app_menu_table.h"
#include "phone/shell/storyboard_iphone.h"

namespace ovl {

namespace {

// Screen must be default-constructible and convert to ui::ViewControllerRef. The factory makes a
// new controller on every call, so no state carries over between showings.
template <class Screen>
void registerScene(const std::string& identifier)
{
    registerOVLStoryboardIPhoneScene(identifier,
                                     [](ui::Storyboard&) -> ui::ViewControllerRef { return std::make_shared<Screen>(); });
}

}  // namespace

void registerOVLWatchScenes()
{
    // Class and style are paired by hand; the compiler does not notice a grid registered under
    // another grid's style.
    registerScene<OVLFeaturedVideosCollectionViewController>(
        videoCollectionStyleInfo(OVLVideoCollectionStyle::Featured).sceneIdentifier);
    registerScene<OVLFullEpisodeVideosCollectionViewController>(
        videoCollectionStyleInfo(OVLVideoCollectionStyle::FullEpisodes).sceneIdentifier);
    registerScene<OVLMostPopularVideosCollectionViewController>(
        videoCollectionStyleInfo(OVLVideoCollectionStyle::MostPopular).sceneIdentifier);
    registerScene<OVLFavoriteVideosCollectionViewController>(
        videoCollectionStyleInfo(OVLVideoCollectionStyle::Favorites).sceneIdentifier);
    registerScene<OVLRecentlyWatchedVideosCollectionViewController>(
        videoCollectionStyleInfo(OVLVideoCollectionStyle::RecentlyWatched).sceneIdentifier);
    registerScene<OVLVideoListTableViewController>(ovlDestinationSceneForSegueIdentifier(kOVLRecommendedSegueIdentifier));
    registerScene<OVLVideoInfoViewController>(kOVLVideoInfoViewControllerScene);
    registerScene<OVLSharingViewController>(kOVLSharingViewControllerScene);
    registerScene<OVLSharingViewController>(kOVLModalSharingViewControllerIdentifier);
}

}  // namespace ovl
