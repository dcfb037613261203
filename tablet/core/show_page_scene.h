#pragma once

#include <string>

#include "tablet/core/named_scene.h"

class Series;
class Show;

namespace OVL {

// Scene 4, the show page, as the main view drives it: it opens a show or a
// series and labels its back button with the scene it was opened from. This
// base keeps what it was given; the show page derives from it and shows it.
class ShowPageScene : public NamedScene {
public:
    ShowPageScene();

    virtual void openShow(Show* show);
    virtual void openSeries(Series* series);
    virtual void setBackLabel(const std::string& label);

    // What the page shows: a show or a series, the other null.
    Show* currentShow = nullptr;
    Series* currentSeries = nullptr;
    std::string backLabel;
    Show* openedShow = nullptr;
    Series* openedSeries = nullptr;
};

}  // namespace OVL
