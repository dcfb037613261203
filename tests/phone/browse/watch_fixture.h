#pragma once

#include <memory>
#include <string>

#include "phone/browse/video_collection_view_controller.h"
#include "phone/browse/watch_scenes.h"
#include "phone/shell/app_menu_table_view_controller.h"
#include "phone/shell/stand_in_screen.h"
#include "platform/mail/mail_compose_view_controller.h"
#include "platform/social/link_shortener.h"
#include "platform/social/social_settings.h"
#include "platform/ui/pasteboard.h"
#include "tests/phone/browse/screen_test_home.h"
#include "tests/phone/shell/main_road_fixture.h"

namespace ovl::test {

// The phone on the demo channel service with the Watch screens registered,
// launched to the root container with the catalogue loaded.
class WatchScreensTest : public MainRoadTest {
protected:
    void SetUp() override
    {
        mail::MailSettings::resetShared();
        social::SocialSettings::resetShared();
        ui::Pasteboard::general().reset();
        registerOVLWatchScenes();
        launchToContainer();
        root = container();
        menu = root->appMenuTableViewController();
        store = OVLDataStore::sharedDataStore();
        ASSERT_TRUE(advanceUntil([&] { return !store->featuredPlaylistVideoModels().empty(); }));
        environment.time.advance(1);
    }
    void TearDown() override
    {
        endPictureDownloads(environment.time);
        mail::MailSettings::resetShared();
        social::SocialSettings::resetShared();
        social::LinkShortenerConfiguration::resetShared();
    }

    // The HTTP client has no request in flight.
    bool requestsSettled()
    {
        return advanceUntil([] {
            const auto& tasks = OVLDataAPIClient::sharedAPIClient()->activeTasks();
            return !tasks || tasks->empty();
        });
    }
    std::shared_ptr<ui::NavigationController> navigation() const { return root->primaryNavigationController(); }
    std::shared_ptr<OVLVideoCollectionViewController> grid() const
    {
        return std::dynamic_pointer_cast<OVLVideoCollectionViewController>(navigation()->topViewController());
    }
    // Opens the menu entry (section, row) as the viewer would.
    void openMenuItem(int section, int row)
    {
        menu->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(row, section));
        environment.time.advance(1);
    }
    void openFavorites() { openMenuItem(2, 1); }

    // Waits until the grid's first tiles show their pictures.
    bool waitForPictures(int tiles)
    {
        return advanceUntil([&] {
            for (int i = 0; i < tiles; ++i) {
                auto tile = tileAt(i);
                if (!tile || !tile->playButton->imageForState(ui::ControlStateNormal)) return false;
            }
            return true;
        });
    }

    // The grid's tile at an index once it is on screen.
    template <class Tile = OVLVideoCollectionViewCell>
    std::shared_ptr<Tile> tileAt(int item) const
    {
        auto g = grid();
        if (!g) return nullptr;
        g->collectionView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<Tile>(g->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
    }

    void screenshot(const std::string& name) { writeScreenshot(*delegate->window(), name + ".png"); }

    std::shared_ptr<OVLSlidingViewController> root;
    std::shared_ptr<OVLAppMenuTableViewController> menu;
    std::shared_ptr<OVLDataStore> store;
};

}  // namespace ovl::test
