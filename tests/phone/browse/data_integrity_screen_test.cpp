// The data integrity report against the demo channel service with one
// broken show (loopback, the run loop on virtual time).
#include <gtest/gtest.h>
#include <httplib.h>

#include <set>

#include "phone/browse/data_integrity_report_view_controller.h"
#include "platform/foundation/json.h"
#include "tests/phone/browse/screen_test_home.h"
#include "tools/channel-service/channel_service_process.h"

namespace ovl {
namespace {

using foundation::Value;

// The one path serves for fetching the feed, for replacing its body and for holding it, and it is
// also the key under which the service counts held requests.
constexpr const char* kShowsFeed = "/feeds/ov/mobile/feeds/shows.json";

// Runs the report screen against a service process of its own. A test can fetch the feed as the
// application would see it, change what the service hands out and run the check again on the same
// screen.
class DataIntegrityScreenTest : public ::testing::Test {
protected:
    DataIntegrityScreenTest()
    {
        // The service's address has to be in the settings before the screen is displayed, which is
        // why the host is created here and not together with the other members.
        OVLDataSettings::shared().channelWebHost = service.baseURL();
        host = std::make_unique<test::ScreenHost>(screen);
        home.time.advance(1);
    }

    // Serves the shows feed with the description taken out of the first
    // show that no issue of `baseline` names; answers that show's identifier.
    std::int64_t breakOneShow(const Value& baseline)
    {
        // The feed is fetched by a plain client of the test's own, so the application takes no
        // part in preparing the broken show.
        httplib::Client client(service.address(), service.port());
        auto answer = client.Get(kShowsFeed);
        if (!answer || answer->status != 200) throw std::runtime_error("no shows feed");
        auto feed = *foundation::parseJson(answer->body).value;
        // The whole baseline is searched as text. The closing bracket in the search term matters:
        // without it, show 12 would also be found in an issue about show 123.
        const std::string known = foundation::writeJson(baseline);
        for (auto& element : feed.asDictionary().at("show").asArray()) {
            auto& show = element.asDictionary();
            const std::int64_t id = show.at("id").asInteger();
            if (known.find("showID [" + std::to_string(id) + "]") != std::string::npos) continue;
            // Only this key is removed. The check later reports it under the model's name for the
            // value, descriptionText.
            show.erase("longDescription");
            // The complete edited feed replaces the original, so all other shows are served as
            // before.
            service.control(Value::dictionary(
                {{"action", "setFeedBody"}, {"feed", kShowsFeed}, {"body", foundation::writeJson(feed)}}));
            return id;
        }
        throw std::runtime_error("every show has issues already");
    }
    // Runs the check and answers the new report.
    Value runReport()
    {
        // This is a copy of the last report's bytes. The wait below ends when the screen holds
        // data that differs from it, so the report of an earlier run is not taken for the new one.
        const auto previous = screen->jsonData();
        screen->runIntegrityCheckButtonTapped();
        // The preparing text must be there directly after the tap, before any virtual time has
        // passed.
        EXPECT_EQ(screen->textView()->text(), OVLDataIntegrityReportViewController::kPreparingText);
        home.time.advance(2.5);
        EXPECT_TRUE(test::advanceUntil(home.time, [&] { return screen->jsonData() && screen->jsonData() != previous; }));
        // After a wait that brought nothing, a null value is returned. The callers assert that
        // they got a dictionary, so the test stops there and no empty report is read.
        if (!screen->jsonData()) return Value();
        const auto& data = *screen->jsonData();
        return *foundation::parseJson(std::string(data.begin(), data.end())).value;
    }
    // Each issue of a list without its time stamp.
    static std::multiset<std::string> issuesOf(const Value& report, const char* list)
    {
        std::multiset<std::string> issues;
        // Each issue is copied in the loop, so removing its time stamp leaves the report itself as
        // it was. The multiset ignores the order of the issues but still counts equal ones
        // separately.
        for (auto issue : report.asDictionary().at(list).asArray()) {
            issue.asDictionary().erase("timestamp");
            issues.insert(foundation::writeJson(issue));
        }
        return issues;
    }

    // Destruction runs in the reverse of this order: the host goes first, then the screen, and the
    // service is still running until both are gone.
    test::ScreenTestHome home;
    channel_service::ChannelServiceProcess service;
    std::shared_ptr<OVLDataIntegrityReportViewController> screen = std::make_shared<OVLDataIntegrityReportViewController>();
    std::unique_ptr<test::ScreenHost> host;
};

TEST_F(DataIntegrityScreenTest, FindsExactlyTheBrokenShowAndMailsTheReportAsItsAttachment)
{
    EXPECT_EQ(screen->titleLabel()->text(), "DATA INTEGRITY");
    EXPECT_FALSE(screen->emailReportButton()->enabled);
    // The demo catalogue lists promotions and disabled videos, which the
    // store leaves out: the check reports those references every time.
    const Value baseline = runReport();
    ASSERT_TRUE(baseline.isDictionary());
    // The show is chosen after the first run because it must be one without issues so far. Only
    // then does breaking it add exactly one.
    const std::int64_t broken = breakOneShow(baseline);

    const Value report = runReport();
    ASSERT_TRUE(report.isDictionary());
    const auto& fields = report.asDictionary();
    EXPECT_GT(fields.at("Total").asInteger(), 100);
    // A missing value turns a passed check into a failed one. The number of checks stays the same
    // and the failures rise by one.
    EXPECT_EQ(fields.at("Total").asInteger(), baseline["Total"].asInteger());
    // The application's log says which downloads and loads ran, should the
    // broken show be missing from the report.
    EXPECT_EQ(fields.at("Failure Count").asInteger(), baseline["Failure Count"].asInteger() + 1) << home.loggedText();
    EXPECT_EQ(fields.at("Pass Count").asInteger() + fields.at("Failure Count").asInteger(), fields.at("Total").asInteger());
    for (const char* list : {"Referential Integrity Issues", "Asset Issues"})
        EXPECT_EQ(issuesOf(report, list), issuesOf(baseline, list)) << list;
    // What remains after this loop is the difference between the two runs. Erasing by iterator
    // removes one copy for each known issue, where erasing by value would drop all equal ones
    // together.
    auto added = issuesOf(report, "Attribute Integrity Issues");
    for (const auto& known : issuesOf(baseline, "Attribute Integrity Issues")) added.erase(added.find(known));
    ASSERT_EQ(added.size(), 1u) << "exactly the broken show";
    const auto issue = *foundation::parseJson(*added.begin()).value;
    EXPECT_EQ(issue["summary"].asString(), "Object missing required value for key [descriptionText]");
    EXPECT_EQ(issue["objectClassname"].asString(), "OVLShowModel");
    EXPECT_EQ(issue["objectInfo"]["showID"].asInteger(), broken);
    EXPECT_NE(screen->textView()->text().find("descriptionText"), std::string::npos) << "the report is shown";
    host->screenshot("data-integrity-report.png");

    ASSERT_TRUE(screen->emailReportButton()->enabled);
    screen->emailReportButtonTapped();
    home.time.advance(0.5);
    // The cast gives null if nothing or another kind of screen is presented, and the assertion
    // below then ends the test.
    auto composer = std::dynamic_pointer_cast<mail::MailComposeViewController>(screen->presentedViewController());
    ASSERT_TRUE(composer);
    const auto& message = composer->message();
    EXPECT_EQ(message.subject, "Integrity Report");
    EXPECT_EQ(message.body, "Please review the attached data integrity report.");
    ASSERT_EQ(message.attachments.size(), 1u);
    const auto& attachment = message.attachments.front();
    EXPECT_EQ(attachment.mimeType, "application/json");
    EXPECT_TRUE(attachment.fileName.starts_with("IntergrityReport_")) << attachment.fileName;
    // Only the two ends of the name are checked. The ending carries a zero offset from UTC, and
    // what stands between is left open.
    EXPECT_TRUE(attachment.fileName.ends_with(" +0000.json")) << attachment.fileName;
    // The comparison is between parsed values, so spacing or the order of keys in the attached
    // text makes no difference.
    const auto attached = foundation::parseJson(std::string(attachment.data.begin(), attachment.data.end()));
    ASSERT_TRUE(attached.value);
    EXPECT_EQ(*attached.value, report) << "the attachment parses as the report";
    composer->send();
    home.time.advance(0.5);
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(home.outbox().size(), 1u);

    // Leaving the screen clears the reporter; the report stays on the screen.
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    EXPECT_TRUE(OVLDataIntegrityReporter::sharedReporter().allReportedIssues().empty());
    EXPECT_TRUE(screen->jsonData().has_value());
}

// The report waits for the downloads however long one of them takes: the
// service holds the shows feed while virtual time passes (none, or a minute
// of the screen's polling), and the test releases it.
class DataIntegrityHeldFeedTest : public DataIntegrityScreenTest, public ::testing::WithParamInterface<double> {
protected:
    // Counts the requests for the shows feed that the service is holding back. A feed without an
    // entry in the answer counts as 0.
    std::int64_t heldShowsRequests() const
    {
        return service.controlQuery("/_control/held")["held"][kShowsFeed].getInteger().value_or(0);
    }
    // The screen shows its active downloads as text, so their listing is recognised by the word
    // that introduces them.
    bool downloadsListed() const { return screen->textView()->text().find("Downloading ") != std::string::npos; }
};

TEST_P(DataIntegrityHeldFeedTest, TheReportWaitsForTheDownloadsAndCannotBeMailedWithoutAnAccount)
{
    // Without a mail account the button must stay disabled even when the report is complete, the
    // point at which the test above finds it enabled.
    mail::MailSettings::shared().canSendMail = false;
    // The hold is set before the check starts, so that the very first request for the feed is
    // caught.
    service.control(Value::dictionary({{"action", "setFault"}, {"path", kShowsFeed}, {"hold", true}}));
    screen->runIntegrityCheckButtonTapped();
    home.time.advance(OVLDataIntegrityReportViewController::kPreparationDelay);
    // Both sides have to agree before the test goes on: the service has the request in hand, and
    // the screen lists the download.
    ASSERT_TRUE(test::advanceUntil(home.time, [this] { return heldShowsRequests() == 1 && downloadsListed(); }))
        << "the active downloads are listed: " << screen->textView()->text();

    home.time.advance(GetParam());
    EXPECT_TRUE(downloadsListed()) << screen->textView()->text();
    EXPECT_FALSE(screen->jsonData()) << "no report while a download runs";
    // Still one request: however long the screen waits, it does not ask for the feed a second
    // time.
    EXPECT_EQ(heldShowsRequests(), 1);

    service.control(Value::dictionary({{"action", "release"}, {"path", kShowsFeed}}));
    ASSERT_TRUE(test::advanceUntil(home.time, [this] { return screen->jsonData().has_value(); }));
    const auto report = foundation::parseJson(std::string(screen->jsonData()->begin(), screen->jsonData()->end()));
    ASSERT_TRUE(report.value);
    EXPECT_GT((*report.value)["Total"].asInteger(), 100) << "the held feed is in";
    EXPECT_FALSE(screen->emailReportButton()->enabled);
}

// The name generator casts to int because a test name may not contain a point: 60.0 gives
// "60Seconds", where the plain text of the double would be "60.000000".
INSTANTIATE_TEST_SUITE_P(HeldFor, DataIntegrityHeldFeedTest, ::testing::Values(0.0, 60.0),
                         [](const ::testing::TestParamInfo<double>& held) {
                             return std::to_string(static_cast<int>(held.param)) + "Seconds";
                         });

}  // namespace
}  // namespace ovl
