#include "tablet/core/player_scene.h"

namespace OVL {

PlayerScene::PlayerScene() : NamedScene("Player") {}

void PlayerScene::play(const std::vector<Data::PlaylistGroup>& groups, const std::string& playlistName,
                       const std::string& fromScene, int startGroup, int startVideo)
{
    playRequests.push_back(PlayRequest{groups, playlistName, fromScene, startGroup, startVideo});
}

void PlayerScene::close()
{
    ++closeCount;
}

}  // namespace OVL
