#pragma once

#include <memory>
#include <string>

#include "lmcode/source/point.h"
#include "tablet/core/show_page_scene.h"

class OVLShareView;

namespace lm {
class RectShape;
}

namespace OVL {
class BackButton;
class FavoritePopup;
}  // namespace OVL

namespace OVL::Data {
class Store;
}

namespace OVL::ShowPage {

class SeriesView;
class StandaloneView;

// Scene 4, the show page: slides up from the bottom with the page of one
// show or series (the series view for a series and its episodes, the
// standalone view otherwise), a back button labelled with the scene it was
// opened from and the share bar over the GL view. Favouriting a video on
// the page shows the "Added to Favorites" popup at its toggle, three times
// until history is cleared.
class Scene : public OVL::ShowPageScene {
public:
    explicit Scene(Data::Store& store);
    ~Scene() override;

    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void transitionIn(int direction) override;
    void transitionOut(int direction) override;
    std::string sceneTitle() const override { return "Show Page"; }

    void openShow(Show* show) override;
    void openSeries(Series* series) override;
    void setBackLabel(const std::string& label) override;

    void showFavoritePopup(const lm::Point& point);
    void cleanUp();
    bool isPopupShown() const;

    lm::Object* header = nullptr;
    lm::RectShape* backPlate = nullptr;
    BackButton* backButton = nullptr;
    std::shared_ptr<OVLShareView> shareBar;
    std::unique_ptr<StandaloneView> standaloneView;
    std::unique_ptr<SeriesView> seriesView;
    std::unique_ptr<FavoritePopup> favoritePopup;

private:
    void buildHeader();
    void buildShareBar();
    void attachShareBar();
    void detachViews();
    void attach(lm::Object* view);
};

}  // namespace OVL::ShowPage
