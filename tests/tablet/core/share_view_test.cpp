/*
 * Tests the share bar: where its five buttons stand, how taps change its state, whom it tells and
 * how it looks when drawn. The layout tests read frames and alpha directly and compare them with
 * two fixed layouts, hidden and shown. Taps are sent as control actions, and the delegate's
 * callback gathers the reported options in a vector. With a sharing message set, the share buttons
 * go through the message center, which delivers on a frame, so that test runs on the scene
 * fixture. The drawing test renders at two pixels per point and probes single pixels.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lmcode/source/message_center.h"
#include "tests/tablet/data/main_thread_clock.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "tablet/core/share_view.h"
#include "tests/lmcode/source/scene_fixture.h"

namespace {

struct Place {
    double x;
    double alpha;
};

class ShareViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = OVLShareView::create();
        delegate->showShareOption = [this](const std::string& option) { options.push_back(option); };
        bar->setDelegate(delegate);
    }
    std::vector<Place> places() const
    {
        std::vector<Place> found;
        for (const auto& view : bar->subviews()) {
            // Height, width and y are the same in both layouts, so they are checked here and just
            // x and alpha are returned. The checks are non-fatal because a fatal one needs a
            // function that returns void.
            EXPECT_DOUBLE_EQ(view->frame().origin.y, 0);
            EXPECT_DOUBLE_EQ(view->frame().size.width, 53);
            EXPECT_DOUBLE_EQ(view->frame().size.height, 53);
            found.push_back({view->frame().origin.x, view->alpha()});
        }
        return found;
    }
    static void expectPlaces(const std::vector<Place>& actual, const std::vector<Place>& expected)
    {
        // Stops before the loop when the counts differ, as the loop indexes both vectors. It
        // leaves this helper alone; the calling test goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_DOUBLE_EQ(actual[i].x, expected[i].x) << "button " << i;
            EXPECT_DOUBLE_EQ(actual[i].alpha, expected[i].alpha) << "button " << i;
        }
    }
    // Fires the button's actions directly, without a touch or a hit test, so the share buttons can
    // be tapped even while their alpha is 0.
    void tap(const std::shared_ptr<ui::Button>& button) { button->sendActions(ui::ControlEventTouchUpInside); }

    // Declared first, so it is in place before the bar is made and outlasts it.
    MainThreadClock time;
    std::shared_ptr<OVLShareView> bar;
    // The test has to hold the delegate, since the bar does not keep it alive.
    std::shared_ptr<OVLShareViewDelegate> delegate = std::make_shared<OVLShareViewDelegate>();
    std::vector<std::string> options;
};

// Buttons are 53 wide and 65 apart, which leaves gaps of 12. Hidden, the toggle ends at the bar's
// right edge, 312 - 53 = 259, the three share buttons share its x at alpha 0, and the heart stands
// one step to the left, 259 - 65 = 194. Shown, button i stands at i * 65.
const std::vector<Place> kHidden = {{194, 1}, {259, 0}, {259, 0}, {259, 0}, {259, 1}};
const std::vector<Place> kShown = {{0, 1}, {65, 1}, {130, 1}, {195, 1}, {260, 1}};

TEST_F(ShareViewTest, StartsWithTheShareButtonsHiddenBehindTheToggle)
{
    EXPECT_DOUBLE_EQ(bar->frame().size.width, 312);
    EXPECT_DOUBLE_EQ(bar->frame().size.height, 53);
    ASSERT_EQ(bar->subviews().size(), 5u);
    EXPECT_EQ(bar->subviews()[0], bar->favoriteButton);
    EXPECT_EQ(bar->subviews()[4], bar->showHideButton);
    expectPlaces(places(), kHidden);
    EXPECT_FALSE(bar->isShowing());
    EXPECT_FALSE(bar->isFavorite());
    EXPECT_EQ(bar->favoriteButton->backgroundImageForState(ui::ControlStateNormal), nullptr) << "the heart has no circle";
    EXPECT_NE(bar->facebookButton->backgroundImageForState(ui::ControlStateNormal), nullptr);
    EXPECT_EQ(bar->emailButton->titleForState(ui::ControlStateNormal).value_or(""), "email");
}

TEST_F(ShareViewTest, TheToggleSlidesTheShareButtonsOutAndBackIn)
{
    tap(bar->showHideButton);
    EXPECT_TRUE(bar->isShowing());
    // No time has passed since the tap: frames and alphas take their final values at once, and
    // running the queue for half a second must not change them.
    expectPlaces(places(), kShown);
    time.runMainQueue();
    foundation::RunLoop::main().advance(0.5);
    expectPlaces(places(), kShown);
    tap(bar->showHideButton);
    EXPECT_FALSE(bar->isShowing());
    expectPlaces(places(), kHidden);
    EXPECT_TRUE(options.empty()) << "the toggle reports nothing";
}

TEST_F(ShareViewTest, AHeartTakenOutOfTheBarKeepsItsPlaceFree)
{
    bar->favoriteButton->removeFromSuperview();
    // The argument is not an on/off switch: the buttons come out with false too. A place belongs
    // to the button, not to its index among the subviews; otherwise the first share button would
    // move up to x 0.
    bar->showButtons(false);
    expectPlaces(places(), {{65, 1}, {130, 1}, {195, 1}, {260, 1}});
}

TEST_F(ShareViewTest, AHiddenHeartKeepsItsPlace)
{
    bar->showFavoriteButton(false);
    EXPECT_TRUE(bar->favoriteButton->isHidden());
    bar->showButtons(false);
    expectPlaces(places(), kShown);
    bar->showFavoriteButton(true);
    EXPECT_FALSE(bar->favoriteButton->isHidden());
}

// Whether the heart the button shows is filled: its middle is opaque.
bool heartFilled(const ui::Button& button)
{
    const ui::ImageRef heart = button.imageForState(ui::ControlStateNormal);
    EXPECT_NE(heart, nullptr);
    // The null test is repeated here because the check above lets the function go on after a
    // failure.
    return heart && heart->pixel(heart->pixelWidth() / 2, heart->pixelHeight() / 2).alpha > 0.9;
}

TEST_F(ShareViewTest, TheHeartTogglesAndTellsTheDelegate)
{
    EXPECT_FALSE(heartFilled(*bar->favoriteButton));
    tap(bar->favoriteButton);
    EXPECT_TRUE(bar->isFavorite());
    EXPECT_TRUE(heartFilled(*bar->favoriteButton));
    // A sharing message diverts the share buttons but not the heart, so the second tap still
    // reaches the delegate. Both taps report the same word; the new state has to be read from
    // isFavorite.
    bar->setSharingMessage("SHOW_PAGE_SHARE_MESSAGE");
    tap(bar->favoriteButton);
    EXPECT_FALSE(bar->isFavorite());
    EXPECT_FALSE(heartFilled(*bar->favoriteButton));
    EXPECT_EQ(options, (std::vector<std::string>{"favorite", "favorite"})) << "also with a sharing message";
    bar->setFavorite(true);
    EXPECT_TRUE(heartFilled(*bar->favoriteButton));
    EXPECT_EQ(options.size(), 2u) << "setting the state tells nobody";
}

TEST_F(ShareViewTest, ShareButtonsTellTheDelegateWithoutASharingMessage)
{
    tap(bar->facebookButton);
    tap(bar->twitterButton);
    tap(bar->emailButton);
    EXPECT_EQ(options, (std::vector<std::string>{"facebook", "twitter", "email"}));
}

// The bar drawn by the toolkit's renderer over the dark stage it lies on;
// with OVL_PICTURE_DIR set, also written there.
ui::ImageRef picture(const std::shared_ptr<OVLShareView>& bar, const std::string& name)
{
    const auto stage = ui::View::make(bar->frame());
    stage->setBackgroundColor(ui::Color::rgba(0.25, 0.32, 0.45));
    stage->addSubview(bar);
    // Laid out by hand from the outside in, so that each view has its final size before its
    // contents are placed and drawn.
    stage->layoutIfNeeded();
    bar->layoutIfNeeded();
    for (const auto& button : bar->subviews()) button->layoutIfNeeded();
    ui::ImageRef drawn = ui::Renderer::renderImage(*stage->layer(), 2);
    if (const char* folder = std::getenv("OVL_PICTURE_DIR")) drawn->writePng(std::string(folder) + "/" + name + ".png");
    return drawn;
}

// Whether the point (in points) is drawn in the accent yellow.
bool lit(const ui::Image& image, double x, double y)
{
    // The picture has two pixels per point: x 26.5 becomes column 53, the middle of a button 106
    // pixels wide.
    const ui::Color colour = image.pixel(int(x * 2), int(y * 2));
    // The stage's own colour fails on red, which is 0.25, so bare stage does not count as lit.
    return colour.alpha > 0.9 && colour.red > 0.9 && colour.green > 0.6 && colour.blue < 0.2;
}

TEST_F(ShareViewTest, TheToggleIsLitWhileTheShareButtonsAreOut)
{
    time.runMainQueue();
    const ui::ImageRef hidden = picture(bar, "share-bar-hidden");
    // Six points in from the toggle's left edge at half its height, which keeps the probe away
    // from the middle of the button.
    EXPECT_FALSE(lit(*hidden, 259 + 6, 26.5)) << "the toggle's plain circle";
    EXPECT_TRUE(hidden->pixel(2 * (194 + 26), 2 * 15).alpha > 0.5) << "the heart's outline";
    bar->showButtons(false);
    bar->setFavorite(true);
    time.runMainQueue();
    // Leaves time for the slide to end, so the picture shows the buttons at rest.
    foundation::RunLoop::main().advance(1.0);
    const ui::ImageRef shown = picture(bar, "share-bar-shown");
    EXPECT_TRUE(lit(*shown, 260 + 6, 26.5)) << "the toggle's lit circle";
    EXPECT_FALSE(lit(*shown, 65 + 6, 26.5)) << "a share button's plain circle";
    EXPECT_TRUE(lit(*shown, 26.5, 26.5)) << "the filled heart";
}

class ShareViewBroadcast : public lmtest::SceneTest {};

TEST_F(ShareViewBroadcast, ASharingMessageIsBroadcastInsteadOfTellingTheDelegate)
{
    auto bar = OVLShareView::create();
    auto delegate = std::make_shared<OVLShareViewDelegate>();
    std::vector<std::string> options;
    delegate->showShareOption = [&](const std::string& option) { options.push_back(option); };
    bar->setDelegate(delegate);
    std::vector<std::string> names;
    auto* listener = root->addChild(new lmtest::Probe("show page"));
    // The broadcast carries the button's option under "name" and has no sender, so a listener
    // cannot tell from it which bar was tapped.
    listener->onMessage = [&](const std::string&, const lm::Dictionary& dictionary, lm::Object* sender) {
        names.push_back(dictionary.getString("name"));
        EXPECT_EQ(sender, nullptr);
    };
    lm::MessageCenter::addSubscriber("SHOW_PAGE_SHARE_MESSAGE", listener);

    // Both taps are made before a frame runs, so the single frame below has to deliver two
    // messages in the order of the taps.
    bar->setSharingMessage("SHOW_PAGE_SHARE_MESSAGE");
    bar->twitterButton->sendActions(ui::ControlEventTouchUpInside);
    bar->emailButton->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(names.empty()) << "delivered on the next frame";
    frame();
    EXPECT_EQ(names, (std::vector<std::string>{"twitter", "email"}));
    EXPECT_TRUE(options.empty());
}

TEST_F(ShareViewBroadcast, AGoneDelegateIsNotCalled)
{
    auto bar = OVLShareView::create();
    {
        // Leaving this block drops the test's one strong reference. If the bar held another, the
        // callback would run and fail the test.
        auto delegate = std::make_shared<OVLShareViewDelegate>();
        delegate->showShareOption = [](const std::string&) { ADD_FAILURE() << "called after its owner let it go"; };
        bar->setDelegate(delegate);
    }
    bar->facebookButton->sendActions(ui::ControlEventTouchUpInside);
    bar->favoriteButton->sendActions(ui::ControlEventTouchUpInside);
    // The heart changes its own state whether or not a delegate is there to hear of it.
    EXPECT_TRUE(bar->isFavorite());
}

}  // namespace
