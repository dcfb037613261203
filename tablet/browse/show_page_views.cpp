/*
 * Puts a series, an episode or a standalone show on the common page and answers the messages sent
 * to it. openShow or setSeries records the subject and reports the screen load; start or
 * showOverview then fills the page through fillPage and allows dragging. On the series page show
 * takes precedence over series wherever both are looked at, so a switch to a series must null
 * show. Share messages carry only an option name; the texts come from the record held at that
 * moment.
 */
#include "tablet/browse/show_page_views.h"

#include <iostream>

#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/browse/episode_scroller.h"
#include "tablet/browse/show_page_sharing.h"
#include "tablet/core/analytics.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/main_view.h"
#include "tablet/core/share_view.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"
#include "tablet/social/share_options.h"

namespace OVL::ShowPage {

namespace {

// The right column starts one margin after the left one and ends one margin before the screen's
// edge: 332 + 28 = 360, and 360 + 636 = 996 of 1024.
constexpr int kSeriesColumn = 8 * OVL::columnWidth - OVL::margin;                // 636
constexpr int kLeftColumn = OVL::screenWidth - (OVL::margin + 8 * OVL::columnWidth);  // 332
constexpr int kStandaloneColumn = 9 * OVL::columnWidth + OVL::indent;             // 802

// Makes the bar send this page's own message. The bar is shared, so a page claims it again when it
// is filled; a null bar is allowed.
void setSharing(const std::shared_ptr<OVLShareView>& bar, const std::string& message)
{
    if (bar) bar->setSharingMessage(message);
}

// Hands the page's share texts to the share action and reports the share.
void sharePage(const std::string& name, const std::string& title, const std::string& description,
               const std::string& link, bool subjectFullStop, const std::string& seriesTitle,
               const std::string& showTitle)
{
    // No request means no share, and then nothing is reported either.
    const std::optional<ShareRequest> request = pageShareRequest(name, title, description, link, subjectFullStop);
    if (!request) return;
    share(*request);
    trackShareItem(Social::shareOptionNames().at(request->option), "show page", seriesTitle, showTitle, "");
}

// The page of one show or episode: its extras, gallery, airings and store link.
View::PageFill showFill(Show& show, const std::string& heading)
{
    View::PageFill fill;
    fill.title = show.fullPresentationTitle;
    fill.aboutHeading = lm::toUpperCase(heading);
    fill.description = show.description;
    fill.fullEpisodes = show.fullEpisodes;
    fill.videos = show.clips;
    fill.galleryShow = &show;
    fill.airingsShow = &show;
    fill.storeLink = show.itunesLink;
    return fill;
}

}  // namespace

// The two names must differ: they are what keeps a share meant for one kind of page from being
// handled by the other.
const std::string SeriesView::sharingMessage = "OVL_SHOW_PAGE_SERIES_SHARING_MESSAGE";
const std::string StandaloneView::sharingMessage = "OVL_SHOW_PAGE_STANDALONE_SHARING_MESSAGE";

SeriesView::SeriesView(std::shared_ptr<OVLShareView> bar, Data::Store& store) : View(std::move(bar), store)
{
    setBackgroundImage("images/6_Show/gradient_series.png", float(kLeftColumn));
    setGradientStripImage("images/6_Show/gradientMask_series.png", float(kLeftColumn + OVL::margin));
    setColumn(float(kLeftColumn + OVL::margin), kSeriesColumn);
    // Takes the banner's child index, so the scroller comes just before the banner in the page's
    // child order.
    episodeScroller = page->addChildAt(new EpisodeScroller(kLeftColumn), page->getChildIndex(banner));
    lm::MessageCenter::addSubscriber(EpisodeScroller::buttonPressedMessage, this);
    lm::MessageCenter::addSubscriber(sharingMessage, this);
    // The parents are walked at each call because the view has none yet during construction. The
    // nearest MainView gets the request; outside a MainView nothing happens.
    moveHandOff = [this](const lm::Dictionary& entry) {
        for (lm::Object* above = getParent(); above != nullptr; above = above->getParent()) {
            if (auto* mainView = dynamic_cast<MainView*>(above)) {
                mainView->messageHandler(OVL::createUserActivityMessage, entry, nullptr);
                return;
            }
        }
    };
}

void SeriesView::openShow(Show* episode)
{
    setShow(episode);
    trackScreenLoad();
}

void SeriesView::setSeries(Series* openSeries)
{
    // Must be nulled, or start and trackScreenLoad would still pick the earlier episode.
    show = nullptr;
    series = openSeries;
    loadSeriesBanner();
    resetLayout();
    setSharing(shareBar, sharingMessage);
    trackScreenLoad();
}

// A series is reported with an empty episode title, an episode with its series' title or an empty
// one if it has no series. With neither set nothing is reported.
void SeriesView::trackScreenLoad() const
{
    if (show == nullptr && series != nullptr) {
        trackShowScreenLoad(series->presentationTitle, "");
    } else if (show != nullptr) {
        trackShowScreenLoad(show->series != nullptr ? show->series->presentationTitle : "", show->presentationTitle);
    }
}

void SeriesView::clear()
{
    View::clear();
    episodeScroller->clear();
}

void SeriesView::start()
{
    episodeScroller->clear();
    setSharing(shareBar, sharingMessage);
    if (show != nullptr) {
        showEpisode();
        // Places and sizes the scroller under the banner before build fills it.
        update();
        episodeScroller->build(show->series, show);
    } else if (series != nullptr) {
        showSeriesOverview();
        update();
        episodeScroller->build(series, nullptr);
    }
    dragEnabled = true;
    fadeIn();
}

void SeriesView::showEpisode()
{
    fillPage(showFill(*show, "Episode Overview"));
}

void SeriesView::showSeriesOverview()
{
    PageFill fill;
    fill.title = series->presentationTitle;
    fill.aboutHeading = "Series Overview";
    fill.description = series->description;
    fill.fullEpisodes = series->fullEpisodes;
    // Videos are passed on only if they outnumber the full episodes: 12 of each gives no Videos
    // tab, 13 videos against 12 episodes gives a tab with all 13.
    if (series->videos.size() > series->fullEpisodes.size()) fill.videos = series->videos;
    fill.airingsSeries = series;
    fillPage(fill);
}

void SeriesView::update()
{
    View::update();
    episodeScroller->position.y = banner->position.y + banner->getHeight();
    // The scroller is a child of page, so page's offset is taken off too and its lower edge stays
    // at the screen's bottom: with the page dragged 100 points up it grows by 100.
    episodeScroller->setHeight(float(OVL::screenHeight) - episodeScroller->position.y - page->position.y);
}

void SeriesView::eventHandler(lm::Event& event)
{
    if (!dragEnabled) return;
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        // A touch that begins on the scroller is withheld from the base class, so that it scrolls
        // the episodes and doesn't begin a page drag. Its moves and its end are still passed on.
        if (episodeScroller->pointInside(event.globalPosition.x, event.globalPosition.y, 0.0f, true)) return;
        View::eventHandler(event);
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT || event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        View::eventHandler(event);
    }
}

void SeriesView::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    View::messageHandler(message, dictionary, sender);
    if (message == EpisodeScroller::buttonPressedMessage) {
        if (dictionary.has("series")) {
            // The entry travels as a void pointer, so the sender must store exactly a Series*
            // under "series" and a Show* under "show".
            series = static_cast<Series*>(dictionary.getPtr("series"));
            show = nullptr;
            loadSeriesBanner();
            showSeriesOverview();
        } else if (dictionary.has("show")) {
            series = nullptr;
            show = static_cast<Show*>(dictionary.getPtr("show"));
            loadShowBanner();
            showEpisode();
        } else {
            // An entry with neither key leaves the page's contents standing but without a record,
            // so later share messages do nothing.
            series = nullptr;
            show = nullptr;
        }
        if (moveHandOff) moveHandOff(dictionary);
    } else if (message == sharingMessage && dictionary.has("name")) {
        const std::string name = dictionary.getString("name");
        if (show != nullptr) {
            sharePage(name, show->fullPresentationTitle, show->description, show->shareURL(), true,
                      show->series != nullptr ? show->series->presentationTitle : "", show->presentationTitle);
        } else if (series != nullptr) {
            if (shareOptionIndex(name) == 2) std::cout << "Show info NULL!" << std::endl;
            sharePage(name, series->presentationTitle, series->description, series->shareURL(), true,
                      series->presentationTitle, "");
        }
    }
}

StandaloneView::StandaloneView(std::shared_ptr<OVLShareView> bar, Data::Store& store) : View(std::move(bar), store)
{
    setBackgroundImage("images/6_Show/gradient_standalone.png", 0.0f);
    setGradientStripImage("images/6_Show/gradientMask_standalone.png", 0.0f);
    setColumn(float(OVL::columnWidth + OVL::margin), kStandaloneColumn);
    lm::MessageCenter::addSubscriber(sharingMessage, this);
}

// openShow must not be null: its title is read for the report. The page itself is filled later, by
// showOverview.
void StandaloneView::openShow(Show* openShow)
{
    setShow(openShow);
    trackShowScreenLoad("", openShow->presentationTitle);
}

void StandaloneView::showOverview()
{
    // Without a show the page stays unfilled and can't be dragged.
    if (show == nullptr) return;
    setSharing(shareBar, sharingMessage);
    fillPage(showFill(*show, "Show Overview"));
    fadeIn();
    dragEnabled = true;
}

void StandaloneView::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    View::messageHandler(message, dictionary, sender);
    if (message != sharingMessage || !dictionary.has("name") || show == nullptr) return;
    sharePage(dictionary.getString("name"), show->fullPresentationTitle, show->description, show->shareURL(), false, "",
              show->presentationTitle);
}

}  // namespace OVL::ShowPage
