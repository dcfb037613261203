#pragma once

#include "platform/ui/view_controller.h"

// The tablet window's root controller. Its view is the container the
// delegate makes at launch: the still splash, the no-internet overlay and
// the tablet player's views lie in it over the GL view, which the window
// host shows under the window's views. Touches that no view in it takes
// (the container itself never does) go on to the GL view.
class MyVC : public ui::ViewController {
public:
    // The two landscape orientations.
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskLandscape; }
    // Tells the framework the device's orientation when the application
    // takes it, then agrees.
    bool shouldAutorotate() const override;
};

// The container view of MyVC: a hit that lands on it alone falls through.
class MyVCView : public ui::View {
public:
    std::shared_ptr<ui::View> hitTest(ui::Point point, const ui::TouchEvent* event) override;
};
