#include <cairo.h>

#include "lmcode/source/event.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "tablet/core/back_button.h"
#include "tablet/browse/episode_scroller.h"
#include "tablet/browse/favorite_popup.h"
#include "tablet/browse/schedule_item.h"
#include "tablet/browse/schedule_scene.h"
#include "tablet/browse/show_page_content.h"
#include "tablet/browse/show_page_menu.h"
#include "tablet/browse/show_page_scene.h"
#include "tablet/browse/show_page_thumbs.h"
#include "tablet/browse/show_page_views.h"
#include "tablet/browse/slideshow_controller.h"
#include "tablet/browse/slideshow_view_controller.h"
#include "tests/tablet/browse/browse_demo_fixture.h"

namespace {

// The demo catalogue with the real show page and schedule scenes.
class ShowPageDemoTest : public BrowseDemoTest {
protected:
    // The page's answers come back on the main run loop, which the test runs:
    // the main view must then not start the GL controller's own frames
    // (whose window would make a second stage), nor the starts it queued.
    void SetUp() override
    {
        BrowseDemoTest::SetUp();
        view->glController = nullptr;
        foundation::RunLoop::main().reset();
    }
    void registerScenes() override
    {
        BrowseDemoTest::registerScenes();
        OVL::MainView::registerShowPageMaker([this] { return page = new OVL::ShowPage::Scene(*store); });
        OVL::MainView::registerSceneMaker(OVL::kScheduleScene,
                                          [this] { return new OVL::ScheduleView::Scene(store->schedule()); });
    }
    void TearDown() override
    {
        OVL::showFavoritesOnEntry = false;
        BrowseDemoTest::TearDown();
    }
    // One pass of the main run loop on the real clock: the page's answers come back there.
    static void runMainLoopPass()
    {
        int checks = 0;
        foundation::RunLoop::main().runUntil([&] { return checks++ > 0; }, 1.0);
    }
    // The page slid in, filled and faded in, its answers in, its pictures shown.
    bool pageSettled(OVL::ShowPage::View& view)
    {
        runMainLoopPass();
        return view.getParent() == page && view.isFillComplete() && view.dragEnabled && !view.banner->isLoading() &&
               page->position.y == 0.0f && view.content->alpha >= 1.0f;
    }
    // Releases a tab and waits for the page to come to rest at its body.
    void showTab(OVL::ShowPage::View& view, int id, const std::string& name)
    {
        ASSERT_TRUE(view.menu->tabs.count(id)) << name;
        send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, view.menu->tabs.at(id), view.menu->tabs.at(id)->dictionary);
        ASSERT_TRUE(framesUntil([&] {
            runMainLoopPass();
            return view.menu->selectedId() == id && !view.page->positionTween.isRunning();
        }));
        shot(name);
    }

    // The toolkit's views (the slideshow, the share bar) laid over the GL
    // frame as the screen shows them, written like the other pictures.
    // Drawn only with OVL_PICTURE_DIR set: drawing the toolkit's text loads
    // fontconfig's process-wide state, which the address build reports.
    void composedShot(ui::Window& window, const std::string& name)
    {
        const char* folder = std::getenv("OVL_PICTURE_DIR");
        if (!folder) return;
        frame();
        window.layoutIfNeeded();
        const ui::ImageRef views = ui::Renderer::renderImage(*window.layer(), 1);
        ASSERT_TRUE(views);
        cairo_surface_t* surface = views->surface();
        cairo_surface_flush(surface);
        glview::GLViewController& gl = testGLController().getContext();
        gl.setOverlay(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                      cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface));
        glview::PixelImage image = gl.composedPixels();
        ASSERT_GT(image.width(), 0);
        image.writePng(std::string(folder) + "/" + name + ".png");
    }

    OVL::ShowPage::Scene* page = nullptr;
};

TEST_F(ShowPageDemoTest, ScheduleAiringOpensItsShowPageAndAFavouriteReachesTheFavoritesRow)
{
    // Home → SCHEDULE.
    send(OVL::showSceneMessage, nullptr, lm::Dictionary().set("scene", OVL::kScheduleScene));
    auto* schedule = dynamic_cast<OVL::ScheduleView::Scene*>(view->scenes[OVL::kScheduleScene]);
    ASSERT_NE(schedule, nullptr);
    ASSERT_TRUE(framesUntil([&] {
        const auto* focused = schedule->scroller->focusedItem();
        return view->currentScene() == schedule && schedule->alpha >= 1.0f && focused != nullptr &&
               focused->image->hasImage() && !schedule->scroller->positionTween.isRunning();
    }));
    EXPECT_GT(schedule->menu->entries.size(), 1u);
    shot("schedule");

    // The focused airing opens its show page.
    auto* airing = static_cast<OVL::ScheduleView::Item*>(schedule->scroller->focusedItem());
    const OVL::Data::Airing tapped = airing->airingRecord;
    send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, airing);
    ASSERT_TRUE(framesUntil([&] { return page != nullptr && view->currentScene() == page; }));
    OVL::ShowPage::View& opened = page->seriesView->getParent() == page
                                      ? static_cast<OVL::ShowPage::View&>(*page->seriesView)
                                      : static_cast<OVL::ShowPage::View&>(*page->standaloneView);
    ASSERT_TRUE(framesUntil([&] { return pageSettled(opened); }));
    EXPECT_EQ(page->backButton->labelBox->getText(), "SCHEDULE");
    if (tapped.show != nullptr) {
        EXPECT_EQ(opened.show, tapped.show);
    }
    shot("show-page-from-schedule");

    // A favourite toggled on the page: the popup, then its link to the Favorites row.
    OVL::ShowPage::VideoThumb* thumb = nullptr;
    for (int id : opened.content->sectionIds())
        if (id == 1 || id == 2)
            for (int i = 0; thumb == nullptr && i < opened.content->sections.at(id)->getChild(1)->getNumChildren(); ++i)
                thumb = dynamic_cast<OVL::ShowPage::VideoThumb*>(opened.content->sections.at(id)->getChild(1)->getChild(i));
    ASSERT_NE(thumb, nullptr);
    Video* favourite = thumb->video;
    ASSERT_FALSE(favourite->isFavorite);
    thumb->favoriteButton->toggleOn();
    send(lm::UI::UI_BUTTON_TOGGLED_ON_MESSAGE, thumb->favoriteButton);
    ASSERT_TRUE(framesUntil([&] { return page->isPopupShown(); }));
    EXPECT_TRUE(favourite->isFavorite);
    shot("favourite-popup");

    send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, page->favoritePopup->link);
    auto* watch = dynamic_cast<OVL::Featured::Scene*>(view->scenes[OVL::kFeaturedScene]);
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(framesUntil([&] { return view->currentScene() == watch && watch->alpha >= 1.0f; }));
    OVL::Featured::Playlist* favorites = nullptr;
    for (OVL::Featured::Playlist* row : watch->rows)
        if (row->title->getText() == "FAVORITES") favorites = row;
    ASSERT_NE(favorites, nullptr);
    bool listed = false;
    for (OVL::Featured::Item* item : favorites->items) listed = listed || item->video == favourite;
    EXPECT_TRUE(listed);
    shot("favorites-row");
}

TEST_F(ShowPageDemoTest, ADeepLinkToASeriesOpensItsPageWithTheEpisodeScroller)
{
    Series* series = store->allSeries().at(1);
    store->setPendingDeepLink(1, series->id, "test");
    ASSERT_TRUE(framesUntil([&] { return page != nullptr && view->currentScene() == page; }));
    ASSERT_TRUE(framesUntil([&] { return pageSettled(*page->seriesView); }));
    OVL::ShowPage::SeriesView& seriesView = *page->seriesView;
    EXPECT_EQ(seriesView.series, series);
    ASSERT_GT(seriesView.episodeScroller->buttons.size(), 1u);
    EXPECT_EQ(seriesView.episodeScroller->selected, seriesView.episodeScroller->buttons[0]);
    shot("series-page");

    // An episode from the scroller, then each of its tabs.
    send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, seriesView.episodeScroller->buttons[1]);
    ASSERT_TRUE(framesUntil([&] { return seriesView.show != nullptr && pageSettled(seriesView); }));
    shot("episode-page");
    for (const auto& [id, name] : std::vector<std::pair<int, std::string>>{
             {1, "episode-full-episodes"}, {2, "episode-videos"}, {3, "episode-gallery"}, {4, "episode-schedule"}})
        if (seriesView.menu->tabs.count(id)) showTab(seriesView, id, name);
}

// A page opened while the last page's airings are still on their way ends
// with its own answers: the service holds the airings until the second page
// has been opened, then answers both pages.
TEST_F(ShowPageDemoTest, AnAnswerForAPageSinceReplacedIsDropped)
{
    std::vector<Show*> withGalleries;
    for (Show* show : store->standaloneShows())
        if (show->hasGallery) withGalleries.push_back(show);
    ASSERT_GE(withGalleries.size(), 2u);
    Show* first = withGalleries[0];
    Show* second = withGalleries[1];
    const char* airings = channel_service::kTabletAiringsPath;
    service.control(foundation::Value::dictionary({{"action", "setFault"}, {"path", airings}, {"hold", true}}));
    send(OVL::viewShowPageMessage, nullptr, lm::Dictionary().set("show", static_cast<void*>(first)));
    ASSERT_TRUE(framesUntil([&] {
        return page != nullptr && service.controlQuery("/_control/held")["held"][airings].getInteger().value_or(0) == 1;
    }));
    OVL::ShowPage::StandaloneView& standalone = *page->standaloneView;
    ASSERT_EQ(standalone.show, first);

    // As the scene opens a show: the view, then its overview once shown.
    page->openShow(second);
    standalone.showOverview();
    service.control(foundation::Value::dictionary({{"action", "release"}, {"path", airings}}));
    ASSERT_TRUE(framesUntil([&] {
        runMainLoopPass();
        return standalone.isFillComplete();
    })) << "the second page's own two answers complete it";
    EXPECT_EQ(standalone.show, second);
    ASSERT_TRUE(standalone.menu->tabs.count(3)) << "the second show's gallery";
    EXPECT_TRUE(standalone.menu->tabs.count(4)) << "and its schedule";
    const auto* gallery = dynamic_cast<OVL::ShowPage::GalleryThumb*>(standalone.content->sections.at(3)->getChild(1)->getChild(0));
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->record.show, second) << "the gallery shown is the second show's";
}

TEST_F(ShowPageDemoTest, AStandaloneShowPageOnEachTabAndItsGallery)
{
    // The toolkit window over the GL view that the slideshow is laid in.
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 1024, 768));
    window->setRootViewController(std::make_shared<ui::ViewController>());
    window->makeKeyAndVisible();
    Show* withGallery = nullptr;
    for (Show* show : store->standaloneShows())
        if (withGallery == nullptr && show->hasGallery && !show->clips.empty()) withGallery = show;
    ASSERT_NE(withGallery, nullptr);
    send(OVL::viewShowPageMessage, nullptr, lm::Dictionary().set("show", static_cast<void*>(withGallery)));
    ASSERT_TRUE(framesUntil([&] { return page != nullptr && pageSettled(*page->standaloneView); }));
    OVL::ShowPage::StandaloneView& standalone = *page->standaloneView;
    shot("standalone-about");
    ASSERT_TRUE(standalone.menu->tabs.count(3)) << "the demo show has photos";
    showTab(standalone, 2, "standalone-videos");
    showTab(standalone, 3, "standalone-gallery");
    showTab(standalone, 4, "standalone-schedule");

    // The gallery's slideshow gets the photos with their captions.
    const auto* gallery = dynamic_cast<OVL::ShowPage::GalleryThumb*>(standalone.content->sections.at(3)->getChild(1)->getChild(0));
    ASSERT_NE(gallery, nullptr);
    send(lm::UI::UI_BUTTON_RELEASED_MESSAGE, gallery->button);
    ASSERT_TRUE(framesUntil([&] { return OVL::SlideshowController::instance().viewController != nullptr; }));
    auto& slideshow = *OVL::SlideshowController::instance().viewController;
    EXPECT_EQ(slideshow.slides().size(), gallery->record.images.size());
    EXPECT_EQ(slideshow.showSeriesTitle, withGallery->fullPresentationTitle);
    EXPECT_EQ(slideshow.showSeriesURL, withGallery->shareURL() + "#images");
    ASSERT_EQ(slideshow.view()->superview(), window->rootViewController()->view());
    ASSERT_FALSE(slideshow.pages.empty());
    ASSERT_TRUE(framesUntil([&] {
        runMainLoopPass();
        return slideshow.pages[0]->image() != nullptr;
    }));
    composedShot(*window, "standalone-slideshow");
    slideshow.backButtonClicked();
    EXPECT_EQ(slideshow.view()->superview(), nullptr);
}

}  // namespace
