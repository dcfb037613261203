/*
 * Checks the scene that stacks playlist rows: how it fills them on entry, where the stack comes to
 * rest, and how one touch is shared between vertical scrolling and a row's sideways drag. Tests
 * build the scene over a loaded store and read the stack's position or its tween's target.
 * Entering takes two steps, transitionIn and the finished message, and a second entry comes after
 * transitionOut.
 */
#include <gtest/gtest.h>

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/featured_item.h"
#include "tablet/browse/featured_playlist.h"
#include "tablet/browse/featured_scene.h"
#include "tests/tablet/browse/featured_fixture.h"

namespace {

using OVL::Featured::Scene;

class FeaturedSceneTest : public FeaturedTest {
protected:
    Scene* makeScene()
    {
        scene = root->addChild(new Scene(*store));
        return scene;
    }
    // Comes in and runs the end of the transition.
    void enter()
    {
        scene->transitionIn(2);
        // No transition is played here, so the message that would end it is handed to the scene
        // directly.
        scene->messageHandler(OVL::sceneTransitionInFinishedMessage, lm::Dictionary(), nullptr);
    }
    // The top of the scroll range clamped as the scene clamps it.
    float clamped(float y) const
    {
        const OVL::Featured::Playlist* last = scene->rows.back();
        // The lowest position puts the end of the last row 77 above the bottom of the 768 high
        // screen; int() drops the fraction as the scene's own clamp does.
        const float lowest = float(int(768.0f - 77.0f - last->position.y - last->getScaledHeight()));
        return y > 104.0f ? 104.0f : std::max(y, lowest);
    }
    // While a tween runs the stack is still on its way, so the target is read; frames here do not
    // move the clock.
    float restingY() const
    {
        const lm::Object* stack = scene->rowStack;
        return stack->positionTween.isRunning() ? stack->positionTween.endValue.y : stack->position.y;
    }
    void touch(int type, float x, float y)
    {
        queueInput(type, x, y);
        runUpdate();
        runDraw();
    }

    Scene* scene = nullptr;
};

TEST_F(FeaturedSceneTest, StacksThePersonalRowsAboveTheNamedPlaylists)
{
    makeScene();
    ASSERT_EQ(scene->rows.size(), 4u);
    EXPECT_EQ(scene->rows[0], scene->recentlyWatchedRow);
    EXPECT_EQ(scene->rows[1], scene->favoritesRow);
    EXPECT_EQ(scene->rows[2]->title->getText(), "FEATURED");
    // The feed lists 103, 102, 101, and the row shows them the other way round.
    EXPECT_EQ(scene->rows[2]->items[0]->video->id, 101);
    EXPECT_EQ(scene->rows[3]->title->getText(), "FULL EPISODES");
    EXPECT_EQ(scene->sceneTitle(), "WATCH OUR VIDEOS");
    // The pitch is a row's height less 15, so neighbouring rows overlap by that much.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(scene->rows[i]->position.y, float(i) * (scene->rows[i]->getHeight() - 15.0f));
    EXPECT_FLOAT_EQ(scene->rowStack->position.y, 104.0f);
}

TEST_F(FeaturedSceneTest, EntryRefillsThePersonalRowsNewestFirst)
{
    favorite({101, 102});
    catalogue.provider->recentlyWatchedVideosQueue()->addVideoWithID(105);
    makeScene();
    enter();
    EXPECT_EQ(scene->favoritesRow->items[0]->video->id, 102);
    EXPECT_EQ(scene->favoritesRow->items[1]->video->id, 101);
    EXPECT_EQ(scene->recentlyWatchedRow->items[0]->video->id, 105);
    EXPECT_FALSE(scene->favoritesRow->prompt->visible);
    EXPECT_TRUE(scene->recentlyWatchedRow->editButton->visible);

    scene->transitionOut(2);
    // Added while the scene is out: the row must pick it up on the next entry, without a new
    // scene.
    catalogue.provider->recentlyWatchedVideosQueue()->addVideoWithID(106);
    enter();
    EXPECT_EQ(scene->recentlyWatchedRow->items[0]->video->id, 106);
}

TEST_F(FeaturedSceneTest, FirstEntryScrollsToTheFirstPlaylistThenKeepsItsPlace)
{
    makeScene();
    enter();
    EXPECT_FLOAT_EQ(restingY(), clamped(104.0f - scene->rows[2]->position.y));
    EXPECT_FALSE(scene->firstEntry);
    // With the entry tween still running, restingY() would report its target and not the -40 that
    // must survive the next entry.
    scene->rowStack->positionTween.stop(false);
    scene->rowStack->position.y = -40.0f;
    scene->transitionOut(2);
    enter();
    EXPECT_FLOAT_EQ(restingY(), -40.0f);

    // The flag overrides the kept place for one entry and is cleared by it.
    OVL::showFavoritesOnEntry = true;
    scene->transitionOut(2);
    enter();
    EXPECT_FLOAT_EQ(restingY(), clamped(104.0f - scene->favoritesRow->position.y));
    EXPECT_FALSE(OVL::showFavoritesOnEntry);
}

TEST_F(FeaturedSceneTest, ScrollToClampsToTheStack)
{
    makeScene();
    const OVL::Featured::Playlist* last = scene->rows.back();
    const float lowest = float(int(768.0f - 77.0f - last->position.y - last->getScaledHeight()));
    // If the stack fitted on the screen, the two ends would not be distinct and the checks below
    // would prove little.
    ASSERT_LT(lowest, 104.0f);
    scene->scrollTo(500.0f, false);
    EXPECT_FLOAT_EQ(scene->rowStack->position.y, 104.0f);
    scene->scrollTo(-5000.0f, false);
    EXPECT_FLOAT_EQ(scene->rowStack->position.y, lowest);
    scene->scrollTo(lowest + 10.0f, true);
    EXPECT_FLOAT_EQ(scene->rowStack->positionTween.endValue.y, lowest + 10.0f);
}

TEST_F(FeaturedSceneTest, ATouchLocksToOneDirection)
{
    makeScene();
    enter();
    scene->rowStack->positionTween.stop(false);
    scene->rowStack->position.y = 104.0f;
    runUpdate();
    runDraw();
    OVL::Featured::Playlist* row = scene->rows[1];
    const float rowY = scene->rowStack->position.y + row->position.y + 120.0f;

    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 500, rowY);
    ASSERT_TRUE(row->dragging);
    // 25 down beats 15 across, so the touch locks to vertical, the row gives up its drag and the
    // stack moves 25 to 129.
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 515, rowY + 25);
    EXPECT_EQ(scene->dragLock, 2);
    EXPECT_FALSE(row->dragging);
    EXPECT_FLOAT_EQ(scene->rowStack->position.y, 129.0f);
    // Past the top the stack resists: 30 more of finger moves it 10, a third, from 129 to 139.
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 515, rowY + 55);
    EXPECT_FLOAT_EQ(scene->rowStack->position.y, 139.0f);
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 515, rowY + 55);
    EXPECT_FLOAT_EQ(restingY(), 104.0f);

    scene->rowStack->positionTween.stop(false);
    scene->rowStack->position.y = 104.0f;
    runUpdate();
    runDraw();
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 500, rowY);
    // 25 to the left locks the touch sideways, and the 200 down that follows must leave the stack
    // alone.
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 475, rowY);
    EXPECT_EQ(scene->dragLock, 1);
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 475, rowY + 200);
    EXPECT_FLOAT_EQ(scene->rowStack->position.y, 104.0f);
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 475, rowY + 200);
}

TEST_F(FeaturedSceneTest, RowsFadeTowardsTheBottomEdge)
{
    makeScene();
    OVL::Featured::Playlist* row = scene->rows[2];
    const float h = row->getHeight();
    // This puts the row's top half its height above the bottom edge, where alpha must be down to
    // 0.1; further down, a row starting below 768 is hidden altogether.
    scene->rowStack->position.y = 768.0f - h / 2 - row->position.y;
    runUpdate();
    EXPECT_NEAR(row->alpha, 0.1f, 1e-4);
    scene->rowStack->position.y = 104.0f;
    runUpdate();
    EXPECT_FLOAT_EQ(scene->rows[0]->alpha, 1.0f);
    scene->rowStack->position.y = 800.0f;
    runUpdate();
    EXPECT_FALSE(scene->rows[0]->visible);
}

// An empty catalogue: the personal rows and the store's empty full-episode
// playlist, nothing to scroll to.
class EmptyFeaturedSceneTest : public BrowseSceneTest {
protected:
    CatalogueFixture catalogue;
};

TEST_F(EmptyFeaturedSceneTest, ShowsOnlyThePersonalRows)
{
    OVL::Data::Store& store = catalogue.load();
    auto* scene = root->addChild(new Scene(store));
    scene->transitionIn(2);
    scene->messageHandler(OVL::sceneTransitionInFinishedMessage, lm::Dictionary(), nullptr);
    ASSERT_EQ(scene->rows.size(), 3u);
    // The full-episode row has no videos and so consists of six placeholders.
    EXPECT_EQ(scene->rows[2]->items.size(), 6u);
    // The first entry is used up even though there was nothing to scroll to.
    EXPECT_FALSE(scene->firstEntry);
    EXPECT_TRUE(scene->favoritesRow->prompt->visible);
    EXPECT_FALSE(scene->favoritesRow->editButton->visible);
    runUpdate();
    runDraw();
}

}  // namespace
