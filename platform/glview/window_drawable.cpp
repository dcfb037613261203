/*
 * Opens an SDL window with an OpenGL ES 2 context, shows finished frames by swapping its buffers
 * and turns SDL events into calls on the caller's Input. Both the visible window and the hidden
 * upload window are made with the same attributes, and the second context shares its objects with
 * the first. A successful creation holds one reference on SDL's video subsystem, which the
 * destructor gives up once context and window are gone. Mouse events go through mouse_, which
 * lives on between polls.
 */
#include "platform/glview/window_drawable.h"

#include <SDL.h>

#include <GLES2/gl2.h>

namespace glview {

namespace {

// SDL keeps these attributes process-wide and reads them while creating a window or context, so
// they must be set before SDL_CreateWindow, not merely before the context.
void setContextAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// A shared context bound to a hidden 1×1 window of its own, as SDL needs a
// window to make a context current.
class WindowUploadContext final : public UploadContext {
public:
    WindowUploadContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    ~WindowUploadContext() override
    {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
    }

    bool makeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    // glFinish blocks until the uploads have run, so the textures are complete before the main
    // context draws from them. Unbinding then leaves the context free to be bound on another
    // thread.
    void release() override
    {
        glFinish();
        SDL_GL_MakeCurrent(window_, nullptr);
    }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

}  // namespace

// The header only declares this type; the destructor stands below the definition because
// unique_ptr needs the complete type to delete it.
struct WindowDrawable::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

std::unique_ptr<WindowDrawable> WindowDrawable::create(const std::string& title, int pixelWidth, int pixelHeight,
                                                       float scale, std::string& error)
{
    // SDL counts these initialisations. Each failure below must give its reference back itself, as
    // there is no object yet whose destructor would.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    setContextAttributes();
    // With sharing left on, the new context would join the objects of whichever context is
    // current.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    auto handles = std::make_unique<Handles>();
    handles->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixelWidth,
                                       pixelHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (handles->window == nullptr) {
        // The message is copied before the clean-up, whose SDL calls may replace it.
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    handles->context = SDL_GL_CreateContext(handles->window);
    if (handles->context == nullptr) {
        error = SDL_GetError();
        SDL_DestroyWindow(handles->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The interval applies to the current context, which SDL_GL_CreateContext has just made this
    // one.
    SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<WindowDrawable>(new WindowDrawable(std::move(handles), scale));
}

WindowDrawable::WindowDrawable(std::unique_ptr<Handles> handles, float scale)
    : handles_(std::move(handles)), mouse_(scale)
{
}

WindowDrawable::~WindowDrawable()
{
    // Unbinds only if this context is the current one, so another drawable's context stays bound
    // on this thread.
    if (SDL_GL_GetCurrentContext() == handles_->context) {
        SDL_GL_MakeCurrent(handles_->window, nullptr);
    }
    SDL_GL_DeleteContext(handles_->context);
    SDL_DestroyWindow(handles_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int WindowDrawable::pixelWidth() const
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(handles_->window, &width, &height);
    return width;
}

int WindowDrawable::pixelHeight() const
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(handles_->window, &width, &height);
    return height;
}

bool WindowDrawable::makeCurrent()
{
    // Window and context are both compared, because one context can be current with different
    // windows. When both match, the switch is skipped.
    if (SDL_GL_GetCurrentContext() == handles_->context && SDL_GL_GetCurrentWindow() == handles_->window) {
        return true;
    }
    return SDL_GL_MakeCurrent(handles_->window, handles_->context) == 0;
}

void WindowDrawable::present()
{
    SDL_GL_SwapWindow(handles_->window);
}

std::unique_ptr<UploadContext> WindowDrawable::createUploadContext()
{
    // Sharing works with the context that is current at creation, so the main one has to be bound
    // first.
    if (!makeCurrent()) {
        return nullptr;
    }
    setContextAttributes();
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_Window* hidden = SDL_CreateWindow("upload", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext shared = hidden != nullptr ? SDL_GL_CreateContext(hidden) : nullptr;
    // Switched off again so that contexts created later do not share unintentionally.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Creating a context makes it current: hand the main thread its own back.
    SDL_GL_MakeCurrent(handles_->window, handles_->context);
    // Covers a failed window as well as a failed context; the main context is already bound again
    // either way.
    if (shared == nullptr) {
        if (hidden != nullptr) {
            SDL_DestroyWindow(hidden);
        }
        return nullptr;
    }
    return std::make_unique<WindowUploadContext>(hidden, shared);
}

void WindowDrawable::pollInput(const Input& input)
{
    SDL_Event event;
    // Handles events until the queue is empty, without waiting for new ones.
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            if (input.closeRequested) {
                input.closeRequested();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            mouse_.press(event.button.button, event.button.x, event.button.y, event.button.clicks, input.touches);
            break;
        case SDL_MOUSEMOTION:
            mouse_.move(event.motion.x, event.motion.y, input.touches);
            break;
        case SDL_MOUSEBUTTONUP:
            mouse_.release(event.button.button, event.button.x, event.button.y, input.touches);
            break;
        case SDL_WINDOWEVENT:
            // Once the focus is gone, the button's release may never reach this window, so open
            // touches are ended here instead of waiting for it.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                mouse_.cancelAll(input.touches);
            }
            break;
        default:
            break;
        }
    }
}

}  // namespace glview
