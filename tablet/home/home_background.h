#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lmcode/source/object.h"
#include "lmcode/source/thread_center.h"
#include "tablet/data/store.h"

class Show;

namespace lm {
class RectShape;
class TextBox;
class Texture;
namespace UI {
class Button;
}
}  // namespace lm

namespace OVL::HomeScreen {

// The home screen's rotating pictures of featured shows. Each visit's
// downloader brings every picture of the store's home backgrounds into
// "images/BackgroundImages/" and hands it over as a texture; the rotation
// then shows one ready picture after another with a slow zoom and fade,
// while the show's title slides in from the left; a tap on the title once
// the zoom has finished opens the show's page.
//
// The rotation is a bounded walk over the list: entries without a show, or
// whose picture could not be had, are passed over, and a list with nothing
// to show leaves the screen empty and waits. A visit's downloader is its
// own; the background keeps only the token that cancels it, and textures
// of an earlier visit are deleted on arrival.
class Background : public lm::Object {
public:
    struct DownloadToken {
        std::atomic<bool> cancelled{false};
    };

    class BGDownloader : public lm::ThreadCenter::Worker {
    public:
        BGDownloader(std::shared_ptr<DownloadToken> downloadToken, std::vector<Data::HomeBackground> list, int visitNumber,
                     std::function<Show*(int)> shows);
        void workerFunc() override;

        std::shared_ptr<DownloadToken> token;
        std::vector<Data::HomeBackground> entries;
        int visit;
        std::function<Show*(int)> showForId;
    };

    static const std::string textureMessage;  // "BGDOWNLOADER_FINISHED_DOWNLOADING_TEXTURE_MESSAGE"
    static const std::string folder;          // "images/BackgroundImages/"

    Background();
    ~Background() override;

    void update() override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    // At the home scene's transition in: a new downloader for this visit.
    void startDownloads();
    void startRotation();
    void stopRotation();
    // Stops the animations, cancels the downloads and frees every texture.
    void clear();
    void showNext();
    void showCurrent();

    // Where the background reads the list and the shows: the store's unless
    // a test gives others. The show lookup also runs on the downloader's thread.
    std::function<std::vector<Data::HomeBackground>()> backgroundsSource;
    std::function<Show*(int)> showSource;

    std::string animateInMessage = "HOMESCREEN_BG_ANIMATE_IN_COMPLETE_MESSAGE";
    std::string animateOutMessage = "HOMESCREEN_BG_ANIMATE_OUT_COMPLETE_MESSAGE";
    bool rotating = false;
    int pauseTime = 6000;
    int restartDelay = 4000;
    float fadeTime = 1.25f;
    float holdTime = 3.0f;
    float titleDelay = 0.5f;
    float titleTime = 0.75f;
    float lastChange = 0.0f;
    int titlePadding = 4;
    float titleX;
    float titleY;
    int arrowY = 3;
    lm::Object* titleHolder = nullptr;
    lm::UI::Button* titleButton = nullptr;
    lm::TextBox* titleText = nullptr;
    lm::RectShape* arrow = nullptr;
    int index = -1;
    int showId = 0;
    std::string imageURL;
    bool pictureOnScreen = false;
    bool loading = false;
    float zoom = 1.15f;
    lm::RectShape* picture = nullptr;
    std::map<int, lm::Texture*> textures;
    // Cancels the current visit's downloader; null before the first visit.
    std::shared_ptr<DownloadToken> downloads;

private:
    void setTitle(const std::string& title);
    void animateIn();
    void animateOut();
    void received(const lm::Dictionary& dictionary);
    void deleteTextures();

    lm::Object* titleContent_ = nullptr;
    int visit_ = 0;
    // Shows whose picture this visit could not bring.
    std::set<int> failed_;
};

}  // namespace OVL::HomeScreen
