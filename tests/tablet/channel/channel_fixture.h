#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "lmcode/source/dictionary.h"
#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/matrix_stacks.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/platform.h"
#include "platform/foundation/run_loop.h"
#include "platform/glview/driver_pin.h"
#include "tablet/channel/lineup_playlist.h"
#include "tablet/channel/topic_list_state.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/image_names.h"
#include "tablet/data/store.h"
#include "tests/lmcode/source/scene_fixture.h"
#include "tests/tablet/core/tablet_scene_fixture.h"
#include "tests/tablet/data/catalogue_fixture.h"

// The GL view of this executable: 1024 × 768 points at the tablet's scale 2,
// so pictures are drawn 2048 × 1536 pixels. Its context is current on return.
inline lumoraCodeViewController& channelGLController() { return headlessGLController(2.0f); }

// Frames of Create Your Channel on the virtual clock with the source tree's
// resources; catalogue pictures are asked of a loopback port where nothing
// listens. A probe keeps every play request (and frees its list).
class ChannelTest : public lmtest::SceneTest {
protected:
    void SetUp() override
    {
        channelGLController();
        previous_ = lm::getPlatform();
        lm::Platform platform = previous_;
        platform.resourceDirectory = [] {
            const char* source = std::getenv("OVL_SOURCE_DIR");
            return std::string(source != nullptr ? source : ".") + "/resources";
        };
        lm::setPlatform(platform);
        lmtest::SceneTest::SetUp();
        // The fixture's frames draw in points; a framework window sets its own scale.
        lm::matrixStacks().setScreenScale(1.0f);
        OVL::Data::setCatalogueImageBase("http://127.0.0.1:9/site/image-bin/images/");
        OVL::LiveLayer::chosenTopicCount = 0;
        OVL::LiveLayer::tagListOpen = false;
        probe = root->addChild(new lmtest::Probe("requests"));
        probe->onMessage = [this](const std::string&, const lm::Dictionary& dictionary, lm::Object*) {
            PlayRequest request;
            auto* groups = static_cast<OVL::LiveLayer::PlaylistGroups*>(dictionary.getPtr("playlist"));
            request.groups = *groups;
            delete groups;
            request.group = dictionary.has("group") ? dictionary.getInt("group") : -1;
            request.handedOver = dictionary.has("delete_playlist") && dictionary.getInt("delete_playlist") == 1;
            plays.push_back(request);
        };
        lm::MessageCenter::addSubscriber(OVL::playVideoMessage, probe);
    }
    void TearDown() override
    {
        OVL::touchIsTap = false;
        lmtest::SceneTest::TearDown();
        foundation::RunLoop::main().reset();
        lm::setPlatform(previous_);
        OVL::Data::setCatalogueImageBase("");
        OVL::LiveLayer::chosenTopicCount = 0;
        OVL::LiveLayer::tagListOpen = false;
    }
    // Delivers what was broadcast, and what its receivers broadcast in turn.
    void deliver()
    {
        for (int i = 0; i < 3; ++i) runUpdate();
    }
    // Frames of 1/60 s for the time given.
    void frames(double seconds)
    {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) frame();
    }

    struct PlayRequest {
        OVL::LiveLayer::PlaylistGroups groups;
        int group = -1;
        bool handedOver = false;
    };

    lmtest::Probe* probe = nullptr;
    std::vector<PlayRequest> plays;

private:
    lm::Platform previous_;
};

// A catalogue of shows over four topics; each show has its clips (1 minute
// each unless given), and a store over it.
class ChannelCatalogue {
public:
    struct ShowSpec {
        int id;
        std::string title;
        std::vector<std::string> topics;
        int clips = 1;
        int fullEpisodes = 0;
    };

    OVL::Data::Store& build(const std::vector<ShowSpec>& shows, const std::vector<std::string>& topics)
    {
        const int category = catalogue.category("Science & Nature");
        std::map<std::string, int> tagIds;
        for (const std::string& topic : topics) tagIds[topic] = catalogue.tag(topic);
        int videoId = 1000;
        for (const ShowSpec& show : shows) {
            std::vector<int> ids;
            for (const std::string& topic : show.topics) ids.push_back(tagIds.at(topic));
            catalogue.show(show.id, show.title, category, ids);
            for (int i = 0; i < show.clips; ++i) {
                catalogue.video(++videoId, show.id, 0, "clp");
                catalogue.database->query("UPDATE videos SET duration = ? WHERE id = ?", {60000, videoId});
            }
            for (int i = 0; i < show.fullEpisodes; ++i) catalogue.video(++videoId, show.id, 0, "ful");
        }
        return catalogue.load();
    }

    CatalogueFixture catalogue;
};
