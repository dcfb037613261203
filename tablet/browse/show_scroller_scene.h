#pragma once

#include <string>

#include "tablet/core/scene.h"

namespace OVL::ShowScroller {

class Menu;
class Scroller;

// The base of the scenes that show a text menu above a focus scroller of
// show and series tiles (Find a Show, the schedule): it owns the scroller at
// x 415, remembers which menu entry it shows, and fades its top gradient to
// half alpha as it comes in. Subclasses build their menu and fill the
// scroller through the two hooks.
class Scene : public OVL::Scene {
public:
    Scene();
    ~Scene() override;

    void eventHandler(lm::Event& event) override;
    void transitionIn(int direction) override;
    void transitionOut(int direction) override;
    virtual void buildMenu();
    virtual void showMenuEntry(int index);

    int scrollerX = 415;
    std::string currentEntryKey;
    Menu* menu = nullptr;
    Scroller* scroller = nullptr;
};

}  // namespace OVL::ShowScroller
