#pragma once

#include <functional>

#include "tablet/browse/show_page_view.h"

namespace OVL::ShowPage {

class EpisodeScroller;

// The page of a series or of one of its episodes: the season and episode
// scroller in a 332-point left column, title, tabs and bodies in a
// 636-point column on the right. Choosing another entry changes the page
// in place and moves the hand-off activity with it.
class SeriesView : public View {
public:
    static const std::string sharingMessage;  // "OVL_SHOW_PAGE_SERIES_SHARING_MESSAGE"

    SeriesView(std::shared_ptr<OVLShareView> bar, Data::Store& store);

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void clear() override;

    void openShow(Show* episode);
    void setSeries(Series* openSeries);
    void start();
    void showEpisode();
    void showSeriesOverview();

    EpisodeScroller* episodeScroller = nullptr;
    // Moves the hand-off activity to the entry chosen: the create-activity
    // request of the main view the page is in, called directly.
    std::function<void(const lm::Dictionary&)> moveHandOff;

private:
    void trackScreenLoad() const;
};

// The page of a show that belongs to no series, in one 802-point column.
class StandaloneView : public View {
public:
    static const std::string sharingMessage;  // "OVL_SHOW_PAGE_STANDALONE_SHARING_MESSAGE"

    StandaloneView(std::shared_ptr<OVLShareView> bar, Data::Store& store);

    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void openShow(Show* openShow);
    void showOverview();
};

}  // namespace OVL::ShowPage
