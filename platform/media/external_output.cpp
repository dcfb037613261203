/*
 * Keeps the name of the active external route and weak references to the registered players behind
 * one mutex. A route change is stored under the lock and then passed on to the players that are
 * still alive.
 */
#include "platform/media/external_output.h"

#include <cstdlib>

#include "platform/media/queue_player.h"

namespace media {

ExternalOutput& ExternalOutput::shared()
{
    static ExternalOutput output;
    return output;
}

ExternalOutput::ExternalOutput()
{
    if (const char* name = std::getenv("OVL_EXTERNAL_OUTPUT"); name && *name) routeName_ = name;
}

std::optional<std::string> ExternalOutput::routeName() const
{
    std::lock_guard lock(mutex_);
    return routeName_;
}

void ExternalOutput::setRouteName(std::optional<std::string> name)
{
    std::vector<std::shared_ptr<QueuePlayer>> players;
    {
        std::lock_guard lock(mutex_);
        routeName_ = std::move(name);
        for (const auto& weak : players_)
            if (auto player = weak.lock()) players.push_back(std::move(player));
    }
    // Runs with the mutex released, so a player can ask for routeName() from the callback without
    // locking the same mutex twice.
    for (const auto& player : players) player->externalRouteChanged();
}

void ExternalOutput::addPlayer(const std::shared_ptr<QueuePlayer>& player)
{
    std::lock_guard lock(mutex_);
    std::erase_if(players_, [](const std::weak_ptr<QueuePlayer>& weak) { return weak.expired(); });
    players_.push_back(player);
}

void ExternalOutput::reset()
{
    std::lock_guard lock(mutex_);
    routeName_.reset();
    players_.clear();
}

}  // namespace media
