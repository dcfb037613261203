#pragma once

#include <optional>
#include <string>

namespace ui {

// The general pasteboard: the desktop clipboard through SDL2 while a window
// host runs SDL's video, otherwise (headless) a text of the process's own.
// Main thread only.
class Pasteboard {
public:
    static Pasteboard& general();

    void setString(const std::string& text);
    // The clipboard's text; none when it holds no text.
    std::optional<std::string> string() const;

    // Forgets the process's own text (tests).
    void reset() { text_.reset(); }

private:
    std::optional<std::string> text_;
};

}  // namespace ui
