#pragma once

#include <string>

#include "lmcode/source/object.h"

namespace lm {
class TextBox;
}

namespace OVL {
class BackButton;
}

namespace OVL::Settings {

// Page ids of the settings scene.
enum PageId {
    kMainPage = 0,
    kAboutPage = 1,
    kAboutAppPage = 2,
    kAboutChannelPage = 3,
    kAboutLumoraPage = 4,
    kHelpPage = 5,
    kAppSettingsPage = 6,
    kSharePage = 7,
    kFeedbackPage = 8,
    kChannelFinderPage = 9,
    kPageCount = 10,
};

// The base of every settings page: a 72-point heading over a menu of large
// yellow entries (menu pages), or a 38-point title (content pages), and the
// back button at the bottom left, made the first time the page is pushed
// with a label. A release of a menu entry opens the page in its "id"; a
// release of the back button pops the page; a released message that carries
// "id" and "channel_finder_link" opens that page too.
class Page : public lm::Object {
public:
    Page();

    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    virtual void show();
    virtual void hide();

    // Appends an entry whose dictionary carries the "id".
    void addMenuButton(const std::string& label, int id);
    void setHeading(const std::string& text);
    std::string heading() const;
    void setTitle(const std::string& text);
    std::string title() const;
    // Upper-cased.
    void setBackLabel(const std::string& label);

    int headingX = 108;
    int menuPadding = 13;
    int rowHeight = 52;
    int headingY = 79;
    int menuX = 194;
    lm::TextBox* headingBox = nullptr;
    lm::TextBox* titleBox = nullptr;
    lm::Object* menu = nullptr;
    BackButton* backButton = nullptr;

protected:
    bool isBackButton(const lm::Object* sender) const;

private:
    void layoutMenu();
};

}  // namespace OVL::Settings
