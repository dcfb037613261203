/*
 * Names the scene "Show page"; the opening and labelling calls return without touching currentShow
 * or currentSeries.
 */
#include "tablet/core/show_page_scene.h"

namespace OVL {

ShowPageScene::ShowPageScene() : NamedScene("Show page") {}

void ShowPageScene::openShow(Show*) {}

void ShowPageScene::openSeries(Series*) {}

void ShowPageScene::setBackLabel(const std::string&) {}

}  // namespace OVL
