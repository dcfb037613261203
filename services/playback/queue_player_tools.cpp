/*
 * Edits a player's queue and compares version numbers for the code that plays videos. Replacing an
 * item goes through the insertion helper, so a refused replacement reports the insertion's error.
 * The version checks share one stored string, guarded by a mutex and read again at each check, so
 * a version set later applies to the checks that follow.
 */
#include "services/playback/queue_player_tools.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>

#include "services/playback/player_item.h"
#include "platform/foundation/log.h"

namespace ovl {

namespace {

std::mutex versionMutex;
std::string systemVersion = "10.0";

std::string describe(const std::shared_ptr<media::PlayerItem>& item)
{
    if (auto own = asOVLPlayerItem(item)) return own->description();
    return "<PlayerItem>";
}

}  // namespace

std::shared_ptr<media::PlayerItem> ovl_nextItem(const media::QueuePlayer& player)
{
    // The current item stands at index 0, so a next one needs at least two items.
    const auto& items = player.items();
    return items.size() < 2 ? nullptr : items[1];
}

void ovl_setSystemVersion(std::string_view version)
{
    std::lock_guard lock(versionMutex);
    systemVersion = std::string(version);
}

bool ovl_versionAtLeast(std::string_view version, std::string_view minimum)
{
    // Reads the number before the first dot and leaves the rest in text. An exhausted string
    // yields 0, so "9" equals "9.0", and "10.0" beats "9.0" because 10 and 9 are compared as
    // numbers, not as characters.
    auto part = [](std::string_view& text) {
        long value = std::strtol(std::string(text.substr(0, text.find('.'))).c_str(), nullptr, 10);
        const auto dot = text.find('.');
        text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
        return value;
    };
    while (!version.empty() || !minimum.empty()) {
        const long a = part(version);
        const long b = part(minimum);
        if (a != b) return a > b;
    }
    return true;
}

bool ovl_systemVersionAtLeast(std::string_view minimum)
{
    std::lock_guard lock(versionMutex);
    return ovl_versionAtLeast(systemVersion, minimum);
}

bool ovl_supportsMixedContentSources() { return ovl_systemVersionAtLeast("9.0"); }

void ovl_removeItemsAfterItem(media::QueuePlayer& player, const std::shared_ptr<media::PlayerItem>& item)
{
    if (!item) return;
    foundation::logf("____________________ Before Size: %zu", player.items().size());
    // A copy of the list, since removing items changes the player's queue while the loop still
    // walks it.
    const auto items = player.items();
    const auto at = std::find(items.begin(), items.end(), item);
    if (at != items.end())
        for (auto later = at + 1; later != items.end(); ++later) player.removeItem(*later);
    foundation::logf("____________________ After Size: %zu", player.items().size());
}

bool ovl_insertPlayerItem(media::QueuePlayer& player, const std::shared_ptr<media::PlayerItem>& item,
                          const std::shared_ptr<media::PlayerItem>& after, foundation::Error* error)
{
    if (item && player.canInsertItem(item, after)) {
        player.insertItem(item, after);
        return true;
    }
    if (error)
        *error = foundation::Error::withDescription(kOVLVideoPlayerErrorDomain, 4,
                                                    "Cannot insert " + describe(item) + " into queue.");
    return false;
}

bool ovl_replaceItem(media::QueuePlayer& player, const std::shared_ptr<media::PlayerItem>& item,
                     const std::shared_ptr<media::PlayerItem>& replacement, foundation::Error* error)
{
    if (!item || !replacement) {
        if (error)
            *error = foundation::Error::withDescription(kOVLVideoPlayerErrorDomain, 5,
                                                        "Cannot replace item with a new item.");
        return false;
    }
    // The replacement goes in directly behind item before item leaves. Advancing from a current
    // item therefore lands on the replacement, and a refused insertion leaves the queue as it was.
    if (!ovl_insertPlayerItem(player, replacement, item, error)) return false;
    if (player.currentItem() == item)
        player.advanceToNextItem();
    else
        player.removeItem(item);
    return true;
}

}  // namespace ovl
