#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gl_content_provider.h"
#include "platform/ui/interface_orientation.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"

namespace ui {

class GestureRecognizer;
class ViewController;

// The top of a view tree, shown by the window host. It routes touches:
// each new touch goes to the view hitTest finds; the gesture recognizers of
// that view and its ancestors see it first, and the view gets it unless a
// recognizer that cancels touches took the gesture. Typing goes to the
// first responder.
class Window : public View {
public:
    std::shared_ptr<Window> window() const override;

    // A GL view under the window's views (the tablet's scene graph): the
    // window host shows it from its next frame on and composes the views
    // over it. Null: the views alone.
    void setGLContent(std::shared_ptr<GLContentProvider> content) { glContent_ = std::move(content); }
    const std::shared_ptr<GLContentProvider>& glContent() const { return glContent_; }

    void makeKeyAndVisible();
    // The controller whose view fills the window (view_controller_window.cpp).
    std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // The orientation the interface is shown in. When the screen on top
    // does not allow it, the window turns to one that screen allows (its
    // preferred one first): the screen's and the window's bounds swap, every
    // screen in the window hears viewWillTransitionToSize and a layout pass
    // runs before the turn returns.
    InterfaceOrientation interfaceOrientation() const { return orientation_; }
    void turnToSupport(const ViewController& top);
    bool isKeyWindow() const;

    std::shared_ptr<View> firstResponder() const { return firstResponder_.lock(); }
    // Resigns the current first responder and makes `view` (or none) first.
    bool makeFirstResponder(const std::shared_ptr<View>& view);

    // Touch input in window points, stamped with the shared clock's now.
    void touchDown(int identifier, Point location);
    void touchMove(int identifier, Point location);
    void touchUp(int identifier, Point location);
    void touchCancel(int identifier);
    // Several touches changing together.
    void sendTouches(TouchPhase phase, const std::vector<std::pair<int, Point>>& touches);
    std::size_t activeTouchCount() const { return touches_.size(); }

    void typeText(const std::string& text);
    void typeBackspace();
    void typeReturn();

private:
    void deliver(TouchPhase phase, TouchEvent& event);
    void settleArena();

    std::weak_ptr<View> firstResponder_;
    std::shared_ptr<ViewController> rootViewController_;
    // A landscape screen (the tablet's) starts in landscape.
    InterfaceOrientation orientation_ = Screen::main().bounds().width() > Screen::main().bounds().height()
                                            ? InterfaceOrientation::LandscapeRight
                                            : InterfaceOrientation::Portrait;
    std::map<int, std::shared_ptr<Touch>> touches_;
    std::vector<std::shared_ptr<GestureRecognizer>> arena_;
    std::vector<std::weak_ptr<View>> cancelledViews_;
    Point lastTapLocation_;
    double lastTapTime_ = -1e9;
    int tapCount_ = 0;
    std::shared_ptr<GLContentProvider> glContent_;
};

using WindowRef = std::shared_ptr<Window>;

}  // namespace ui
