#pragma once

#include <string>

#include "tablet/core/named_scene.h"

class Series;
class Show;

namespace OVL {

// Scene 4, the show page, as the main view drives it: it opens a show or a
// series and labels its back button with the scene it was opened from. This
// scene is named and empty: opening and labelling show nothing.
class ShowPageScene : public NamedScene {
public:
    ShowPageScene();

    virtual void openShow(Show* show);
    virtual void openSeries(Series* series);
    virtual void setBackLabel(const std::string& label);

    // What the main view last opened on the page: a show or a series, the other null.
    Show* currentShow = nullptr;
    Series* currentSeries = nullptr;
};

}  // namespace OVL
