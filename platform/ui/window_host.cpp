/*
 * Runs a Window on a timer: each frame takes in SDL events, lays out the views, redraws what
 * changed into one kept picture, views_, and shows it. The picture goes to an SDL texture in the
 * host's own window or, when there is GL content, to that provider as its overlay. renderFrame()
 * makes the same update without the timer or the events, so it also works headless. Touches go
 * either to the window or to the GL content, decided when the finger goes down.
 */
#include "platform/ui/window_host.h"

#include <SDL.h>

#include <cmath>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/timer.h"
#include "platform/ui/application.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

constexpr int kMouseFinger = 1;

}  // namespace

WindowHost::WindowHost(std::shared_ptr<Window> window, WindowHostOptions options)
    : window_(std::move(window)), options_(std::move(options))
{
    if (options_.headless) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // The host stays usable after a failure: it has no texture, so it still draws the views
        // but presents nothing.
        error_ = SDL_GetError();
        return;
    }
    videoStarted_ = true;
    const Rect bounds = Screen::main().bounds();
    const double scale = Screen::main().scale();
    // SDL gets pixels while the screen is measured in points: 320 by 480 points at scale 2 make a
    // 640 by 960 window.
    const int w = static_cast<int>(std::lround(bounds.width() * scale));
    const int h = static_cast<int>(std::lround(bounds.height() * scale));
    sdlWindow_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    // Each step needs the one before it, so a missing texture at the end stands for a failure
    // anywhere in the chain.
    if (sdlWindow_) renderer_ = SDL_CreateRenderer(sdlWindow_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) error_ = SDL_GetError();
    SDL_StartTextInput();
}

WindowHost::~WindowHost()
{
    // The timer's callback holds a plain pointer to this host, so it must stop first. The SDL
    // objects then go before the video subsystem they belong to.
    stop();
    closeOwnWindow();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Destroys in the reverse order of creation. Clearing the pointers lets it run again, as the
// destructor does after setGLContent has closed the window.
void WindowHost::closeOwnWindow()
{
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
    texture_ = nullptr;
    renderer_ = nullptr;
    sdlWindow_ = nullptr;
}

void WindowHost::setGLContent(std::shared_ptr<GLContentProvider> content)
{
    glContent_ = std::move(content);
    // A new provider has no overlay yet, so the next update must hand it the picture even if no
    // view changed.
    overlayGiven_ = false;
    if (glContent_) closeOwnWindow();
}

void WindowHost::start()
{
    // A second start() keeps the running timer.
    if (timer_) return;
    timer_ = foundation::Timer::scheduled(1.0 / options_.framesPerSecond, true, [this](foundation::Timer&) { frame(); });
}

void WindowHost::stop()
{
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void WindowHost::adoptWindowGLContent()
{
    // The comparison keeps the same content from being set again each frame, which would resend
    // the overlay every time. Null content in the window leaves the host's current content in
    // place.
    if (window_->glContent() && window_->glContent() != glContent_) setGLContent(window_->glContent());
}

void WindowHost::frame()
{
    adoptWindowGLContent();
    if (videoStarted_) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
    }
    const bool drawn = bringViewsUpToDate();
    // With GL content the picture has already been handed over as the overlay.
    if (glContent_) return;
    // An exposed window is presented again even when the views are unchanged.
    if (texture_ && (drawn || exposed_)) present(views_);
    exposed_ = false;
}

// Brings views_ up to the given time and returns whether it drew anything.
bool WindowHost::drawViews(double time)
{
    const Layer& root = *window_->layer();
    const bool overTime = root.treeChangesOverTime(time);
    const Size size = window_->bounds().size;
    const double scale = Screen::main().scale();
    // The kept picture can be reused only at the same size and scale; a turned window, for one,
    // needs a new one.
    const bool sameCanvas = views_ && views_->size() == size && views_->scale() == scale;
    // A picture drawn while something changed over time is drawn once more
    // after it stopped, so the final state shows.
    if (sameCanvas && root.treeChanges() == viewsChanges_ && !overTime && !viewsChangingOverTime_) return false;
    // Noted before drawing, so a change made while drawing still counts as new at the next frame.
    viewsChanges_ = root.treeChanges();
    viewsChangingOverTime_ = overTime;
    ++framesDrawn_;
    if (!sameCanvas) {
        // The damage tracker starts over with the new picture, so the next frame's changes are
        // measured against it. The whole area counts as damaged.
        damage_.reset();
        damage_.update(root, time);
        views_ = Image::draw(size, scale, [&](cairo_t* cr) { Renderer::draw(root, cr, time); });
        lastDamage_ = {Rect{{0, 0}, size}};
        return true;
    }
    lastDamage_ = damage_.update(root, time);
    // Draws over the existing picture, only in the damaged areas. The scale lets the renderer work
    // in points on a surface measured in pixels.
    cairo_t* cr = cairo_create(views_->surface());
    cairo_scale(cr, scale, scale);
    Renderer::drawAreas(root, cr, time, lastDamage_);
    cairo_destroy(cr);
    cairo_surface_flush(views_->surface());
    return true;
}

bool WindowHost::bringViewsUpToDate()
{
    // Layout comes first because it can move views, and the drawing has to see the result.
    window_->layoutIfNeeded();
    const bool drawn = drawViews(foundation::sharedClock().now());
    if (glContent_ && (drawn || !overlayGiven_)) {
        overlayGiven_ = true;
        glContent_->setOverlay(views_);
    }
    return drawn;
}

ImageRef WindowHost::renderFrame()
{
    adoptWindowGLContent();
    bringViewsUpToDate();
    if (glContent_) {
        // The provider may have no composed frame to give; the views alone are returned then.
        if (auto composed = glContent_->composedFrame()) return composed;
    }
    // A copy: the host draws its next frames into its own picture.
    return Image::draw(views_->size(), views_->scale(), [&](cairo_t* cr) {
        // The source is already in pixels, so any scaling is dropped to copy it one to one. The
        // SOURCE operator replaces the pixels, alpha included, instead of blending them.
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, views_->surface(), 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
    });
}

bool WindowHost::screenshot(const std::filesystem::path& file) { return renderFrame()->writePng(file); }

void WindowHost::present(const ImageRef& image)
{
    // Cairo requires a flush before the surface's pixels are read directly, as SDL_UpdateTexture
    // does below.
    cairo_surface_flush(image->surface());
    // The window turned (a landscape-only screen): the host window turns with it.
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture_, nullptr, nullptr, &textureWidth, &textureHeight);
    if (textureWidth != image->pixelWidth() || textureHeight != image->pixelHeight()) {
        // An SDL texture has a fixed size, so a new picture size needs a new texture.
        SDL_DestroyTexture(texture_);
        SDL_SetWindowSize(sdlWindow_, image->pixelWidth(), image->pixelHeight());
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, image->pixelWidth(),
                                     image->pixelHeight());
        if (!texture_) return;
    }
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(image->surface()),
                      cairo_image_surface_get_stride(image->surface()));
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void WindowHost::touchDown(int finger, Point location) { route(TouchPhase::Began, finger, location); }
void WindowHost::touchMove(int finger, Point location) { route(TouchPhase::Moved, finger, location); }
void WindowHost::touchUp(int finger, Point location) { route(TouchPhase::Ended, finger, location); }

void WindowHost::route(TouchPhase phase, int finger, Point location)
{
    if (phase == TouchPhase::Began && glContent_) {
        auto hit = window_->hitTest(location, nullptr);
        // A hit on no view, or on the window itself, means the finger is over bare GL content.
        if (!hit || hit == window_) glFingers_.insert(finger);
    }
    // The choice holds until the finger lifts or is cancelled, so a drag that starts on the GL
    // content stays there even when it crosses a view.
    if (glFingers_.count(finger)) {
        glContent_->touches(phase, {{finger, location}});
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) glFingers_.erase(finger);
        return;
    }
    window_->sendTouches(phase, {{finger, location}});
}

void WindowHost::handle(const SDL_Event& event)
{
    const double scale = Screen::main().scale();
    switch (event.type) {
    case SDL_QUIT:
        quitRequested_ = true;
        // The owner may decide what closing means; without a callback the main run loop stops.
        if (options_.closeRequested) options_.closeRequested();
        else foundation::RunLoop::main().stop();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        // Mouse positions arrive in pixels: (300, 200) at scale 2 becomes the point (150, 100).
        touchDown(kMouseFinger, {event.button.x / scale, event.button.y / scale});
        break;
    case SDL_MOUSEMOTION:
        // Motion counts as a touch only while the left button is held.
        if (mouseDown_) touchMove(kMouseFinger, {event.motion.x / scale, event.motion.y / scale});
        break;
    case SDL_MOUSEBUTTONUP:
        // A release without a press seen here has no touch to end.
        if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        touchUp(kMouseFinger, {event.button.x / scale, event.button.y / scale});
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
        break;
    case SDL_TEXTINPUT: window_->typeText(event.text.text); break;
    // These keys produce no SDL text input, so they are handled apart from typed text.
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_BACKSPACE) window_->typeBackspace();
        else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) window_->typeReturn();
        else if (event.key.keysym.sym == SDLK_F5) Application::shared().motionEnded(MotionSubtype::Shake);
        break;
    default: break;
    }
}

}  // namespace ui
