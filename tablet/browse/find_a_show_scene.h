#pragma once

#include <string>
#include <vector>

#include "tablet/browse/show_scroller_scene.h"

namespace lm::UI {
class Button;
}

namespace OVL {
class BackButton;
}

namespace OVL::Data {
class Store;
}

namespace OVL::FindAShow {

class Menu;
namespace Search {
class View;
}

// "FIND A SHOW", scene 3 of the main view: a menu of Featured, every
// category of the catalogue and All Shows over the focus scroller of that
// entry's shows and series; the magnifier swaps menu and scroller for the
// keyword search, "BROWSE CATEGORIES" swaps them back.
class Scene : public ShowScroller::Scene {
public:
    static const std::string searchHiddenMessage;  // "FIND_A_SHOW_SEARCH_HIDDEN_MESSAGE"

    explicit Scene(Data::Store& store);
    ~Scene() override;

    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void transitionIn(int direction) override;
    void transitionOut(int direction) override;
    void buildMenu() override;

    void showCategory(int index, bool track);
    void openSearch(bool animated);
    void closeSearch(bool animated);

    std::string featuredKey = "featured";
    std::string allShowsKey = "all shows";
    int searchState = -1;
    std::vector<std::string> entryKeys;
    Menu* findMenu = nullptr;
    Search::View* searchView = nullptr;
    lm::UI::Button* searchButton = nullptr;
    BackButton* backButton = nullptr;

private:
    void makeSearchControls();

    Data::Store& store_;
};

}  // namespace OVL::FindAShow
