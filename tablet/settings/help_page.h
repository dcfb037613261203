#pragma once

#include <array>

#include "tablet/settings/settings_page.h"

namespace lm {
class TextBox;
class Texture;
}  // namespace lm

namespace OVL::Settings {

class PhotoBrowser;

// Page 5: six full-screen help pictures, decoded on the framework's workers
// each time the page shows and freed each time it hides; "Loading" stands
// in the middle until all six have arrived, then the photo browser shows
// them. A picture that arrives from an earlier visit (the page was hidden
// since it was asked for) is dropped and freed.
class Help : public Page {
public:
    static constexpr int pictureCount = 6;

    Help();
    ~Help() override;

    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void show() override;
    void hide() override;

    lm::TextBox* loadingLabel = nullptr;
    std::array<lm::Texture*, pictureCount> textures{};
    PhotoBrowser* browser = nullptr;
    int loadedCount = 0;
    // Counts the visits; a picture carries the visit that asked for it.
    int generation = 0;

private:
    void pictureArrived(const lm::Dictionary& dictionary);
};

}  // namespace OVL::Settings
