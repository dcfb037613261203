/*
 * Loads the help pictures in the background for each visit and hands them to a photo browser once
 * the set is complete. Showing the page queues one worker per picture; each result comes back as a
 * message and fills its slot in the texture array. Hiding raises the generation number, which
 * makes results still under way stale, and frees what was loaded.
 */
#include "tablet/settings/help_page.h"

#include "lmcode/source/button.h"
#include "lmcode/source/image.h"
#include "lmcode/source/image_loader_worker.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/thread_center.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/core/back_button.h"
#include "tablet/core/bundle_path.h"
#include "tablet/data/globals.h"
#include "tablet/settings/photo_browser.h"

namespace OVL::Settings {

Help::Help()
{
    setTitle("HELP");
    loadingLabel = Browse::makeTextBox(100, book20, lm::Color(0.4f, 0.4f, 0.4f, 1.0f), "");
    loadingLabel->useTextBounds(true);
    loadingLabel->setText("Loading");
    loadingLabel->doLayout();
    // Centring needs the measured width, so the layout has to run first.
    loadingLabel->position = lm::Point(float(screenWidth) / 2 - loadingLabel->getBounds().width / 2, float(screenHeight) / 2, 0.0f);
}

Help::~Help()
{
    // While attached, the label belongs to the page's children; it needs deleting here only when
    // it has been taken off.
    if (loadingLabel->getParent() == nullptr) delete loadingLabel;
    // The browser goes before the textures because its frames draw with them.
    if (browser) removeChild(browser, true);
    for (lm::Texture*& texture : textures) delete texture;
}

void Help::show()
{
    Page::show();
    addChild(loadingLabel);
    loadedCount = 0;
    for (int i = 0; i < pictureCount; ++i) {
        auto* worker = new lm::ImageLoaderWorker(lm::FilePath(bundlePath("images/9_Settings/help_" + std::to_string(i + 1) + ".png")));
        lm::Dictionary asked;
        asked.set("index", i);
        // Travels with the request and returns with the picture. If the page is hidden after
        // asking in generation 0, the counter is 1 when the picture lands, and the picture is
        // dropped.
        asked.set("generation", generation);
        lm::ThreadCenter::addItem(worker, this, lm::LM_IMAGE_LOADER_COMPLETE_MESSAGE, asked);
    }
}

void Help::hide()
{
    Page::hide();
    ++generation;
    if (browser) removeChild(browser, true);
    browser = nullptr;
    for (lm::Texture*& texture : textures) {
        delete texture;
        texture = nullptr;
    }
    // The label is detached but kept, ready for the next visit.
    if (loadingLabel->getParent() == this) removeChild(loadingLabel, false);
}

void Help::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message == lm::LM_IMAGE_LOADER_COMPLETE_MESSAGE) {
        pictureArrived(dictionary);
    } else if (message == lm::UI::UI_BUTTON_RELEASED_MESSAGE && isBackButton(sender)) {
        Page::messageHandler(message, dictionary, sender);
    }
}

// Takes over the decoded image and deletes it on both paths, whether it is used or dropped.
void Help::pictureArrived(const lm::Dictionary& dictionary)
{
    auto* image = static_cast<lm::Image*>(dictionary.getPtr("image"));
    const int index = dictionary.has("index") ? dictionary.getInt("index") : -1;
    const bool current = dictionary.has("generation") && dictionary.getInt("generation") == generation && visible;
    // A filled slot is refused too, since a second texture would leak the first and count one
    // picture twice.
    if (!current || index < 0 || index >= pictureCount || textures[std::size_t(index)] != nullptr) {
        delete image;
        return;
    }
    textures[std::size_t(index)] = new lm::Texture(image);
    ++loadedCount;
    if (loadedCount == pictureCount) {
        browser = new PhotoBrowser(std::vector<lm::Texture*>(textures.begin(), textures.end()), float(screenWidth),
                                   float(screenHeight));
        removeChild(loadingLabel, false);
        addChild(browser);
    }
    // A newly added browser would cover the back button and take its touches.
    if (backButton) moveChildToFront(backButton);
    delete image;
}

}  // namespace OVL::Settings
