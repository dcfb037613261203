/*
 * Checks what the tablet's tracking functions send to the analytics service. Each row of a table
 * pairs one call with the event it must produce, or with none, and a single parameterized test
 * runs the call and compares the recorder's result with the row. The expected values show how the
 * functions build page names from their arguments, change the case of some of them and fill in for
 * missing ones. A separate test looks at the map of section names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/analytics.h"
#include "platform/ui/screen.h"
#include "tablet/core/analytics.h"

namespace {

using foundation::Dictionary;

// The one call the recorder should have seen. The data is compared as a whole, so an extra key
// fails a case just as a missing one does, and a key with a null value still has to be there.
struct Expected {
    std::string call;
    std::string name;
    Dictionary data;
};

// One row of the table. The call is kept in a function so that it runs inside the test, after the
// device has been set to a tablet and the recorder exists, and not while the table is being built.
struct TrackingCase {
    const char* label;
    std::function<void()> track;
    std::optional<Expected> event;  // none: nothing is sent
};

// The device idiom is shared by the whole process, so it is set before each case and put back to
// the phone afterwards, where other tests could otherwise pick it up.
class TabletAnalytics : public ::testing::TestWithParam<TrackingCase> {
protected:
    void SetUp() override { ui::Device::setIdiom(ui::UserInterfaceIdiom::Pad); }
    void TearDown() override { ui::Device::setIdiom(ui::UserInterfaceIdiom::Phone); }
    // GoogleTest makes a new fixture for each case, so the recorded calls come from a single row.
    sdk::AnalyticsRecorder recorder;
};

// GoogleTest finds this by argument lookup, which is why it stands in the same namespace as the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TrackingCase& tracking, std::ostream* out) { *out << tracking.label; }

TEST_P(TabletAnalytics, SendsTheServicesEvent)
{
    GetParam().track();
    std::vector<sdk::AnalyticsCall> calls = recorder.calls();
    // A row without an event passes when nothing was recorded. The early return keeps the checks
    // below from reading an empty optional.
    if (!GetParam().event) {
        EXPECT_TRUE(calls.empty());
        return;
    }
    // Stops the test here unless there is exactly one call, since the lines below index the first
    // one.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].call, GetParam().event->call);
    EXPECT_EQ(calls[0].name, GetParam().event->name);
    EXPECT_EQ(calls[0].data, GetParam().event->data);
}

const char* const kAction = "trackAction";
const char* const kState = "trackState";

// An empty show name marks a standalone show: the episode argument moves up to be the show, and
// ov.episode becomes "0". Lower-case or all-capital arguments such as "mail message" and
// "FEATURED" arrive as Mail Message and Featured. A missing feedback item is sent as null, whereas
// an empty video title stays an empty string. The create toggle, the category menu and the
// feedback choice send no ov.platform. The labels become parts of the test names, so they must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Functions, TabletAnalytics,
    ::testing::Values(
        TrackingCase{"ShareFromTheGallery",
                     [] { trackShareItem("mail message", "show page gallery", "Night Skies", "The Winter Hexagon", ""); },
                     Expected{kAction, "Share Item",
                              {{"ov.platform", "iPad"}, {"ov.share.platform", "Mail Message"},
                               {"ov.parentPage", "iPad | Shows | Night Skies | The Winter Hexagon | Gallery"},
                               {"ov.share.contentType", "Gallery"}, {"ov.show", "Night Skies"},
                               {"ov.episode", "The Winter Hexagon"}, {"ov.video.title", ""}, {"ov.event", "Share Item"}}}},
        TrackingCase{"ShareAStandaloneShowPage",
                     [] { trackShareItem("twitter", "show page", "", "Harbour Lights", ""); },
                     Expected{kAction, "Share Item",
                              {{"ov.platform", "iPad"}, {"ov.share.platform", "Twitter"},
                               {"ov.parentPage", "iPad | Shows | Harbour Lights"}, {"ov.share.contentType", "Show"},
                               {"ov.show", "Harbour Lights"}, {"ov.episode", "0"}, {"ov.video.title", ""},
                               {"ov.event", "Share Item"}}}},
        TrackingCase{"VideoScreen",
                     [] { trackVideoScreen("Night Skies", "Comet Season", "Tails of Ice", "most popular"); },
                     Expected{kState, "iPad | Video | Night Skies | Comet Season",
                              {{"ov.platform", "iPad"}, {"ov.pageName", "iPad | Video | Night Skies | Comet Season"},
                               {"ov.section", "Video"}, {"ov.show", "Night Skies"}, {"ov.episode", "Comet Season"},
                               {"ov.video.title", "Tails of Ice"}, {"ov.playlist", "Most Popular"}}}},
        TrackingCase{"PlayVideo",
                     [] { trackPlayVideo("video player", "Night Skies", "Comet Season", "Tails of Ice", "FEATURED"); },
                     Expected{kAction, "Play Video",
                              {{"ov.platform", "iPad"}, {"ov.parentPage", "iPad | Videos | Night Skies | Comet Season"},
                               {"ov.section", "Videos"}, {"ov.show", "Night Skies"}, {"ov.episode", "Comet Season"},
                               {"ov.video.title", "Tails of Ice"}, {"ov.playlist", "Featured"}, {"ov.event", "Play Video"}}}},
        TrackingCase{"Favorited",
                     [] { trackFavorited("show page", "", "Harbour Lights", "The Last Ferry"); },
                     Expected{kAction, "Favorited",
                              {{"ov.platform", "iPad"}, {"ov.parentPage", "iPad | Shows | Harbour Lights"},
                               {"ov.section", "Shows"}, {"ov.show", "Harbour Lights"}, {"ov.episode", "0"},
                               {"ov.video.title", "The Last Ferry"}, {"ov.event", "Favorited"}}}},
        TrackingCase{"Search", [] { trackSearch("meteor shower"); },
                     Expected{kAction, "Search",
                              {{"ov.platform", "iPad"}, {"ov.searchQuery", "meteor shower"}, {"ov.event", "Search"}}}},
        TrackingCase{"AddChannelTopic", [] { trackAddChannelTopic("Sky & Space"); },
                     Expected{kAction, "Add Channel Topic",
                              {{"ov.platform", "iPad"}, {"ov.create.topic", "Sky & Space"},
                               {"ov.event", "Add Channel Topic"}}}},
        TrackingCase{"HomeMenu", [] { trackMenuSelection("Home", "Watch our videos"); },
                     Expected{kState, "iPad | Watch",
                              {{"ov.platform", "iPad"}, {"ov.pageName", "iPad | Watch"}, {"ov.section", "Watch"},
                               {"ov.subsection", nullptr}}}},
        TrackingCase{"CreateMenuToggle", [] { trackMenuSelection("Create Your Channel", "Lineup"); },
                     Expected{kAction, "Use Explore/Lineup Toggle",
                              {{"ov.create.toggle", "Create | Lineup"}, {"ov.event", "Use Explore/Lineup Toggle"}}}},
        TrackingCase{"CreateMenuOtherButton", [] { trackMenuSelection("Create Your Channel", "Select Item Explore"); },
                     std::nullopt},
        TrackingCase{"CategoryMenu", [] { trackMenuSelection("Find a Show - Category", "Nature"); },
                     Expected{kAction, "Menu Category",
                              {{"ov.menu.category", "category | Nature"}, {"ov.event", "Menu Category"}}}},
        TrackingCase{"SettingsMenu", [] { trackMenuSelection("Settings", "about us"); },
                     Expected{kState, "iPad | Settings | About Us",
                              {{"ov.platform", "iPad"}, {"ov.pageName", "iPad | Settings | About Us"},
                               {"ov.section", "Settings"}, {"ov.subsection", "About Us"}}}},
        TrackingCase{"OtherMenu", [] { trackMenuSelection("Schedule Days", "Tomorrow"); },
                     Expected{kAction, "Schedule Days",
                              {{"ov.platform", "iPad"}, {"ov.button", "Tomorrow"}, {"ov.event", "Menu"}}}},
        TrackingCase{"SettingsAbout", [] { trackSettingsSelection("About", "privacy policy"); },
                     Expected{kState, "iPad | Settings | About | Privacy Policy",
                              {{"ov.platform", "iPad"}, {"ov.pageName", "iPad | Settings | About | Privacy Policy"},
                               {"ov.section", "Settings"}, {"ov.subsection", "About"},
                               {"ov.subsection2", "Privacy Policy"}}}},
        TrackingCase{"SettingsShareApp", [] { trackSettingsSelection("Share App", "facebook"); },
                     Expected{kAction, "Share Item",
                              {{"ov.platform", "iPad"}, {"ov.parentPage", "iPad | Settings | Share"},
                               {"ov.share.contentType", "App"}, {"ov.share.platform", "Facebook"},
                               {"ov.event", "Share Item"}}}},
        TrackingCase{"SettingsFeedbackWithoutItem", [] { trackSettingsSelection("Feedback", ""); },
                     Expected{kAction, "Choose Feedback Type", {{"ov.feedback", nullptr}, {"ov.event", "Choose Feedback Type"}}}},
        TrackingCase{"SettingsClearHistory", [] { trackSettingsSelection("Settings", "clear history"); },
                     Expected{kAction, "Clear History",
                              {{"ov.platform", "iPad"}, {"ov.pageName", "iPad | Settings | Clear History"},
                               {"ov.event", "Clear History"}}}},
        TrackingCase{"SettingsOtherPage", [] { trackSettingsSelection("Notifications", "new episodes"); },
                     Expected{kAction, "Sub Menu",
                              {{"ov.platform", "iPad"}, {"ov.button", "Notifications - New Episodes"},
                               {"ov.event", "Sub Menu"}}}},
        TrackingCase{"StandaloneShowScreen", [] { trackShowScreenLoad("", "Harbour Lights"); },
                     Expected{kState, "Screen Load",
                              {{"ov.platform", "iPad"}, {"ov.pageName", "iPad | Shows | Harbour Lights"},
                               {"ov.section", "Shows"}, {"ov.subsection", "Harbour Lights"}, {"ov.subsection2", "0"}}}},
        TrackingCase{"DeepLinkPlayVideo",
                     [] {
                         // The source goes out twice: unchanged in the parent page, as iPad |
                         // spotlight search, and capitalized in the playlist. The video id 4107
                         // and the season 2 are sent as strings.
                         trackDeepLinkPlayVideo("spotlight search", "Tails of Ice", 4107, "Sky & Space", "Night Skies", 2,
                                                "Comet Season", "spotlight search");
                     },
                     Expected{kAction, "Play Video",
                              {{"ov.platform", "iPad"}, {"ov.parentPage", "iPad | spotlight search"},
                               {"ov.show", "Night Skies"}, {"ov.episode", "Comet Season"}, {"ov.season", "2"},
                               {"ov.category", "Sky & Space"}, {"ov.video.title", "Tails of Ice"},
                               {"ov.video.id", "4107"}, {"ov.playlist", "Spotlight Search"}, {"ov.event", "Play Video"}}}},
        TrackingCase{"DeepLinkSelectShow", [] { trackDeepLinkSelectShow("Night Skies", 3, "Comet Season", "handoff"); },
                     Expected{kAction, "Select Show",
                              {{"ov.platform", "iPad"}, {"ov.parentPage", "iPad | handoff"}, {"ov.show", "Night Skies"},
                               {"ov.episode", "Comet Season"}, {"ov.season", "3"}, {"ov.event", "Select Show"}}}}),
    [](const auto& tracking) { return std::string(tracking.param.label); });

// The keys are lower-case tablet names. The size is checked too, so adding or dropping an entry
// means changing this test even when the two names below still match. It sends nothing and needs
// neither the recorder nor the tablet idiom.
TEST(TabletAnalyticsSections, MapsTheTabletNamesToTheServicesSections)
{
    Dictionary sections = OVLAnalytics::sectionKeyMap();
    EXPECT_EQ(sections.size(), 7u);
    EXPECT_EQ(sections.at("find the channel").asString(), "TV Provider");
    EXPECT_EQ(sections.at("find a show").asString(), "Find");
}

}  // namespace
