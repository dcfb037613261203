/*
 * Opens the settings scene's help page and checks which textures, browser and loading label it
 * holds while loading, while shown and after it closes. The tests enter by releasing the HELP
 * entry, then either let the thread pool load the pictures or pass completion messages to the page
 * by hand. Such a message names a picture by index and a visit by generation, and an answer from a
 * visit that is over must leave no trace. Answers of the pool reach the page during updates, so
 * waiting for them means running updates.
 */
#include <gtest/gtest.h>

#include "lmcode/source/image_loader_worker.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/thread_center.h"
#include "tablet/settings/help_page.h"
#include "tablet/settings/photo_browser.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/tablet/settings/settings_fixture.h"

namespace {

using namespace OVL::Settings;

class HelpPageTest : public SettingsTest {
protected:
    Help* help() { return static_cast<Help*>(page(kHelpPage)); }
    // Runs updates while it waits, as the loaded pictures are handed over there; gives false if
    // the browser has not come within the bound.
    bool loaded() { return bounded::waitUntil([this] { return help()->browser != nullptr; }, [this] { runUpdate(); }); }
    int textureCount()
    {
        int count = 0;
        // Slots without a picture hold null, so the sum counts pictures held and not slots.
        for (lm::Texture* texture : help()->textures) count += texture != nullptr;
        return count;
    }
    int browsers()
    {
        int count = 0;
        for (int i = 0; i < help()->getNumChildren(); ++i)
            count += dynamic_cast<PhotoBrowser*>(help()->getChild(i)) != nullptr;
        return count;
    }
};

TEST_F(HelpPageTest, ShowsLoadingUntilTheSixPicturesArriveThenBrowsesThemUnderTheBackButton)
{
    release(entry("HELP"));
    EXPECT_EQ(help()->loadingLabel->getParent(), help());
    EXPECT_EQ(help()->loadingLabel->getText(), "Loading");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(textureCount(), Help::pictureCount);
    EXPECT_EQ(help()->browser->dots.size(), 6u);
    EXPECT_EQ(help()->loadingLabel->getParent(), nullptr);
    // Children draw in order, so the last child lies above the browser.
    EXPECT_EQ(help()->getChild(help()->getNumChildren() - 1), help()->backButton) << "the back button draws on top";
    back();
    EXPECT_EQ(textureCount(), 0) << "nothing of the help stays while the page is hidden";
    EXPECT_EQ(help()->browser, nullptr);
    EXPECT_EQ(browsers(), 0);
}

TEST_F(HelpPageTest, PicturesOfAnEarlierVisitAreDroppedAndTheNextVisitLoadsAfresh)
{
    release(entry("HELP"));
    back();
    release(entry("HELP"));
    EXPECT_EQ(help()->loadingLabel->getParent(), help()) << "loading again, with the label";
    ASSERT_TRUE(loaded());
    // The jobs run in the order asked, so the first visit's have all started:
    // stopping the pool lets them end, and the next updates hand them back.
    lm::ThreadCenter::stop();
    for (int i = 0; i < 3; ++i) runUpdate();
    EXPECT_EQ(browsers(), 1);
    // Had the first visit's answers been counted too, this would be above the six of one visit.
    EXPECT_EQ(help()->loadedCount, Help::pictureCount);
    EXPECT_EQ(textureCount(), Help::pictureCount);
    back();
    EXPECT_EQ(textureCount(), 0);
}

TEST_F(HelpPageTest, PicturesThatFailShowThePlaceholderAndTheBrowserStillComes)
{
    release(entry("HELP"));
    // Answers of this visit without an image, as for unreadable files.
    for (int i = 0; i < Help::pictureCount; ++i) {
        lm::Dictionary answer;
        answer.set("index", i);
        // The number of the visit now open; with another one the page would drop the answer.
        answer.set("generation", help()->generation);
        answer.set("image", static_cast<void*>(nullptr));
        help()->messageHandler(lm::LM_IMAGE_LOADER_COMPLETE_MESSAGE, answer, nullptr);
    }
    ASSERT_NE(help()->browser, nullptr);
    for (lm::Texture* texture : help()->textures) {
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
    }
    // The visit also started real loads. Closing before the pool is stopped makes their answers
    // late ones.
    back();
    lm::ThreadCenter::stop();
    for (int i = 0; i < 3; ++i) runUpdate();
    EXPECT_EQ(textureCount(), 0) << "the workers' own answers, arriving after the close, are dropped";
}

TEST_F(HelpPageTest, PicturesArrivingAfterThePageClosedLeaveNothingBehind)
{
    release(entry("HELP"));
    // Read while the page is open, so the answers below carry the closed visit's number whatever
    // closing does to the counter.
    const int visit = help()->generation;
    back();
    // The six answers of the visit that ended, as the workers hand them back late.
    for (int i = 0; i < Help::pictureCount; ++i) {
        lm::Dictionary answer;
        answer.set("index", i);
        answer.set("generation", visit);
        answer.set("image", static_cast<void*>(nullptr));
        help()->messageHandler(lm::LM_IMAGE_LOADER_COMPLETE_MESSAGE, answer, nullptr);
    }
    EXPECT_EQ(textureCount(), 0);
    EXPECT_EQ(help()->browser, nullptr);
    EXPECT_EQ(browsers(), 0);
    EXPECT_EQ(help()->loadingLabel->getParent(), nullptr);
}

}  // namespace
