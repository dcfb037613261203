#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/alert_window.h"
#include "lmcode/source/color.h"
#include "lmcode/source/object.h"

namespace lm {
class RectShape;
class Texture;
}  // namespace lm

namespace OVL {
namespace Intro {

// The loading scene: what the tablet shows from its first frame until the
// main view takes over. It starts as the still splash picture, cross-fades
// into a loading screen in a colour theme picked at random, and shows three
// numbered steps (a lit circle and a text each), a spinning sun and a
// progress bar; mode 4 shows the no-internet picture, mode 5 the update
// picture with an alert leading to the store page. It is driven only by
// "INTRO_MODE_CHANGE_MESSAGE" {"mode"} and "INTRO_PCT_CHANGE_MESSAGE" {"pct"}.
class Scene : public lm::Object {
public:
    struct Theme {
        std::string name;
        lm::Color logoColor;
        lm::Color sunColor;
    };

    // One step's circle: an empty ring with the step's own picture over it,
    // transparent until the step is reached.
    class Circle : public lm::Object {
    public:
        explicit Circle(int step);
        ~Circle() override;
        lm::RectShape* ring = nullptr;
        lm::RectShape* fill = nullptr;

    private:
        std::unique_ptr<lm::Texture> ringTexture_;
        std::unique_ptr<lm::Texture> fillTexture_;
    };

    // Picks the theme from the C random generator (the root object seeded it).
    Scene();
    ~Scene() override;

    void setMode(int m);
    int getMode() const { return mode; }

    void update() override;
    void eventHandler(lm::Event&) override {}
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    // The theme the scene picked.
    const Theme& theme() const { return themes[themeIndex_]; }

    std::vector<Theme> themes;
    int mode = -1;
    lm::RectShape* splash = nullptr;
    lm::RectShape* themeBackground = nullptr;
    lm::RectShape* noInternetSplash = nullptr;
    const std::string forceUpdateAlertMessage = "OVL_INTRO_FORCE_UPDATE_ALERT_MESSAGE";
    lm::RectShape* updateSplash = nullptr;
    std::unique_ptr<lmUIAlertWindow> alertWindow;
    lm::Object* holder = nullptr;
    lm::RectShape* logo = nullptr;
    lm::RectShape* logoTag = nullptr;
    lm::RectShape* sun = nullptr;
    lm::RectShape* credit = nullptr;
    int progressBarHeight = 5;
    lm::RectShape* progressBar = nullptr;
    float shownProgress = 0;
    float targetProgress = 0;
    int circlesY = 504;
    lm::Object* stepTextHolder = nullptr;
    // Owned here; at most one is a child of stepTextHolder at a time.
    std::vector<lm::RectShape*> stepTexts;
    int circleGap = 20;
    lm::Object* circleHolder = nullptr;
    std::vector<Circle*> circles;

private:
    // A rectangle of a picture the scene loads itself (and deletes).
    lm::RectShape* ownPicture(const std::string& path);

    int themeIndex_ = 0;
    std::vector<std::unique_ptr<lm::Texture>> ownTextures_;
    std::vector<std::unique_ptr<lm::RectShape>> ownedStepTexts_;
};

}  // namespace Intro
}  // namespace OVL
