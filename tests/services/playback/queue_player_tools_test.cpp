/*
 * Checks the helper functions that look up, remove, insert and replace items in a queue player,
 * and the version comparison next to them. The fixture installs a simulated media backend and
 * builds a queue of three items, a, b and c, under virtual time. Each test changes that queue
 * through a helper and compares the remaining items and their order. Refused changes must also
 * report an error code and leave the queue as it was.
 */
#include <gtest/gtest.h>

#include "services/playback/player_item.h"
#include "services/playback/queue_player_tools.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/media/simulated_backend.h"

namespace ovl {
namespace {

class QueuePlayerToolsTest : public ::testing::Test {
protected:
    QueuePlayerToolsTest()
    {
        media::setMediaBackend(backend);
        for (const char* name : {"a", "b", "c"}) items.push_back(item(name));
        player = media::QueuePlayer::withItems(items);
    }
    // The queue is emptied while its backend is still installed; only then is the global backend
    // cleared, so the next test does not inherit this one.
    ~QueuePlayerToolsTest() override
    {
        player->removeAllItems();
        media::setMediaBackend(nullptr);
    }
    std::shared_ptr<OVLPlayerItem> item(const std::string& name)
    {
        backend->addAsset("sim://" + name, {});
        return OVLPlayerItem::playerItem(media::Asset::withURL("sim://" + name), ++serial, OVLPlayerItemContentTypeVideo);
    }

    // Declared first, so virtual time starts before the backend and player exist and ends after
    // they are destroyed.
    foundation::ScopedVirtualTime time;
    std::shared_ptr<media::SimulatedBackend> backend = std::make_shared<media::SimulatedBackend>();
    std::vector<std::shared_ptr<media::PlayerItem>> items;
    std::shared_ptr<media::QueuePlayer> player;
    // Raised before use: a, b and c get the content IDs 1, 2 and 3, and an item made inside a test
    // starts at 4.
    int serial = 0;
};

TEST_F(QueuePlayerToolsTest, NextItem)
{
    EXPECT_EQ(ovl_nextItem(*player), items[1]);
    player->removeItem(items[1]);
    player->removeItem(items[2]);
    // No next item is reported both when just the current one is left and when the queue is empty.
    EXPECT_EQ(ovl_nextItem(*player), nullptr);
    player->removeAllItems();
    EXPECT_EQ(ovl_nextItem(*player), nullptr);
}

TEST_F(QueuePlayerToolsTest, RemovingAfterAnItem)
{
    // None of these three calls may change the queue: no item given, the last item with nothing
    // behind it, and an item that was never queued.
    ovl_removeItemsAfterItem(*player, nullptr);
    ovl_removeItemsAfterItem(*player, items[2]);
    ovl_removeItemsAfterItem(*player, item("stray"));
    EXPECT_EQ(player->items(), items);
    ovl_removeItemsAfterItem(*player, items[0]);
    EXPECT_EQ(player->items(), std::vector<std::shared_ptr<media::PlayerItem>>{items[0]});
}

TEST_F(QueuePlayerToolsTest, ReplacingTheCurrentItemMakesTheNewOneCurrent)
{
    auto replacement = item("d");
    foundation::Error error;
    ASSERT_TRUE(ovl_replaceItem(*player, items[0], replacement, &error));
    EXPECT_EQ(player->items(), (std::vector<std::shared_ptr<media::PlayerItem>>{replacement, items[1], items[2]}));
}

TEST_F(QueuePlayerToolsTest, ReplacingALaterItemKeepsTheCurrentOne)
{
    auto replacement = item("d");
    ASSERT_TRUE(ovl_replaceItem(*player, items[1], replacement, nullptr));
    EXPECT_EQ(player->items(), (std::vector<std::shared_ptr<media::PlayerItem>>{items[0], replacement, items[2]}));
}

TEST_F(QueuePlayerToolsTest, RefusalsCarryTheirCodes)
{
    foundation::Error error;
    EXPECT_FALSE(ovl_replaceItem(*player, nullptr, item("d"), &error));
    EXPECT_EQ(error.code(), 5);
    EXPECT_EQ(error.localizedDescription(), "Cannot replace item with a new item.");
    // An item already queued cannot be inserted again; the queue stays as it was.
    EXPECT_FALSE(ovl_insertPlayerItem(*player, items[1], nullptr, &error));
    EXPECT_EQ(error.domain(), kOVLVideoPlayerErrorDomain);
    EXPECT_EQ(error.code(), 4);
    EXPECT_EQ(error.localizedDescription(), "Cannot insert " + asOVLPlayerItem(items[1])->description() + " into queue.");
    // items[2] is already queued, so the replacement fails with the insertion code 4, not code 5
    // for a missing item. The order a, b, c must survive, so the failed attempt may not lose the
    // item to be replaced.
    EXPECT_FALSE(ovl_replaceItem(*player, items[0], items[2], &error));
    EXPECT_EQ(error.code(), 4);
    EXPECT_EQ(player->items(), items);
}

TEST(SystemVersionTest, ComparesNumerically)
{
    EXPECT_TRUE(ovl_versionAtLeast("9.0", "9.0"));
    // Compared as text, "10.0" would sort before "9.0"; the parts have to be compared as numbers.
    EXPECT_TRUE(ovl_versionAtLeast("10.0", "9.0"));
    EXPECT_TRUE(ovl_versionAtLeast("9.0.1", "9.0"));
    EXPECT_FALSE(ovl_versionAtLeast("8.4", "9.0"));
    EXPECT_FALSE(ovl_versionAtLeast("8.10", "9"));
}

}  // namespace
}  // namespace ovl
