#pragma once

#include <string>
#include <vector>

#include "tablet/settings/settings_page.h"

namespace lm {
class RectShape;
class TextBox;
class Texture;
namespace UI {
class Button;
class Scroller;
}  // namespace UI
}  // namespace lm

namespace OVL::Settings {

// Page 1: the menu of the three about pages.
class About : public Page {
public:
    About();
};

// What the three about text pages share: a title, pictures on the left that
// exist only while the page shows (each with a texture of its own, freed on
// hide), and a scrolling text column on the right with an inline link. The
// text boxes draw from cached textures only while the page shows.
class AboutTextPage : public Page {
public:
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void show() override;
    void hide() override;

    static constexpr int columnX = 5 * 83 + 28;
    static constexpr int columnWidth = 7 * 83 - 28;
    static constexpr int columnTop = 99 - 7;
    static constexpr int columnHeight = 570;

    lm::Object* content = nullptr;
    lm::UI::Scroller* scrollArea = nullptr;
    lm::UI::Button* link = nullptr;
    std::vector<lm::RectShape*> pictures;
    std::vector<lm::TextBox*> texts;

protected:
    explicit AboutTextPage(const std::string& title);
    lm::TextBox* addBodyText(const std::string& text, float y);
    lm::UI::Button* addLink(const std::string& label, float x, float y);
    void addScrollArea(int visibleHeight, float y);
    // A picture at its own size, its texture its own (not the shared cache).
    lm::RectShape* addPicture(const std::string& path, float x, float y);
    // The pictures of the page, made on each show.
    virtual void addPictures() = 0;
    // The link's release.
    virtual void linkReleased();
};

// Page 2: the application, its version line and its software licences.
class AboutApp : public AboutTextPage {
public:
    AboutApp();
    lm::TextBox* description = nullptr;
    lm::TextBox* versionLine = nullptr;
    lm::TextBox* licence = nullptr;

protected:
    void addPictures() override;
};

// Page 3: the channel.
class AboutChannel : public AboutTextPage {
public:
    AboutChannel();
    lm::TextBox* text = nullptr;

protected:
    void addPictures() override;
};

// Page 4: the design firm, with its logo above the column and a link to
// its web site.
class AboutLumora : public AboutTextPage {
public:
    AboutLumora();
    int logoGap = 16;
    lm::TextBox* introduction = nullptr;
    lm::TextBox* body = nullptr;
    lm::RectShape* logo = nullptr;

protected:
    void addPictures() override;
    void linkReleased() override;
};

// "Version <short version> Build: <build>".
std::string versionLine(const std::string& shortVersion, const std::string& build);

}  // namespace OVL::Settings
