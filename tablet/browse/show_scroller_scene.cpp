/*
 * Adds a scroller to the scene and ties the top gradient to the scene's transitions. Both menu
 * hooks are empty here, so menu stays null until a subclass sets it.
 */
#include "tablet/browse/show_scroller_scene.h"

#include "lmcode/source/rect_shape.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/show_scroller.h"

namespace OVL::ShowScroller {

Scene::Scene()
{
    scroller = addChild(new Scroller());
    scroller->position.x = float(scrollerX);
    topGradient->scale.y = 2.0f;
}

Scene::~Scene() = default;

void Scene::eventHandler(lm::Event&) {}

void Scene::transitionIn(int direction)
{
    OVL::Scene::transitionIn(direction);
    topGradient->visible = true;
    // Starting from zero makes the gradient fade in afresh at each entry.
    topGradient->alpha = 0.0f;
    Browse::tweenFloat(topGradient->alphaTween, 0.5f, 0.5f);
}

void Scene::transitionOut(int direction)
{
    OVL::Scene::transitionOut(direction);
    topGradient->visible = false;
}

void Scene::buildMenu() {}

void Scene::showMenuEntry(int) {}

}  // namespace OVL::ShowScroller
