#pragma once

#include <filesystem>
#include <functional>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/frame_damage.h"
#include "platform/ui/gl_content_provider.h"
#include "platform/ui/image.h"
#include "platform/ui/window.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace foundation {
class Timer;
}

namespace ui {

struct WindowHostOptions {
    // Off screen (tests, --headless): frames are only rendered into images.
    bool headless = true;
    std::string title = "Orvandelyte";
    double framesPerSecond = 60;
    // The window's close button; unset, it stops the main run loop.
    std::function<void()> closeRequested;
};

// Shows a toolkit window: an SDL2 window of the screen's size in points ×
// scale, redrawn by a timer of the main run loop; the mouse acts as one
// finger and the keyboard types into the first responder (F5 is a shake).
// Headless it renders the same frames off screen. With GL content the GL
// side composes: the views are drawn into a picture only when they changed
// (the layers' own change tracking) and handed over, the GL content lays it
// over its frames and shows them (in a window its own), and a touch that no
// view takes (it hits only the window itself) goes to the GL content.
class WindowHost {
public:
    WindowHost(std::shared_ptr<Window> window, WindowHostOptions options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // False when the SDL window could not be made (error() says why).
    bool isValid() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The GL content under the views; the host's own window closes, as the
    // GL view shows the composed frames. The window's own GL content
    // (Window::setGLContent) is taken up so at the next frame.
    void setGLContent(std::shared_ptr<GLContentProvider> content);

    // Starts and stops the frame timer.
    void start();
    void stop();
    // One frame: input, layout, drawing, presenting.
    void frame();
    bool quitRequested() const { return quitRequested_; }

    // The current screen at the screen's scale (GL content included).
    ImageRef renderFrame();
    // How many pictures of the views were drawn, and the areas (window
    // points) the last one drew again.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    const std::vector<Rect>& lastDamage() const { return lastDamage_; }
    bool screenshot(const std::filesystem::path& file);

    // Input in window points, as the mouse and tests give it.
    void touchDown(int finger, Point location);
    void touchMove(int finger, Point location);
    void touchUp(int finger, Point location);

private:
    void route(TouchPhase phase, int finger, Point location);
    void handle(const SDL_Event& event);
    void present(const ImageRef& image);
    // Brings the kept picture of the views up to date: drawn again only
    // where it changed, and only when the tree changed or changes over time;
    // false when nothing was drawn.
    bool drawViews(double time);
    // Lays out, draws what changed and hands the GL content the new picture
    // (or its first); whether anything was drawn.
    bool bringViewsUpToDate();
    void closeOwnWindow();
    void adoptWindowGLContent();

    std::shared_ptr<Window> window_;
    WindowHostOptions options_;
    std::string error_;
    std::shared_ptr<GLContentProvider> glContent_;
    std::shared_ptr<foundation::Timer> timer_;
    // Fingers whose touch began on the GL content and stays there.
    std::set<int> glFingers_;
    bool overlayGiven_ = false;
    FrameDamage damage_;
    ImageRef views_;
    std::uint64_t viewsChanges_ = 0;
    bool viewsChangingOverTime_ = false;
    std::uint64_t framesDrawn_ = 0;
    std::vector<Rect> lastDamage_;
    bool exposed_ = false;
    SDL_Window* sdlWindow_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool videoStarted_ = false;
    bool mouseDown_ = false;
    bool quitRequested_ = false;
};

}  // namespace ui
