/*
 * Walks the channel finder screen from the app menu to its outcome, against a demo service and a
 * test clock that moves only when told to. A ZIP code, taken from the device location or typed,
 * starts a provider lookup; choosing a provider then leads to a result or to a request form. The
 * flow's process state says how far this has come, and the tests check it beside the rows, texts
 * and progress messages. Providers must have arrived before one is chosen, because the choice is
 * looked up in the flow's list. The later tests follow how the keyboard and its Done bar reshape
 * the table.
 */
#include <gtest/gtest.h>

#include "phone/features/features_scenes.h"
#include "phone/features/tv_provider_view_controller.h"
#include "phone/shell/app_menu_table_view_controller.h"
#include "phone/shell/storyboard_iphone.h"
#include "platform/location/location_settings.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/renderer.h"
#include "platform/ui/toolbar.h"
#include "services/providers/channel_finder_texts.h"
#include "services/providers/tv_provider_api.h"
#include "tests/phone/shell/main_road_fixture.h"

namespace ovl::test {
namespace {

using State = OVLTVProviderProcessState;

// The phone on the demo channel service, whose provider lookup answers for
// a few ZIP codes, with the finder registered.
class TVProviderScreenTest : public MainRoadTest {
protected:
    void SetUp() override
    {
        // The keyboard, the location settings and the provider settings are shared objects that
        // outlive a test, so they are put into a known state before the screen is opened.
        ui::Keyboard::shared().reset();
        registerOVLFeaturesScenes();
        location::LocationSettings::resetShared();
        launchToContainer();
        // The lookup has to reach the demo service, so this address must be set before
        // openFinder() lets the screen start its first request.
        OVLTVProviderAPISettings::shared().baseURL = service->baseURL();
    }
    void TearDown() override
    {
        unregisterOVLStoryboardIPhoneScene(kOVLTVProviderViewControllerScene);
        OVLTVProviderAPISettings::shared() = {};
        location::LocationSettings::resetShared();
    }
    std::shared_ptr<OVLTVProviderViewController> openFinder()
    {
        // The finder is opened through its menu entry, the fourth row of the second section, since
        // rows and sections count from zero. Moving that entry breaks every test here.
        container()->appMenuTableViewController()->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(3, 1));
        environment.time.advance(1);
        // The cast gives null when another screen is on top, so each test asserts the result
        // before using it.
        return std::dynamic_pointer_cast<OVLTVProviderViewController>(
            container()->primaryNavigationController()->topViewController());
    }
    bool providersArrived(OVLTVProviderViewController& finder)
    {
        // The answer comes asynchronously. The helper moves the test clock until the details are
        // in and returns false if they never come, so callers can assert on it.
        return advanceUntil([&] { return finder.flow()->hasDetailedProviders(); });
    }
    void typeZipCode(OVLTVProviderViewController& finder, const std::string& text)
    {
        auto field = finder.zipCodeTextField();
        field->becomeFirstResponder();
        // insertText() adds to what is there, so the field is emptied first; otherwise "30301"
        // typed after "3030" would become one longer text.
        field->setText("");
        field->insertText(text);
        field->returnKeyPressed();
        // A tenth of a second is kept short on purpose: it stays well inside the delay of about
        // one second after which a short ZIP code is reported.
        environment.time.advance(0.1);
    }
    void choose(OVLTVProviderViewController& finder, const std::string& name)
    {
        finder.displayProviderList();
        // A copy of the list is searched, so choosing a provider cannot disturb the loop. A name
        // that is not found chooses nothing, which shows up in the caller's next check of the
        // process state.
        auto providers = finder.flow()->providerList();
        for (std::size_t i = 0; i < providers.size(); ++i) {
            if (providers[i].name == name) finder.chooseProvider(i);
        }
    }
    // A finger on the view's centre, through the window.
    void tap(const ui::View& view)
    {
        // A null target converts to window coordinates, which touchDown() and touchUp() expect.
        // Going through the window tests that the view can really be hit, not just that its action
        // works.
        const ui::Point at = view.convertPointTo({view.bounds().midX(), view.bounds().midY()}, nullptr);
        delegate->window()->touchDown(1, at);
        delegate->window()->touchUp(1, at);
        environment.time.advance(0.1);
    }
    void screenshot(const std::string& name)
    {
        // Half a second lets running animations settle and the layout pass places the views, so
        // the picture shows the final state. It is drawn at scale 2, two pixels to a point.
        environment.time.advance(0.5);
        delegate->window()->layoutIfNeeded();
        auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(ui::Renderer::renderImage(*delegate->window()->layer(), 2)->writePng(folder / name));
    }
};

TEST_F(TVProviderScreenTest, TheDeviceLocationGivesTheZipCodeThePinAndAProviderThatDoesNotCarryTheChannelTheForm)
{
    location::LocationSettings::shared().position = location::Coordinate{40.7480, -73.9960};
    auto finder = openFinder();
    ASSERT_TRUE(finder);
    ASSERT_TRUE(providersArrived(*finder));
    EXPECT_EQ(finder->zipCodeTextField()->text(), "10001");
    ASSERT_EQ(finder->mapView()->annotations().size(), 1u);
    // The pin keeps the device's own latitude. A typed ZIP code, in the next test, puts it at the
    // centre of the ZIP area instead.
    EXPECT_DOUBLE_EQ(finder->mapView()->annotations()[0].coordinate.latitude, 40.7480);
    EXPECT_EQ(finder->numberOfRowsInSection(0), 2);

    finder->displayProviderList();
    ASSERT_TRUE(finder->isDisplayingProviderList());
    EXPECT_EQ(finder->providerListTableView()->numberOfRowsInSection(0), 3);
    // The row grows with the open list: 48 for itself and 45 for each of the three providers, 48 +
    // 135 = 183.
    EXPECT_DOUBLE_EQ(finder->heightForRow(ui::IndexPath::forRow(1, 0)), 48 + 3 * 45);
    screenshot("tv_provider_list.png");

    choose(*finder, "Empire Cable & Internet");
    EXPECT_FALSE(finder->isDisplayingProviderList());
    EXPECT_EQ(finder->flow()->processState(), State::ChannelNotAvailable);
    EXPECT_EQ(finder->selectedProviderLabel()->text(), "Empire Cable & Internet");
    EXPECT_EQ(finder->numberOfRowsInSection(1), 6);
    // rfind() with start position 0 can match only at the beginning, so a result of 0 means that
    // the text starts with these words.
    EXPECT_EQ(finder->determineProviderResultText().string().rfind("Unfortunately, Empire Cable & Internet", 0), 0u);

    finder->formField(0)->setText("Marisol");
    finder->formField(1)->setText("Okonkwo");
    finder->formField(2)->setText("marisol.okonkwo@example.com");
    screenshot("tv_provider_form.png");
    finder->submitButton()->sendActions(ui::ControlEventTouchUpInside);
    // The request is answered later, so the test waits for the status message instead of reading
    // it straight after the tap.
    EXPECT_TRUE(advanceUntil([] { return ui::ProgressHUD::shared().status() == channel_finder_texts::kRequestSent; }));
}

TEST_F(TVProviderScreenTest, ATypedZipCodeIsCheckedLookedUpAndJudged)
{
    location::LocationSettings::shared().servicesEnabled = false;
    auto finder = openFinder();
    ASSERT_TRUE(finder);
    EXPECT_EQ(ui::ProgressHUD::shared().status(), channel_finder_texts::kLocationServicesOff);
    // Without a ZIP code the first section has one row; with one known, as in the test above, it
    // has two.
    EXPECT_EQ(finder->numberOfRowsInSection(0), 1);
    EXPECT_EQ(finder->selectedProviderLabel()->text(), "Choose Provider");
    screenshot("tv_provider_empty.png");

    typeZipCode(*finder, "3030");
    EXPECT_EQ(ui::ProgressHUD::shared().status(), "Please enter a valid 5-digit zip code");
    // Return on four digits shows the error at once but does not end the editing, so the viewer
    // can go on typing.
    EXPECT_TRUE(finder->zipCodeTextField()->isEditing());
    // The first message is cleared away so that the next checks can see a new one appear.
    ui::ProgressHUD::shared().dismiss();
    finder->zipCodeTextField()->resignFirstResponder();
    // Leaving the field reports the short code late. Nothing shows after 0.9 seconds and the error
    // is there after 0.9 + 0.2 = 1.1, which pins the delay to about one second.
    environment.time.advance(0.9);
    EXPECT_EQ(ui::ProgressHUD::shared().state(), ui::ProgressHUDState::Hidden);
    environment.time.advance(0.2);
    EXPECT_EQ(ui::ProgressHUD::shared().state(), ui::ProgressHUDState::Error);
    EXPECT_EQ(ui::ProgressHUD::shared().status(), "Please enter a valid 5-digit zip code");
    EXPECT_EQ(finder->flow()->processState(), State::NothingLookedUp);

    // A short ZIP code left, then at once a good one: the late short-ZIP error
    // must not clear the new lookup.
    typeZipCode(*finder, "3030");
    finder->zipCodeTextField()->resignFirstResponder();
    typeZipCode(*finder, "30301");
    ASSERT_TRUE(providersArrived(*finder));
    // A further 1.5 seconds carries the clock past the moment when the error for "3030" was due,
    // so a state that still knows the ZIP code proves the old timer did no harm.
    environment.time.advance(1.5);
    ASSERT_EQ(finder->flow()->processState(), State::ZipCodeKnown);
    ASSERT_EQ(finder->mapView()->annotations().size(), 1u);
    EXPECT_NEAR(finder->mapView()->annotations()[0].coordinate.latitude, 33.8444, 1e-4) << "the centre of 30301 in the shipped table";
    choose(*finder, "Peachtree Cable");
    EXPECT_EQ(finder->flow()->processState(), State::ChannelAvailable);
    // A provider that carries the channel adds a third row for the result and leaves the second
    // section empty, as no request form is needed.
    EXPECT_EQ(finder->numberOfRowsInSection(0), 3);
    EXPECT_EQ(finder->numberOfRowsInSection(1), 0);
    EXPECT_EQ(finder->determineProviderResultText().string().rfind(
                  "Great News -- Orvandelyte Channel is available through Peachtree Cable on channel 112!", 0),
              0u);
    screenshot("tv_provider_result.png");
}

TEST_F(TVProviderScreenTest, TheKeyboardInsetsTheTableAndLiftsTheCommentsRowAboveItself)
{
    location::LocationSettings::shared().position = location::Coordinate{40.7480, -73.9960};
    auto finder = openFinder();
    ASSERT_TRUE(finder);
    ASSERT_TRUE(providersArrived(*finder));
    auto table = finder->providerTableView();
    // The frame is copied while no keyboard is up. Later checks compare against it to tell whether
    // the table was resized or merely inset.
    const ui::Rect frame = table->frame();
    const double top = -OVLTVProviderViewController::kTableHeaderHeight;
    // The keyboard's frame takes in the Done bar above its keys.
    const double keyboard = ui::Keyboard::kHeight + ui::Toolbar::kHeight;

    delegate->window()->layoutIfNeeded();
    ASSERT_TRUE(finder->zipCodeTextField()->becomeFirstResponder());
    // For single-line fields the table keeps its frame and gets a bottom inset as high as the
    // keyboard and bar together, so its last rows can still be scrolled into view.
    EXPECT_DOUBLE_EQ(finder->keyboardHeight(), keyboard);
    EXPECT_DOUBLE_EQ(table->contentInset().top, top);
    EXPECT_DOUBLE_EQ(table->contentInset().bottom, keyboard);
    EXPECT_DOUBLE_EQ(table->scrollIndicatorInsets().bottom, keyboard);
    EXPECT_EQ(table->frame(), frame);
    // Done on the ZIP field looks its ZIP code up again.
    finder->zipCodeTextField()->resignFirstResponder();
    // The state must first fall back to nothing looked up. The providers of the earlier lookup
    // would otherwise satisfy providersArrived() at once, and the choice below would race the new
    // answer.
    ASSERT_TRUE(advanceUntil([&] { return finder->flow()->processState() == State::NothingLookedUp; }));
    ASSERT_TRUE(providersArrived(*finder));

    choose(*finder, "Empire Cable & Internet");
    ASSERT_EQ(finder->flow()->processState(), State::ChannelNotAvailable);
    environment.time.advance(0.5);

    // The viewer scrolls down to the comments and taps them.
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(4, 1), ui::TableViewScrollPosition::Top, false);
    delegate->window()->layoutIfNeeded();
    ASSERT_TRUE(finder->commentsTextView()->becomeFirstResponder());
    environment.time.advance(0.5);
    EXPECT_TRUE(finder->commentsTextView()->isEditing()) << "the comments keep editing while the table shortens";
    // The comments view is treated differently: the table itself is shortened by the keyboard's
    // height and the bottom inset goes to zero. Applying both would count the keyboard twice.
    EXPECT_DOUBLE_EQ(table->frame().height(), frame.height() - keyboard);
    EXPECT_DOUBLE_EQ(table->contentInset().bottom, 0);
    const ui::Rect comments = table->rectForRowAtIndexPath(ui::IndexPath::forRow(4, 1));
    // Subtracting the scroll offset turns the row's bottom edge into a distance from the table's
    // visible top. When that equals the shortened height, the row ends exactly at the keyboard.
    EXPECT_NEAR(comments.maxY() - table->contentOffset().y, table->frame().height(), 0.5)
        << "the comments row ends where the keyboard begins";
    screenshot("tv_provider_comments_keyboard.png");

    // Focus moves straight from the comments to a form field, without the keyboard closing
    // between, so the full frame and the inset must be brought back by the change of control
    // alone.
    ASSERT_TRUE(finder->formField(1)->becomeFirstResponder());
    EXPECT_EQ(table->frame(), frame);
    EXPECT_DOUBLE_EQ(table->contentInset().bottom, keyboard);

    finder->formField(1)->resignFirstResponder();
    environment.time.advance(0.1);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(table->frame(), frame);
    // With the keyboard gone the bottom inset returns to zero, while the negative top inset, which
    // hides the header's height, has to survive the whole round.
    EXPECT_DOUBLE_EQ(table->contentInset().bottom, 0);
    EXPECT_DOUBLE_EQ(table->contentInset().top, top);
}

TEST_F(TVProviderScreenTest, TheDoneBarLiesAboveTheKeyboardOnlyWhileItsControlEditsAndDoneEndsTheEditing)
{
    location::LocationSettings::shared().position = location::Coordinate{40.7480, -73.9960};
    auto finder = openFinder();
    ASSERT_TRUE(finder);
    ASSERT_TRUE(providersArrived(*finder));
    choose(*finder, "Empire Cable & Internet");
    ASSERT_EQ(finder->flow()->processState(), State::ChannelNotAvailable);
    auto window = delegate->window();
    window->layoutIfNeeded();
    const ui::Rect screen = window->bounds();
    // Counted from the bottom of the screen, the keys come first and the bar lies directly on
    // them, across the full width.
    const ui::Rect barFrame =
        ui::Rect::make(0, screen.height() - ui::Keyboard::kHeight - ui::Toolbar::kHeight, screen.width(), ui::Toolbar::kHeight);

    struct Control {
        std::string name;
        std::shared_ptr<ui::View> view;
        ui::IndexPath row;
    };
    // The ZIP field comes first because ending its editing starts a new lookup; the other three
    // controls sit in the form, which is then brought back once for all of them.
    const std::vector<Control> controls = {{"ZIP code", finder->zipCodeTextField(), ui::IndexPath::forRow(0, 0)},
                                           {"first name", finder->formField(0), ui::IndexPath::forRow(1, 1)},
                                           {"e-mail", finder->formField(2), ui::IndexPath::forRow(3, 1)},
                                           {"comments", finder->commentsTextView(), ui::IndexPath::forRow(4, 1)}};
    for (const auto& [name, control, row] : controls) {
        SCOPED_TRACE(name);
        // The form's rows lie below the screen at first.
        if (row.section == 1)
            finder->providerTableView()->scrollToRowAtIndexPath(row, ui::TableViewScrollPosition::Middle, false);
        window->layoutIfNeeded();
        const auto zip = std::dynamic_pointer_cast<ui::TextField>(control);
        // The text fields and the comments view are different classes, each with its own accessory
        // view, so the failed cast to a text field tells which one to ask.
        const auto bar = std::dynamic_pointer_cast<ui::Toolbar>(
            zip ? zip->inputAccessoryView : std::dynamic_pointer_cast<ui::TextView>(control)->inputAccessoryView);
        ASSERT_TRUE(bar);
        EXPECT_FALSE(bar->window()) << "no bar while the control does not edit";
        ASSERT_TRUE(control->becomeFirstResponder());
        EXPECT_EQ(bar->window(), window);
        EXPECT_EQ(bar->frame(), barFrame);
        // The keyboard reports a frame that starts at the bar's top edge, so code that makes room
        // for the keyboard makes room for the bar too.
        EXPECT_EQ(ui::Keyboard::shared().frame().minY(), barFrame.minY());
        ASSERT_EQ(bar->itemViews().size(), 1u);
        // The bar's items get their places in a layout pass. Without it the position check and the
        // tap below would use stale frames.
        window->layoutIfNeeded();
        const auto done = std::dynamic_pointer_cast<ui::Button>(bar->itemViews()[0]);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->currentTitle(), "Done");
        EXPECT_GT(done->frame().minX(), screen.width() / 2) << "the flexible space puts Done on the right";
        if (control == finder->commentsTextView()) screenshot("tv_provider_done_bar.png");

        tap(*done);
        EXPECT_FALSE(control->isFirstResponder());
        EXPECT_FALSE(bar->window()) << "the bar goes with the editing";
        EXPECT_FALSE(ui::Keyboard::shared().isVisible());
        ASSERT_TRUE(advanceUntil([&] { return finder->flow()->hasDetailedProviders(); }));
        if (control == finder->zipCodeTextField()) {
            // Done on the ZIP field looks its ZIP code up again.
            choose(*finder, "Empire Cable & Internet");
            ASSERT_EQ(finder->flow()->processState(), State::ChannelNotAvailable);
            window->layoutIfNeeded();
        }
    }
    // The placeholder is held as the view's actual text, so reading a blank comments view gives
    // "Comments" and not an empty string.
    EXPECT_EQ(finder->commentsTextView()->text(), "Comments") << "the comments left blank show their placeholder again";
}

}  // namespace
}  // namespace ovl::test
