/*
 * Gives the show page tests a phone whose pages are reached by deep link and whose waits run on
 * the environment's time. SetUp registers the scenes and clears the gallery's last reported photo
 * before the base SetUp runs, and TearDown dismisses leftover alerts before the base TearDown. A
 * test picks a show from the catalogue, opens its page, then waits for alerts or reads the
 * recorded analytics. The alert waits return false when nothing comes, so callers have to check
 * them.
 */
#pragma once

#include <algorithm>
#include <memory>

#include "phone/browse/gallery_view_controller.h"
#include "phone/browse/show_info_view_controller.h"
#include "phone/browse/show_page_scenes.h"
#include "platform/calendar/event_store.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/alert_view.h"
#include "tests/phone/browse/watch_fixture.h"

namespace ovl::test {

// The phone on the demo service with the show page and the gallery
// registered; pages are opened by deep link as the root container does.
class ShowPageTest : public WatchScreensTest {
protected:
    void SetUp() override
    {
        registerOVLShowPageScenes();
        // The index is reached through the class and not through a gallery object, so a value left
        // by an earlier test would otherwise still be there.
        OVLGalleryViewController::lastReportedImageIndex().reset();
        WatchScreensTest::SetUp();
    }
    void TearDown() override
    {
        for (const auto& alert : ui::AlertView::visibleAlertViews()) alert->dismissWithClickedButtonIndex(-1, false);
        WatchScreensTest::TearDown();
    }

    std::shared_ptr<OVLShowInfoViewController> page() const
    {
        // The cast gives null when another kind of controller is on top.
        return std::dynamic_pointer_cast<OVLShowInfoViewController>(navigation()->topViewController());
    }
    // Opens the page of a show or series by deep link and waits until it shows.
    std::shared_ptr<OVLShowInfoViewController> openByDeepLink(const char* key, std::int64_t identifier)
    {
        root->handleDeepLinkNavigationRequestWithInfo({{key, foundation::Value(static_cast<long long>(identifier))},
                                                       {"source", foundation::Value("test")}});
        // A timeout is recorded as a failure but does not stop the test, and the page returned may
        // then be null or still show another item.
        EXPECT_TRUE(advanceUntil([&] {
            auto shown = page();
            return shown && shown->contentCollectionItem() && shown->contentCollectionItem()->identifier() == identifier;
        }));
        environment.time.advance(0.5);
        return page();
    }
    std::vector<std::shared_ptr<OVLShowModel>> standaloneShows(bool withGallery)
    {
        auto shows = store->allStandaloneShowModels();
        // Disabled shows are dropped, and the sort by ID below makes the first show the same in
        // each run over one catalogue.
        std::erase_if(shows, [&](const auto& show) { return show->disabled() || show->hasGallery() != withGallery; });
        std::sort(shows.begin(), shows.end(), [](const auto& a, const auto& b) { return a->showID() < b->showID(); });
        return shows;
    }
    // A standalone show of the kind for which the service names upcoming airings.
    std::shared_ptr<OVLShowModel> airingShow(bool withGallery, bool withStoreLink)
    {
        for (const auto& show : standaloneShows(withGallery)) {
            if (withStoreLink != show->iTunesStoreURL().has_value()) continue;
            // The callback shares ownership of the answer, so one that comes after the wait has
            // given up still writes to live memory. The optional tells "no answer yet" from "no
            // airings"; an error that brings no slots counts as the latter, and the search moves
            // on.
            auto answer = std::make_shared<std::optional<bool>>();
            store->scheduleTimeSlotModelsForShowID(show->showID(),
                                                   [answer](const TimeSlotList& slots, const std::optional<foundation::Error>&) {
                                                       *answer = !slots.empty();
                                                   });
            if (advanceUntil([&] { return answer->has_value(); }) && **answer) return show;
        }
        return nullptr;
    }
    std::vector<std::string> galleryInfos() const
    {
        std::vector<std::string> infos;
        for (const auto& call : analytics.calls("trackAction"))
            if (call.name == "Swipe Photos")
                if (auto* info = call.data.at("ov.gallery").getString()) infos.push_back(*info);
        return infos;
    }
    bool waitForAlert(const std::string& title)
    {
        return advanceUntil([&] {
            const auto titles = ui::visibleAlertTitles();
            return std::find(titles.begin(), titles.end(), title) != titles.end();
        });
    }
    bool waitForAlertMessage(const std::string& message)
    {
        return advanceUntil([&] {
            for (const auto& alert : ui::AlertView::visibleAlertViews())
                if (alert->message() == message) return true;
            return false;
        });
    }
};

}  // namespace ovl::test
