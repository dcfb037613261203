/*
 * Passes text to and from SDL's clipboard, and falls back to the process's own text when SDL's
 * video is not running or refuses the text.
 */
#include "platform/ui/pasteboard.h"

#include <SDL.h>

namespace ui {

namespace {

bool desktopClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

Pasteboard& Pasteboard::general()
{
    static Pasteboard board;
    return board;
}

void Pasteboard::setString(const std::string& text)
{
    if (desktopClipboard() && SDL_SetClipboardText(text.c_str()) == 0) return;
    text_ = text;
}

std::optional<std::string> Pasteboard::string() const
{
    if (desktopClipboard() && SDL_HasClipboardText()) {
        // SDL hands over an allocated buffer, so the text is copied before SDL_free releases it.
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }
    return text_;
}

}  // namespace ui
