#pragma once

#include <functional>

#include "tablet/settings/settings_page.h"

namespace OVL {
class Scene;
}

namespace OVL::Settings {

// Page 9: embeds the tablet's channel-finder scene, which draws its own
// title; showing the page enters the scene at once, hiding it leaves it.
//
// The embedded scene comes from the maker registered before the settings
// scene is built (the provider finder registers its scene there); without
// one the page embeds a scene that shows only the title "Channel Finder".
class ChannelFinder : public Page {
public:
    using FinderMaker = std::function<OVL::Scene*()>;
    static void registerFinderMaker(FinderMaker maker);

    ChannelFinder();

    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void show() override;
    void hide() override;

    OVL::Scene* finder = nullptr;
};

}  // namespace OVL::Settings
