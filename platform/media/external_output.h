#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace media {

class QueuePlayer;

// The external output route (a television on the network). Which one is
// active is a setting: OVL_EXTERNAL_OUTPUT names the route at start-up, and
// setRouteName changes it. Players that allow external playback play there
// while a route is active.
class ExternalOutput {
public:
    static ExternalOutput& shared();

    std::optional<std::string> routeName() const;
    void setRouteName(std::optional<std::string> name);
    void addPlayer(const std::shared_ptr<QueuePlayer>& player);

    // Test hook: no route and no players.
    void reset();

private:
    ExternalOutput();
    mutable std::mutex mutex_;
    std::optional<std::string> routeName_;
    std::vector<std::weak_ptr<QueuePlayer>> players_;
};

}  // namespace media
