/*
 * Checks the names and dictionaries that the analytics helper builds and the calls it sends on to
 * the analytics SDK. The builders are pure enough to be compared as whole dictionaries, while the
 * tracking functions are checked through the recorder, which keeps the calls in the order they
 * were made. Two settings are shared by the whole process, the device idiom and the host
 * reachability, and both must be put back or they would reach later tests. A recurring distinction
 * is between a key that is present with a null marker and a key that is left out.
 */
#include "services/app/analytics_utility.h"

#include <gtest/gtest.h>

#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "services/data/video_model.h"
#include "platform/net/reachability.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/screen.h"

namespace ovl {
namespace {

using foundation::Dictionary;
using foundation::Value;
using A = OVLAnalyticsUtility;

// The idiom decides both the page name prefix and ov.platform, and it is static, so it is set to
// Phone on the way in and again on the way out. A test may therefore change it freely, even if it
// stops early.
struct AnalyticsFixture : ::testing::Test {
    sdk::AnalyticsRecorder recorder;
    AnalyticsFixture() { ui::Device::setIdiom(ui::UserInterfaceIdiom::Phone); }
    ~AnalyticsFixture() override { ui::Device::setIdiom(ui::UserInterfaceIdiom::Phone); }

    // The category is nested: the text under its "value" key is what the builders report as
    // ov.category.
    std::shared_ptr<OVLVideoModel> video = OVLObjectModel::initWithDictionary<OVLVideoModel>(Value::dictionary(
        {{"id", 8812}, {"title", "Lanterns over the Fjord"}, {"category", Value::dictionary({{"value", "Culture"}})}}));
    std::shared_ptr<OVLShowModel> show = OVLObjectModel::initWithDictionary<OVLShowModel>(
        Value::dictionary({{"presentationTitle", "The Winter Harbour"}, {"seasonNumber", 3}}));
    std::shared_ptr<OVLSeriesModel> series = OVLObjectModel::initWithDictionary<OVLSeriesModel>(
        Value::dictionary({{"presentationTitle", "Coastal Lives"}}));
};

TEST_F(AnalyticsFixture, PageNamesJoinThePartsThatArePresent)
{
    // A missing part is dropped with its separator, but an empty text counts as present: section
    // "" with "Share" gives "iPhone |  | Share". A second subsection of "0", the marker for no
    // episode, is dropped too, while "Error" is kept. On a TV there is no device prefix.
    struct Case {
        ui::UserInterfaceIdiom idiom;
        OptionalText section, subsection, subsection2;
        const char* name;
    } cases[] = {
        {ui::UserInterfaceIdiom::Phone, "Video", "Starlight", "0", "iPhone | Video | Starlight"},
        {ui::UserInterfaceIdiom::Phone, "Video", "Starlight", "Error", "iPhone | Video | Starlight | Error"},
        {ui::UserInterfaceIdiom::Phone, "Settings", "Share", std::nullopt, "iPhone | Settings | Share"},
        {ui::UserInterfaceIdiom::Pad, "Watch", std::nullopt, std::nullopt, "iPad | Watch"},
        {ui::UserInterfaceIdiom::Phone, "", "Share", std::nullopt, "iPhone |  | Share"},
        {ui::UserInterfaceIdiom::TV, "Find", std::nullopt, std::nullopt, "Find"},
    };
    for (const auto& c : cases) {
        ui::Device::setIdiom(c.idiom);
        EXPECT_EQ(A::pageNameForSectionName(c.section, c.subsection, c.subsection2), c.name);
    }
    // With no device name for a TV, the platform key stays in the base data and holds a null
    // marker.
    ui::Device::setIdiom(ui::UserInterfaceIdiom::TV);
    EXPECT_TRUE(A::prepareBaseTrackingData().at("ov.platform").isNull());
}

TEST_F(AnalyticsFixture, BuildersFillTheirKeysWithNullMarkersWhereTheyMayAndLeaveOthersOut)
{
    // A default-constructed Value is the null marker. In the table it stands for keys that must be
    // present without a value, such as ov.parentPage, whereas the query, the zip code and the
    // provider are expected to vanish when missing.
    const Value null;
    // The built dictionaries are made while the array is initialised, so they see the Phone idiom
    // set by the fixture. With both models the series gives ov.show and the show gives ov.episode;
    // with the show alone its title moves to ov.show and the episode is "0"; with neither, ov.show
    // is null and the season 0. In the last row the empty text and "S" give show "S" and episode
    // "0" by the same rule.
    struct Case {
        const char* name;
        Dictionary built, expected;
    } cases[] = {
        {"screen load", A::screenLoadDictionaryWithSectionName("Find", std::nullopt),
         {{"ov.section", "Find"}, {"ov.subsection", null}}},
        {"screen load 3", A::screenLoadDictionaryWithSectionName(std::nullopt, "A", std::nullopt),
         {{"ov.section", null}, {"ov.subsection", "A"}, {"ov.subsection2", null}}},
        {"loading", A::loadingActionDictionary(), {{"ov.pageName", "Loading"}}},
        {"search without a query", A::searchDictionaryWithPageName("iPhone | Find", std::nullopt),
         {{"ov.pageName", "iPhone | Find"}}},
        {"select show", A::selectShowDictionaryWithParentPage(std::nullopt, show, series),
         {{"ov.parentPage", null}, {"ov.show", "Coastal Lives"}, {"ov.episode", "The Winter Harbour"}}},
        {"select show alone", A::selectShowDictionaryWithParentPage("P", show, nullptr),
         {{"ov.parentPage", "P"}, {"ov.show", "The Winter Harbour"}, {"ov.episode", "0"}}},
        {"select video", A::selectVideoDictionaryWithParentPage("P", "Featured", video, show, series),
         {{"ov.parentPage", "P"}, {"ov.playlist", "Featured"}, {"ov.video.title", "Lanterns over the Fjord"},
          {"ov.video.id", 8812}, {"ov.category", "Culture"}, {"ov.show", "Coastal Lives"},
          {"ov.episode", "The Winter Harbour"}, {"ov.season", 3}}},
        {"select video, quick picks", A::selectVideoDictionaryWithParentPageQuickPicksActionName("P", "Pick", video, nullptr, nullptr),
         {{"ov.parentPage", "P"}, {"ov.qp.action", "Pick"}, {"ov.video.title", "Lanterns over the Fjord"},
          {"ov.video.id", 8812}, {"ov.category", "Culture"}, {"ov.show", null}, {"ov.episode", "0"}, {"ov.season", 0}}},
        {"favourite", A::addToFavoritesDictionaryWithParentPage(std::nullopt, video),
         {{"ov.parentPage", null}, {"ov.video.title", "Lanterns over the Fjord"}, {"ov.video.id", 8812}}},
        {"share video", A::shareVideoDictionaryWithParentPage("P", video, show, nullptr),
         {{"ov.parentPage", "P"}, {"ov.video.title", "Lanterns over the Fjord"}, {"ov.video.id", 8812},
          {"ov.show", "The Winter Harbour"}, {"ov.episode", "0"}, {"ov.share.contentType", "Video"}}},
        {"share gallery", A::shareGalleryDictionaryWithParentPage("P", nullptr, series),
         {{"ov.parentPage", "P"}, {"ov.show", "Coastal Lives"}, {"ov.episode", "0"}, {"ov.share.contentType", "Gallery"}}},
        {"share app", A::appendSharePlatform("Email", A::shareAppDictionaryWithParentPage(std::nullopt)),
         {{"ov.parentPage", null}, {"ov.share.contentType", "App"}, {"ov.share.platform", "Email"}}},
        {"menu category", A::menuCategoryDictionaryWithPageName("M", "sky & SPACE"),
         {{"ov.pageName", "M"}, {"ov.menu.category", "category | Sky & Space"}}},
        {"menu schedule", A::menuScheduleDictionaryWithPageName("M", "tonight"),
         {{"ov.pageName", "M"}, {"ov.menu.schedule", "schedule | Tonight"}}},
        {"zip", A::enterZipDictionaryWithPageName("F", std::nullopt), {{"ov.pageName", "F"}}},
        {"provider", A::chooseProviderDictionaryWithPageName("F", std::nullopt, true),
         {{"ov.pageName", "F"}, {"ov.cf.available", "Yes"}}},
        {"refresh", A::pullDownToRefreshDictionaryWithPageName("Q"),
         {{"ov.pageName", "Q"}, {"ov.qp.action", "Quick Picks | Refresh Picks"}}},
        {"remove", A::swipeToRemoveDictionaryWithPageName("Q"),
         {{"ov.pageName", "Q"}, {"ov.qp.action", "Quick Picks | Remove Video"}}},
        {"calendar", A::addToCalendarWithPageName(std::nullopt, "Tidewatch", std::nullopt),
         {{"ov.pageName", null}, {"ov.show", "Tidewatch"}}},
        {"question", A::questionAnsweredDictionaryWithPageName("Q", 7), {{"ov.pageName", "Q"}, {"ov.artifacts.number", "7"}}},
        {"clear history", A::clearHistoryDictionaryWithPageName(std::nullopt), {{"ov.pageName", null}}},
        {"video base", A::baseVideoTrackingDictionaryWithEvent("Play", 5, "T", std::nullopt, "", 2, "S", std::nullopt, "Video"),
         {{"ov.event", "Play"}, {"ov.video.id", 5}, {"ov.video.title", "T"}, {"ov.category", null}, {"ov.show", "S"},
          {"ov.season", 2}, {"ov.episode", "0"}, {"ov.playlist", null}, {"ov.section", "Video"}}},
    };
    for (auto& c : cases) {
        // The platform is common to all the rows, so it is added here instead of being repeated in
        // the table; the loop variable is not const for this reason.
        c.expected["ov.platform"] = "iPhone";
        // Whole dictionaries are compared, so a key too many fails as surely as a missing one.
        EXPECT_EQ(c.built, c.expected) << c.name;
    }
}

TEST_F(AnalyticsFixture, NameRules)
{
    // An empty series title counts as no series: the title then names the show and the episode
    // becomes "0". With a series "S", the title "T" names the episode instead.
    EXPECT_EQ(A::determineTrackingShowNameWithSeriesTitle("", "T"), OptionalText("T"));
    EXPECT_EQ(A::determineTrackingEpisodeNameWithSeriesTitle("", "T"), "0");
    EXPECT_EQ(A::determineTrackingShowNameWithSeriesTitle("S", "T"), OptionalText("S"));
    EXPECT_EQ(A::determineTrackingEpisodeNameWithSeriesTitle("S", "T"), "T");
    EXPECT_EQ(A::determineTrackingShowNameWithSeriesModel(nullptr, nullptr), std::nullopt);
    // Matching ignores case and accepts longer names, as "show page gallery" gives "Shows"; a name
    // without a rule, such as "Settings", comes back unchanged. The first entry spells out
    // std::pair because the element type of the list is deduced from it, which lets the rest be
    // plain braces.
    for (auto [from, to] : {std::pair{"Create Your Channel", "Create"}, {"create your channel", "Create"},
                            {"Show Page", "Shows"}, {"show page gallery", "Shows"}, {"Video Player", "Videos"},
                            {"Watch Our Videos", "Watch"}, {"Settings", "Settings"}})
        EXPECT_EQ(A::determineTrackingSectionNameWithIPadSectionName(from), to);
}

TEST_F(AnalyticsFixture, StatesAndActionsCarryTheirNamesAndErrorsTheirOwnKeys)
{
    A::startAnalytics();
    A::trackStateForPage("iPhone | Find", A::screenLoadDictionaryWithSectionName("Find", "A-Z"));
    A::trackAction("Search", A::searchDictionaryWithPageName("iPhone | Find", "comet"));
    const auto error = foundation::Error::withDescription("com.orvandelyte.channel.DataStore", 4, "The feed is damaged");
    // The extra entries include a key that the error fills itself. The checks below expect the
    // error's own code 4 to win over "overridden", while ov.extra, which clashes with nothing, is
    // kept.
    A::trackError(error, std::nullopt, "[OVLDataStore loadFeed]", {{"ov.error.code", "overridden"}, {"ov.extra", "kept"}});
    // No error and no address are given here, and both must show up as null markers. The parent
    // page is not passed in but built from the video title, which gives "iPhone | Video | Night
    // Ferry | Error".
    A::trackVideoError(std::nullopt, 31, "Night Ferry", std::nullopt, "Travel", "Featured", "Harbour", "", 1, "[P o]");

    auto calls = recorder.calls();
    // Starting accounts for two calls, the logging switch and the lifecycle collection, and the
    // four tracking calls follow. The assertion stops the test before the indexing below could run
    // past the end.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].call, "setDebugLogging");
    EXPECT_EQ(calls[0].name, "off");
    EXPECT_EQ(calls[1].call, "collectLifecycleData");
    EXPECT_EQ(calls[2].call, "trackState");
    EXPECT_EQ(calls[2].data.at("ov.pageName"), Value("iPhone | Find"));
    // The action's name is also copied into the data as ov.event; the caller's dictionary did not
    // contain it.
    EXPECT_EQ(calls[3].data.at("ov.event"), Value("Search"));
    EXPECT_EQ(calls[3].data.at("ov.searchQuery"), Value("comet"));

    const auto& e = calls[4].data;
    EXPECT_EQ(calls[4].name, "Error");
    EXPECT_EQ(e.at("ov.event"), Value("Error"));
    EXPECT_TRUE(e.at("ov.parentPage").isNull());
    EXPECT_EQ(e.at("ov.error.origin"), Value("[OVLDataStore loadFeed]"));
    EXPECT_EQ(e.at("ov.error.domain"), Value("com.orvandelyte.channel.DataStore"));
    EXPECT_EQ(e.at("ov.error.code"), Value(4));
    EXPECT_EQ(e.at("ov.error.localizedDescription"), Value("The feed is damaged"));
    EXPECT_EQ(e.at("ov.error.fullDescription"), Value(error.description()));
    // No host reachability has been set in this test, so the key is reported as a null marker
    // rather than left out.
    EXPECT_TRUE(e.at("ov.error.hostReachability").isNull());
    EXPECT_TRUE(e.at("ov.error.cellularRadioAccessTechnology").isNull());
    EXPECT_EQ(e.at("ov.extra"), Value("kept"));

    const auto& v = calls[5].data;
    EXPECT_EQ(v.at("ov.parentPage"), Value("iPhone | Video | Night Ferry | Error"));
    EXPECT_EQ(v.at("ov.show"), Value("Harbour"));
    EXPECT_EQ(v.at("ov.section"), Value("Video"));
    EXPECT_TRUE(v.at("ov.content.url").isNull());
    EXPECT_TRUE(v.at("ov.error.domain").isNull());
}

TEST_F(AnalyticsFixture, ErrorsReportTheChannelHostsReachability)
{
    // The probe answers false without touching the network. With the object just made, the report
    // is still expected to carry a null marker, not a status text.
    auto reachability = net::Reachability::withProbe([] { return false; });
    A::setHostReachability(reachability);
    A::trackImageLoadingError(foundation::Error("d", 1), "https://img.example/a.jpg", "P", "[X y]");
    EXPECT_TRUE(recorder.calls().back().data.at("ov.error.hostReachability").isNull());
    // An image error knows of no show, so the episode falls back to "0" as it does in the
    // builders.
    EXPECT_EQ(recorder.calls().back().data.at("ov.episode"), Value("0"));
    EXPECT_EQ(recorder.calls().back().data.at("ov.content.url"), Value("https://img.example/a.jpg"));
    // The status texts are checked directly on the conversion, without going through a tracked
    // error.
    EXPECT_EQ(net::reachabilityStatusString(net::Reachability::Status::NotReachable), std::optional<std::string>("Not Reachable"));
    EXPECT_EQ(net::reachabilityStatusString(net::Reachability::Status::Reachable),
              std::optional<std::string>("Reachable Via WiFi"));
    // The reachability is held statically and would outlast this test, so it is cleared for the
    // tests that expect none.
    A::setHostReachability({});
}

}  // namespace
}  // namespace ovl
