#pragma once

#include <string>
#include <vector>

#include "lmcode/source/object.h"
#include "lmcode/source/point.h"
#include "tablet/data/records.h"

namespace lm {
class RectShape;
class TextBox;
namespace UI {
class Button;
}
}  // namespace lm

namespace OVL::Data {
class Store;
}

namespace OVL::Featured {

class Item;

// One row of the Watch-our-videos scene: the upper-case row name (with an
// icon, and on the personal rows an Edit button; the Favorites row also a
// count and running time) over a strip of 408-point tiles that the viewer
// drags sideways with a fling. A row always has at least six tiles; tiles
// without a video show numbered placeholders. Kinds: 0 Recently Watched,
// 1 Favorites, 2 a named playlist of the store. A tap on a tile plays the
// row from that tile through the main view ("OVL_CONTROLLER_PLAY_VIDEO_MESSAGE"
// with "playlist", "group" and "playlistName"); in edit mode a tile's delete
// button removes its video from the row and from the store's list.
class Playlist : public lm::Object {
public:
    Playlist(const std::string& name, int rowKind, Data::Store& store);
    ~Playlist() override;

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void setIcon(const std::string& path);
    void setPrompt(const std::string& path);
    void setVideos(const std::vector<Video*>& videos);
    void reset();
    void leave();
    void setDragging(bool on) { dragging = on; }
    void toggleEditing();
    void removeItem(Item* item, bool fromStore);
    void scrollRowTo(float x, bool animated);
    void buildPlaybackList();
    void updateHeader();

    int gap = 8;
    int maxOffset = -5;
    int titleGap = 5;
    int randomRange = 300;
    int kind;
    lm::TextBox* title = nullptr;
    lm::TextBox* info = nullptr;
    lm::UI::Button* prompt = nullptr;
    lm::Object* strip = nullptr;
    std::vector<Item*> items;
    std::vector<Data::PlaylistGroup> playbackGroups;
    bool editing = false;
    lm::UI::Button* editButton = nullptr;
    lm::RectShape* icon = nullptr;
    bool dragging = false;
    lm::Point touchStart;
    lm::Point touchPrevious;
    lm::Point touchLast;

private:
    void makeTitle(const std::string& name);
    void makeStrip();
    void makeEditButton();
    Item* addItem();
    void fillPlaceholders();
    void layoutItems(bool animated);
    void clearItems();
    void updateEditButton();
    void updatePrompt();
    void play(Item* item);
    void showCaptions();
    void hideCaptions();
    int videoCount() const;

    Data::Store& store_;
};

}  // namespace OVL::Featured
