/*
 * Runs the Find a Show page, which switches between a category menu with its scroller of tiles and
 * the keyword search. entryKeys ties menu values to store queries: a pressed entry sends its
 * index, and showCategory turns that into a fresh set of tiles. searchState remembers which side
 * the viewer chose: -1 before the first entry, 0 for browsing and 1 for search. openSearch and
 * closeSearch only change what is on view, so their callers keep searchState up to date.
 */
#include "tablet/browse/find_a_show_scene.h"

#include "lmcode/source/button.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/find_a_show_item.h"
#include "tablet/browse/find_a_show_menu.h"
#include "tablet/browse/search_view.h"
#include "tablet/browse/show_scroller.h"
#include "tablet/core/analytics.h"
#include "tablet/core/back_button.h"
#include "tablet/data/globals.h"
#include "tablet/data/store.h"

namespace OVL::FindAShow {

const std::string Scene::searchHiddenMessage = "FIND_A_SHOW_SEARCH_HIDDEN_MESSAGE";

namespace {

lm::RectShape* tintedMagnifier(float alpha)
{
    lm::RectShape* picture = Browse::makePicture("images/5_Find/search.png");
    picture->fillColor = lm::Color(OVL::yellow.r, OVL::yellow.g, OVL::yellow.b, alpha);
    return picture;
}

}  // namespace

Scene::Scene(Data::Store& store) : store_(store)
{
    findMenu = addChild(new Menu());
    findMenu->position = lm::Point(float(OVL::margin - 2), float(OVL::menuTop), 0.0f);
    // The menu has to exist before buildMenu fills it, and the search controls before the loop
    // below brings them forward. The last child moved, the back button, ends up in front.
    buildMenu();
    makeSearchControls();
    setTitle("Find a show");
    for (lm::Object* front : {static_cast<lm::Object*>(topGradient), static_cast<lm::Object*>(titleText),
                              static_cast<lm::Object*>(findMenu), static_cast<lm::Object*>(searchButton),
                              static_cast<lm::Object*>(backButton)})
        moveChildToFront(front);
    lm::MessageCenter::addSubscriber(ShowScroller::Menu::categoryPressedMessage, this, findMenu);
    // No sender is named here, so messageHandler has to compare the sender with its own two
    // buttons.
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this);
}

Scene::~Scene()
{
    // The search button owns the look it shows; the other one is the scene's.
    for (lm::Object* look : {searchButton->image, searchButton->pressedImage})
        if (look != nullptr && look->getParent() != searchButton) delete look;
}

void Scene::makeSearchControls()
{
    searchView = addChild(new Search::View(store_));
    searchView->position.y = float(OVL::menuTop - 10);
    searchView->visible = false;

    searchButton = new lm::UI::Button();
    searchButton->setImage(tintedMagnifier(1.0f));
    searchButton->setPressedImage(tintedMagnifier(0.8f));
    // Half the padding is added back so that the picture, not the padded touch area, meets the
    // margin. With a width of 60 and a padding of 20, the button reaches 10 past the margin.
    searchButton->position = lm::Point(
        float(OVL::screenWidth - OVL::margin) - searchButton->getWidth() + searchButton->getHorizontalPadding() / 2,
        float(OVL::menuTop) - searchButton->getVerticalPadding() / 2 - 5.0f, 0.0f);
    addChild(searchButton);

    backButton = new BackButton(lm::toUpperCase("Browse Categories"));
    backButton->position = lm::Point(float(OVL::margin) - backButton->getHorizontalPadding() / 2,
                                     float(OVL::menuTop) - backButton->getVerticalPadding() / 2 - 7.0f, 0.0f);
    addChild(backButton);
}

// Each entry's value is its index in entryKeys, so both must grow in step. With two categories,
// Featured is 0, the categories are 1 and 2, and All Shows is 3. The label is title-cased, but the
// key keeps the store's spelling for the queries.
void Scene::buildMenu()
{
    findMenu->addEntry("Featured", 0);
    entryKeys.push_back(featuredKey);
    for (const std::string& name : store_.categoryNames()) {
        findMenu->addEntry(lm::toTitleCase(name), int(entryKeys.size()));
        entryKeys.push_back(name);
    }
    findMenu->addEntry("All Shows", int(entryKeys.size()));
    entryKeys.push_back(allShowsKey);
    findMenu->selectFirst();
}

void Scene::showCategory(int index, bool track)
{
    if (index < 0 || index >= int(entryKeys.size())) return;
    const std::string key = entryKeys[std::size_t(index)];
    // Choosing the entry already on show neither rebuilds the tiles nor tracks a selection.
    if (key == currentEntryKey) return;
    scroller->clear();
    std::vector<Show*> shows;
    std::vector<Series*> series;
    if (key == featuredKey) {
        // Picks whose id the store can't resolve are skipped. Shows and series are gathered apart,
        // so the featured shows come before the featured series; within each group the order of
        // the picks is kept, as this entry is not sorted.
        for (const Data::ShowListPick& pick : store_.showListPicks()) {
            if (pick.isSeries) {
                if (Series* record = store_.seriesForId(pick.id)) series.push_back(record);
            } else if (Show* record = store_.showForId(pick.id)) {
                shows.push_back(record);
            }
        }
    } else if (key == allShowsKey) {
        shows = store_.standaloneShows();
        series = store_.allSeries();
    } else {
        shows = store_.standaloneShowsInCategory(key);
        series = store_.seriesInCategory(key);
    }
    for (Show* show : shows)
        if (show != nullptr) scroller->addItem(new Item(show));
    for (Series* record : series)
        if (record != nullptr) scroller->addItem(new Item(record));
    if (key != featuredKey) scroller->sortByTitle();
    scroller->scrollToIndex(0, true);
    currentEntryKey = key;
    findMenu->selectByValue(index);
    if (track) trackMenuSelection("Find a show - Category", key);
}

void Scene::openSearch(bool animated)
{
    topGradient->visible = false;
    findMenu->hide();
    searchView->show(animated);
    scroller->visible = false;
    searchButton->visible = false;
    // A fade-out started by closeSearch may still be running and would pull the alpha set below
    // back down.
    backButton->alphaTween.stop(false);
    backButton->visible = true;
    backButton->alpha = 1.0f;
    searchButton->alpha = 0.0f;
}

void Scene::closeSearch(bool animated)
{
    topGradient->visible = true;
    findMenu->show();
    searchView->hide(animated);
    searchView->visible = false;
    scroller->visible = true;
    Browse::tweenFloat(backButton->alphaTween, 0.0f, 0.5f);
    searchButton->visible = true;
    searchButton->alpha = 0.0f;
    Browse::tweenFloat(searchButton->alphaTween, 1.0f, 0.5f);
    // The back button is fading out over the same half second. The end of the search button's
    // fade-in is the signal for messageHandler to make it invisible.
    searchButton->alphaTween.setNotification(this, searchHiddenMessage);
}

void Scene::transitionIn(int direction)
{
    ShowScroller::Scene::transitionIn(direction);
    // Direction 0 returns to browsing. On the first entry searchState is still -1, so closeSearch
    // runs then too and reveals the menu. Any other direction reopens a search that was left open,
    // without animation.
    if (direction == 0) {
        if (currentEntryKey.empty()) showCategory(0, false);
        if (searchState != 0) {
            closeSearch(true);
            searchState = 0;
        }
    } else if (searchState == 1) {
        openSearch(false);
    }
}

void Scene::transitionOut(int direction)
{
    ShowScroller::Scene::transitionOut(direction);
}

// Left empty, so events handed to this scene don't go on to the base class's handler.
void Scene::eventHandler(lm::Event&) {}

void Scene::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    // Calls OVL::Scene directly and so passes over the handler of ShowScroller::Scene; category
    // presses are dealt with below.
    OVL::Scene::messageHandler(message, dictionary, sender);
    if (message == OVL::sceneTransitionOutFinishedMessage) {
        // The view is reset once the scene has gone, but searchState keeps its value, which lets
        // transitionIn reopen the search.
        closeSearch(false);
    } else if (message == ShowScroller::Menu::categoryPressedMessage) {
        if (dictionary.has("value")) showCategory(dictionary.getInt("value"), true);
    } else if (message == lm::UI::UI_BUTTON_RELEASED_MESSAGE) {
        if (sender != nullptr && sender == searchButton && searchState != 1) {
            openSearch(true);
            searchState = 1;
        } else if (sender != nullptr && sender == backButton && searchState != 0) {
            closeSearch(true);
            searchState = 0;
        }
    } else if (message == searchHiddenMessage) {
        backButton->visible = false;
    }
}

}  // namespace OVL::FindAShow
