#pragma once

#include <string>
#include <vector>

#include "tablet/core/named_scene.h"
#include "tablet/data/records.h"

namespace OVL {

// Scene 8, the player, as the main view drives it: play starts a list of
// groups, close ends playback. This scene is named and empty: play and close
// do nothing.
class PlayerScene : public NamedScene {
public:
    PlayerScene();

    virtual void play(const std::vector<Data::PlaylistGroup>& groups, const std::string& playlistName,
                      const std::string& fromScene, int startGroup, int startVideo);
    virtual void close();
};

}  // namespace OVL
