#pragma once

#include <memory>

#include "platform/sprite/node.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace sprite {

// The root of a sprite scene: a size in points, the origin at the anchor
// point (0.5, 0.5 puts it at the middle), y up, and a background colour.
// `update` moves every action and emitter to the shared clock's now; a
// paused scene holds still and, resumed, goes on where it stopped.
class Scene : public Node {
public:
    explicit Scene(ui::Size size) : size_(size) {}
    static std::shared_ptr<Scene> make(ui::Size size) { return std::make_shared<Scene>(size); }

    ui::Size sceneSize() const { return size_; }
    ui::Point anchorPoint() const { return anchor_; }
    void setAnchorPoint(ui::Point anchor) { anchor_ = anchor; }
    ui::Color backgroundColor() const { return background_; }
    void setBackgroundColor(ui::Color color) { background_ = color; }

    bool isScenePaused() const { return scenePaused_; }
    void setScenePaused(bool paused);
    // One frame: moves the scene by the time since the last frame.
    void update();
    // Seconds the scene has run (paused time not counted).
    double sceneTime() const { return sceneTime_; }

private:
    ui::Size size_;
    ui::Point anchor_{0.5, 0.5};
    ui::Color background_ = ui::Color::rgba(0, 0, 0, 1);
    bool scenePaused_ = false;
    bool started_ = false;
    double lastUpdate_ = 0;
    double sceneTime_ = 0;
};

}  // namespace sprite
