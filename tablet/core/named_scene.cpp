/*
 * Passes the title to the base scene, which shows it in capitals.
 */
#include "tablet/core/named_scene.h"

namespace OVL {

NamedScene::NamedScene(const std::string& title)
{
    setTitle(title);
}

}  // namespace OVL
