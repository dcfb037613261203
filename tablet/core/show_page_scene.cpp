#include "tablet/core/show_page_scene.h"

namespace OVL {

ShowPageScene::ShowPageScene() : NamedScene("Show page") {}

void ShowPageScene::openShow(Show* show)
{
    openedShow = show;
}

void ShowPageScene::openSeries(Series* series)
{
    openedSeries = series;
}

void ShowPageScene::setBackLabel(const std::string& label)
{
    backLabel = label;
}

}  // namespace OVL
