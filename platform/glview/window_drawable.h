#pragma once

#include <memory>
#include <string>

#include "platform/glview/drawable.h"
#include "platform/glview/mouse_touches.h"

namespace glview {

// Drawing into an SDL2 window with an OpenGL ES 2 context (works under Xvfb
// and with SDL's offscreen video driver). The mouse stands in for the finger.
// Vsync is switched off: the view's own timer sets the frame rate.
class WindowDrawable final : public Drawable {
public:
    static std::unique_ptr<WindowDrawable> create(const std::string& title, int pixelWidth, int pixelHeight,
                                                  float scale, std::string& error);
    ~WindowDrawable() override;

    int pixelWidth() const override;
    int pixelHeight() const override;
    bool makeCurrent() override;
    void present() override;
    std::unique_ptr<UploadContext> createUploadContext() override;
    void pollInput(const Input& input) override;

    struct Handles;

private:
    WindowDrawable(std::unique_ptr<Handles> handles, float scale);

    std::unique_ptr<Handles> handles_;
    MouseTouches mouse_;
};

}  // namespace glview
