#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/button.h"
#include "lmcode/source/point.h"
#include "platform/ui/view.h"
#include "tablet/browse/catalogue_search.h"

class OVLSearchFieldViewController;

namespace lm {
class RectShape;
class TextBox;
}  // namespace lm

namespace OVL {
class ImageShape;
}

namespace OVL::Data {
class Store;
}

namespace OVL::FindAShow::Search {

// One result row: the record's picture, its title with the keyword in blue,
// and up to three lines naming the matching videos, full episodes and topics.
class Item : public lm::UI::Button {
public:
    Item(const SearchResult& searchResult, const std::string& query);
    ~Item() override;

    virtual void loadImage();
    void activate(bool load);
    void deactivate();

    int tileWidth;
    int titleY = 24;
    int textWidth;
    int sectionGap = 7;
    std::string keyword;
    int imageWidth;
    OVL::ImageShape* image = nullptr;
    SearchResult result;
    lm::Object* textGroup = nullptr;
    lm::TextBox* titleText = nullptr;
    std::vector<lm::TextBox*> sections;

private:
    void makeText();
    void makeImage();
    lm::TextBox* makeSection(const std::string& header, const std::vector<std::string>& entries);
};

// The keyword search of Find a Show: the native field while it shows, and the
// draggable list of result rows with the match count (or the no-shows
// message). A tap on a row asks the main view for the record's show page.
class View : public lm::Object {
public:
    explicit View(Data::Store& store);
    ~View() override;

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void show(bool animated);
    void hide(bool clearResults);
    void search(const std::string& keyword);
    void clearResults();
    void scrollTo(float y, bool animated);

    int listX;
    int listTop = 66;
    int rowGap = 5;
    int flingDistance;
    lm::RectShape* gradient = nullptr;
    std::shared_ptr<OVLSearchFieldViewController> fieldController;
    lm::TextBox* noResultsText = nullptr;
    std::vector<Item*> rows;
    lm::Object* list = nullptr;
    bool dragging = false;
    lm::TextBox* matchCountText = nullptr;
    lm::Point touchPrevious;
    lm::Point touchLast;
    // Where the native field goes (the application window's root view by
    // default; tests give their own).
    std::function<ui::ViewRef()> overlayParent;

private:
    void addResult(const SearchResult& result, const std::string& keyword);
    void setMatchCount(int count);
    void layoutRows();

    Data::Store& store_;
};

}  // namespace OVL::FindAShow::Search
