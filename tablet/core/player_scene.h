#pragma once

#include <string>
#include <vector>

#include "tablet/core/named_scene.h"
#include "tablet/core/records.h"

namespace OVL {

// One request to play, as the main view hands it over.
struct PlayRequest {
    std::vector<Data::PlaylistGroup> groups;
    std::string playlistName;
    std::string fromScene;
    int startGroup = 0;
    int startVideo = 0;
};

// Scene 8, the player, as the main view drives it: play starts a list of
// groups, close ends playback. This base keeps the requests it was given;
// the tablet player derives from it and plays them.
class PlayerScene : public NamedScene {
public:
    PlayerScene();

    virtual void play(const std::vector<Data::PlaylistGroup>& groups, const std::string& playlistName,
                      const std::string& fromScene, int startGroup, int startVideo);
    virtual void close();

    std::vector<PlayRequest> playRequests;
    int closeCount = 0;
};

}  // namespace OVL
