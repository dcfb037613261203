#pragma once

#include <vector>

#include "lmcode/source/point.h"
#include "tablet/core/scene.h"

namespace OVL::Data {
class Store;
}

namespace OVL::Featured {

class Playlist;

// "WATCH OUR VIDEOS", scene 1 of the main view: a vertical stack of rows
// (Recently Watched, Favorites, then every named playlist of the store) that
// the viewer drags up and down while each row drags sideways; a touch locks
// to one direction after 20 points. The personal rows are refilled, newest
// first, at every entry; the first entry scrolls to the first named
// playlist, or to Favorites when `OVL::showFavoritesOnEntry` asks for it.
// Rows fade towards the bottom edge.
class Scene : public OVL::Scene {
public:
    explicit Scene(Data::Store& store);
    ~Scene() override;

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void transitionIn(int direction) override;
    void transitionOut(int direction) override;

    void applyPendingScroll();
    void scrollTo(float y, bool animated);
    void setRowsDraggable(bool on);

    int contentTop;
    int rowSpacing = -15;
    float minRowAlpha = 0.1f;
    bool firstEntry = true;
    lm::Object* viewport = nullptr;
    lm::Object* rowStack = nullptr;
    std::vector<Playlist*> rows;
    Playlist* recentlyWatchedRow = nullptr;
    Playlist* favoritesRow = nullptr;
    int dragLock = 0;
    bool dragging = false;
    lm::Point touchStart;
    lm::Point touchPrevious;
    lm::Point touchLast;

private:
    void makePlaylists();

    Data::Store& store_;
};

}  // namespace OVL::Featured
