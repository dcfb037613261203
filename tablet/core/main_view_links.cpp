/*
 * Turns a pending deep link into a routing message and publishes the hand-off activity of show
 * pages. Each update broadcasts a changed accelerometer offset and then checks the store for a
 * link. A link is resolved to records of the store and goes through goHome and messageHandler, the
 * route a scene's own request takes; only a link that was routed is reported to analytics.
 * userActivity holds the published activity: createUserActivity sets it and endUserActivity drops
 * it at the start of each routing message.
 */
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lmcode/source/message_center.h"
#include "services/data/deep_link_url.h"
#include "services/app/base_app_delegate.h"
#include "platform/foundation/character_set.h"
#include "platform/foundation/number_from_text.h"
#include "platform/foundation/url.h"
#include "platform/ui/user_activity.h"
#include "tablet/core/analytics.h"
#include "tablet/data/globals.h"
#include "tablet/core/main_view.h"
#include "tablet/core/show_page_scene.h"
#include "tablet/data/store.h"

namespace OVL {

namespace {

using Groups = std::vector<Data::PlaylistGroup>;

// The ids of a collection text: its comma-separated pieces, blanks around
// them ignored; a piece that is no whole number within int is left out.
std::vector<int> collectionIds(const std::string& collection)
{
    std::vector<int> ids;
    std::stringstream pieces(collection);
    std::string piece;
    // Order and duplicates are kept: "12, x,7,12" gives 12, 7, 12.
    while (std::getline(pieces, piece, ',')) {
        if (const auto id = foundation::integerFromText<int>(foundation::trimmingWhitespace(piece))) ids.push_back(*id);
    }
    return ids;
}

// The titles depend on which records the video has. With a series and a show of season 3, both
// titles and 3 are sent; with a series alone the show title stays "0" and the season 0. With a
// show alone, the show's title goes out as the series title.
void reportVideoLink(const Data::PendingDeepLink& link, const Video& video)
{
    std::string seriesTitle;
    std::string showTitle = "0";
    int season = 0;
    if (video.series != nullptr) {
        seriesTitle = video.series->presentationTitle;
        if (video.show != nullptr) {
            showTitle = video.show->presentationTitle;
            season = video.show->seasonNum;
        }
    } else if (video.show != nullptr) {
        seriesTitle = video.show->presentationTitle;
    }
    trackDeepLinkPlayVideo(link.source, video.title, video.id, video.categoryName(), seriesTitle, season, showTitle,
                           link.source);
}

// A show without a series is reported under the series title, with an empty show title and season
// 0. A series without a show also leaves the show title empty and the season 0.
void reportShowLink(const Data::PendingDeepLink& link, Show* show, Series* series)
{
    std::string seriesTitle;
    std::string showTitle;
    int season = 0;
    // A series given outright wins; otherwise the show's own series is used, so a link to a show
    // still names its series.
    Series* shownSeries = series != nullptr ? series : (show != nullptr ? show->series : nullptr);
    if (shownSeries != nullptr) {
        seriesTitle = shownSeries->presentationTitle;
        if (show != nullptr) {
            showTitle = show->presentationTitle;
            season = show->seasonNum;
        }
    } else if (show != nullptr) {
        seriesTitle = show->presentationTitle;
    }
    trackDeepLinkSelectShow(seriesTitle, season, showTitle, link.source);
}

}  // namespace

void MainView::update()
{
    // However often the offset changed since the last update, one broadcast carries its latest
    // value.
    if (accelerometerChanged) {
        lm::MessageCenter::broadcastMessage(accelerometerUpdateMessage, this,
                                            lm::Dictionary().set("offset", accelerometerOffset));
        accelerometerChanged = false;
    }
    followPendingDeepLink();
}

void MainView::followPendingDeepLink()
{
    if (!store_->takePendingDeepLink()) return;
    // A copy, so the link's values hold still while goHome and messageHandler run below.
    const Data::PendingDeepLink link = store_->pendingDeepLink();

    std::string message;
    lm::Dictionary dictionary;
    Video* video = nullptr;
    Show* show = nullptr;
    Series* series = nullptr;
    // The type says what the id stands for: 0 a show, 1 a series, 2 a scene, 3 a video; 4 uses the
    // collection text instead. An id the store does not know, or another type, leaves the message
    // empty.
    switch (link.type) {
    case 0:
        show = store_->showForId(link.id);
        if (show != nullptr) dictionary.set("show", static_cast<void*>(show));
        break;
    case 1:
        series = store_->seriesForId(link.id);
        if (series != nullptr) dictionary.set("series", static_cast<void*>(series));
        break;
    case 2:
        if (link.id >= 0 && link.id < kSceneCount) {
            message = showSceneMessage;
            dictionary.set("scene", link.id);
        }
        break;
    case 3:
        video = store_->videoForId(link.id);
        if (video != nullptr) {
            message = playVideoMessage;
            dictionary.set("video", static_cast<void*>(video));
        }
        break;
    case 4: {
        std::vector<Video*> videos;
        // Unknown ids are skipped, so a collection plays as long as one of its videos is found.
        for (int id : collectionIds(link.collection)) {
            if (Video* found = store_->videoForId(id)) videos.push_back(found);
        }
        if (!videos.empty()) {
            // The dictionary carries a bare pointer, so the list is made on the heap and
            // "delete_playlist" hands it to messageHandler, which deletes it. Every video gets a
            // group of its own: three found videos make three groups of one.
            auto* groups = new Groups();
            for (Video* found : videos) groups->push_back(Data::PlaylistGroup{found->series, found->show, {found}});
            message = playVideoMessage;
            dictionary.set("playlist", static_cast<void*>(groups)).set("delete_playlist", 1);
        }
        break;
    }
    default:
        break;
    }
    // Types 0 and 1 leave their message to this line, which needs a record that was found.
    if (show != nullptr || series != nullptr) message = viewShowPageMessage;
    // Nothing to route: the scene on screen and a running video stay untouched.
    if (message.empty()) return;

    // Going home first closes a running player and clears videoPlaying; messageHandler would
    // otherwise drop a play request. It also cuts the history to home alone, so going back from
    // the linked scene leads there.
    goHome();
    messageHandler(message, dictionary, nullptr);

    // At most one report is sent, since each link type fills at most one of the three pointers. A
    // collection fills none of them and is not reported here.
    if (video != nullptr) reportVideoLink(link, *video);
    if (show != nullptr || series != nullptr) reportShowLink(link, show, series);
}

void MainView::endUserActivity()
{
    // Invalidated before the reference is dropped; without an activity this does nothing.
    if (userActivity) userActivity->invalidate();
    userActivity = nullptr;
}

void MainView::createUserActivity(const std::string* title, const std::string* address)
{
    // An early return leaves an activity published earlier in place.
    if (title == nullptr || address == nullptr) return;
    const std::string activityType = ovl::ovl_navigateContentActivityType();
    const std::optional<foundation::Url> webPage = foundation::Url::parse(*address);

    auto activity = ui::UserActivity::make(activityType);
    activity->title = *title;
    // An address that does not parse only costs the activity its web page; it is published with
    // its title all the same.
    if (webPage) activity->webpageURL = webPage->absoluteString();
    activity->eligibleForSearch = true;
    activity->eligibleForPublicIndexing = true;
    // The user info key is declared as required only together with its value, when the sharing
    // address yields a deep link.
    if (const auto deepLink = ovl::ovl_parseIntoDeepLinkFromSharingURL(webPage, activityType)) {
        activity->requiredUserInfoKeys = {ovl::kOVLUserActivityUserInfoDeepLink};
        activity->userInfo = {{ovl::kOVLUserActivityUserInfoDeepLink, deepLink->absoluteString()}};
    }
    // The member keeps the activity alive after this call and lets endUserActivity invalidate it
    // later.
    userActivity = activity;
    activity->becomeCurrent();
}

void MainView::publishShowPageActivity()
{
    // The show wins when both are set, and with neither nothing is published. messageHandler
    // therefore sets one and clears the other before it calls this.
    if (Show* show = showPage_->currentShow) {
        const std::string address = show->shareURL();
        createUserActivity(&show->fullPresentationTitle, &address);
    } else if (Series* series = showPage_->currentSeries) {
        const std::string address = series->shareURL();
        createUserActivity(&series->presentationTitle, &address);
    }
}

}  // namespace OVL
