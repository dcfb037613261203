/*
 * Borrows the controller's pages for the time this scene is on screen. Entry adopts them and
 * pushes the menu page, exit hides and releases them, and the destructor releases any still
 * attached.
 */
#include "tablet/settings/settings_scene.h"

#include "lmcode/source/rect_shape.h"
#include "tablet/settings/settings_view_controller.h"

namespace OVL::Settings {

Scene::Scene(Data::Store& store)
{
    topGradient->visible = false;
    controller = &ViewController::instance();
    controller->createPages(store);
}

Scene::~Scene() { detachPages(); }

void Scene::eventHandler(lm::Event&) {}

void Scene::transitionIn(int direction)
{
    OVL::Scene::transitionIn(direction);
    for (int id = 0; id < kPageCount; ++id) {
        Page* page = controller->page(id);
        if (page->getParent() != nullptr) page->getParent()->removeChild(page, false);
        addChild(page);
    }
    // The old history has to go first; otherwise showPage would hide its last page and stack the
    // menu page on top of it.
    controller->clearStack();
    controller->showPage(kMainPage);
}

void Scene::transitionOut(int direction)
{
    OVL::Scene::transitionOut(direction);
    for (int id = 0; id < kPageCount; ++id) controller->page(id)->hide();
    detachPages();
}

void Scene::detachPages()
{
    for (int id = 0; id < kPageCount; ++id)
        if (Page* page = controller->page(id); page->getParent() == this) removeChild(page, false);
}

}  // namespace OVL::Settings
