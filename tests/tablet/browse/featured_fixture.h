#pragma once

#include <string>
#include <vector>

#include "lmcode/source/message_center.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/store.h"
#include "tests/tablet/browse/browse_scene_fixture.h"
#include "tests/tablet/data/catalogue_fixture.h"

// A catalogue of one show with eight videos (ids 101…108, 62 s to 69 s
// long, except 108: 1 h 2 m 5 s) and a "Featured" playlist of the first
// three, a store over it, and a probe that records the play and scene
// requests the rows send. Frames run without moving the clock.
class FeaturedTest : public BrowseSceneTest {
protected:
    void SetUp() override
    {
        BrowseSceneTest::SetUp();
        OVL::touchIsTap = true;
        const int nature = catalogue.category("Nature");
        catalogue.show(10, "Reef Nights", nature);
        for (int id = 101; id <= 108; ++id) {
            catalogue.video(id, 10, 0, "clp");
            catalogue.database->query("UPDATE videos SET title = ?, duration = ? WHERE id = ?",
                                      {"Tide Pool Diary " + std::to_string(id - 100), id == 108 ? 3725000 : (id - 39) * 1000, id});
        }
        catalogue.feedFile(OVL::featuredVideosFeed,
                           promotionFeed({{{"vidasset_id", "103"}}, {{"vidasset_id", "102"}}, {{"vidasset_id", "101"}}}));
        store = &catalogue.load();
        probe = root->addChild(new lmtest::Probe("requests"));
        probe->onMessage = [this](const std::string& name, const lm::Dictionary& dictionary, lm::Object* sender) {
            requests.push_back({name, dictionary, sender});
        };
        lm::MessageCenter::addSubscriber(OVL::playVideoMessage, probe);
        lm::MessageCenter::addSubscriber(OVL::showSceneMessage, probe);
    }
    void TearDown() override
    {
        OVL::touchIsTap = false;
        OVL::showFavoritesOnEntry = false;
        BrowseSceneTest::TearDown();
    }
    std::vector<Video*> videos(std::vector<int> ids) const
    {
        std::vector<Video*> found;
        for (int id : ids) found.push_back(store->videoForId(id));
        return found;
    }
    void favorite(std::vector<int> ids)
    {
        for (int id : ids) catalogue.provider->favoriteVideosQueue()->addVideoWithID(id);
    }
    // Delivers what was broadcast, and what its receivers broadcast in turn.
    void deliver()
    {
        for (int i = 0; i < 3; ++i) runUpdate();
    }

    struct Request {
        std::string name;
        lm::Dictionary dictionary;
        lm::Object* sender;
    };

    CatalogueFixture catalogue;
    OVL::Data::Store* store = nullptr;
    lmtest::Probe* probe = nullptr;
    std::vector<Request> requests;
};
