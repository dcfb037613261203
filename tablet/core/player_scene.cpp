/*
 * Supplies the title and empty playback calls, both virtual for a real player.
 */
#include "tablet/core/player_scene.h"

namespace OVL {

PlayerScene::PlayerScene() : NamedScene("Player") {}

void PlayerScene::play(const std::vector<Data::PlaylistGroup>&, const std::string&, const std::string&, int, int) {}

void PlayerScene::close() {}

}  // namespace OVL
