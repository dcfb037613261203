/*
 * Carries out the routing messages by switching scenes and by starting and ending playback.
 * messageHandler unpacks a request and calls the method for it; those methods share the history,
 * whose last entry is the scene on screen, and videoPlaying. Playback never enters the history, so
 * ending it brings back the scene it started from. The frame loop is stopped when playback starts
 * and started again when a scene returns.
 */
#include <cstdio>
#include <memory>

#include "lmcode/source/dictionary.h"
#include "tablet/core/bug.h"
#include "tablet/data/globals.h"
#include "tablet/core/main_view.h"
#include "tablet/core/player_scene.h"
#include "tablet/core/show_page_scene.h"
#include "tablet/data/store.h"

namespace OVL {

namespace {

// The pointer under the key, or null when the key is missing or holds no pointer.
void* pointerUnder(const lm::Dictionary& dictionary, const std::string& key)
{
    // The key alone tells callers which type to cast to, so a sender must store exactly that
    // pointer type under it.
    if (!dictionary.has(key)) return nullptr;
    const lm::DictionaryItem& item = dictionary.getItem(key);
    return item.getType() == lm::DictionaryItem::Pointer ? item.getPtr() : nullptr;
}

using Groups = std::vector<Data::PlaylistGroup>;

}  // namespace

void MainView::showScene(int id)
{
    // Keeps the history to ids 0 to 8, which index the scenes array without further checks.
    if (id < 0 || id >= kSceneCount) return;
    // The scene is up already, so it gets no second entry. During playback the same id must go on,
    // because playPlaylist has moved that scene out.
    if (!history.empty() && history.back() == id && !videoPlaying) {
        startFrameLoopLater();
        return;
    }
    videoPlaying = false;
    // Home starts the history afresh: from {2, 1, 4}, showing 2 moves all three out and leaves
    // {2}. Another scene is added at the end: {2, 4} and 6 give {2, 4, 6}.
    if (history.empty() || id == kHomeScene) {
        for (int shown : history) scenes[std::size_t(shown)]->transitionOut(1);
        history.clear();
        bug->disable();
    } else {
        currentScene()->transitionOut(id == kCreateYourChannelScene ? 1 : 0);
        bug->enable();
    }
    history.push_back(id);
    // The direction matches the one used for the scene going out, so both zoom the same way.
    scenes[std::size_t(id)]->transitionIn(id == kCreateYourChannelScene || id == kHomeScene ? 1 : 0);
    postSceneChanged(id);
    startFrameLoopLater();
}

void MainView::showPreviousScene()
{
    // From {2, 4, 6} scene 6 goes out and 4 comes in, leaving {2, 4}. A single entry stays, as
    // currentScene needs one.
    if (history.size() >= 2) {
        currentScene()->transitionOut(1);
        history.pop_back();
        currentScene()->transitionIn(1);
        postSceneChanged(history.back());
    }
    startFrameLoopLater();
}

void MainView::goHome()
{
    // Must come before showScene, which clears videoPlaying and with it the sign that a player
    // needs closing.
    if (videoPlaying) player->close();
    showScene(kHomeScene);
}

void MainView::playPlaylist(const Groups& groups, const std::string& name, int startGroup, int startVideo)
{
    videoPlaying = true;
    // Needs a scene on screen, so setup must have shown home before.
    Scene* from = currentScene();
    from->transitionOut(0);
    player->play(groups, name, from->sceneTitle(), startGroup, startVideo);
    stopFrameLoopLater();
}

void MainView::playVideo(Video* video)
{
    playPlaylist(store_->lineupForVideo(video), "0", 0, 0);
}

bool MainView::hideVideo()
{
    if (!videoPlaying) return false;
    // Direction 1 undoes the forward transition out that playPlaylist gave this scene.
    currentScene()->transitionIn(1);
    videoPlaying = false;
    startFrameLoopLater();
    return true;
}

void MainView::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object*)
{
    // Whatever the request, the show page's hand-off ends here; the requests
    // that stay on (or return to) a show page publish it again.
    endUserActivity();
    if (message == showSceneMessage) {
        // Every sender names the scene; a message without one changes nothing.
        if (!dictionary.has("scene")) return;
        const int id = dictionary.getInt("scene");
        showScene(id);
        std::printf("Show Scene: %d\n", id);
    } else if (message == previousSceneMessage) {
        showPreviousScene();
    } else if (message == viewShowPageMessage) {
        // Read before showScene, after which the current scene is the show page itself and no
        // longer the one to go back to.
        const std::string backLabel =
            dictionary.has("sceneName") ? dictionary.getString("sceneName") : currentScene()->sceneTitle();
        showScene(kShowPageScene);
        if (auto* show = static_cast<Show*>(pointerUnder(dictionary, "show"))) {
            // The two fields are set before publishing because publishShowPageActivity reads them;
            // the other one is cleared so that a stale show cannot win over a series.
            showPage_->currentShow = show;
            showPage_->currentSeries = nullptr;
            publishShowPageActivity();
            showPage_->openShow(show);
        } else if (auto* series = static_cast<Series*>(pointerUnder(dictionary, "series"))) {
            showPage_->currentShow = nullptr;
            showPage_->currentSeries = series;
            publishShowPageActivity();
            showPage_->openSeries(series);
        }
        showPage_->setBackLabel(backLabel);
    } else if (message == playVideoMessage) {
        auto* groups = static_cast<Groups*>(pointerUnder(dictionary, "playlist"));
        // A handed-over list is deleted also when the request is dropped.
        const std::unique_ptr<Groups> handedOver(
            dictionary.has("delete_playlist") && dictionary.getBool("delete_playlist") ? groups : nullptr);
        if (videoPlaying) return;
        if (dictionary.has("playlist")) {
            const std::string name = dictionary.has("playlistName") ? dictionary.getString("playlistName") : "0";
            const int group = dictionary.has("group") ? dictionary.getInt("group") : 0;
            // A "playlist" key without a pointer plays an empty list. A handed-over list lives
            // only until this handler returns, so whatever the player keeps of it must be copied.
            playPlaylist(groups != nullptr ? *groups : Groups(), name, group, 0);
        } else if (dictionary.has("video")) {
            playVideo(static_cast<Video*>(pointerUnder(dictionary, "video")));
        } else {
            std::printf("Could not play video. Expecting a playlist or video in dictionary.\n");
        }
    } else if (message == hideVideoMessage) {
        hideVideo();
        // The activity was ended above; it comes back only when the scene under the player is the
        // show page.
        if (currentScene() == showPage_) publishShowPageActivity();
    } else if (message == createUserActivityMessage) {
        std::printf("Create User Activity Message\n");
        if (auto* show = static_cast<Show*>(pointerUnder(dictionary, "show"))) {
            showPage_->currentShow = show;
            showPage_->currentSeries = nullptr;
            publishShowPageActivity();
        } else if (auto* series = static_cast<Series*>(pointerUnder(dictionary, "series"))) {
            showPage_->currentShow = nullptr;
            showPage_->currentSeries = series;
            publishShowPageActivity();
        }
    }
}

}  // namespace OVL
