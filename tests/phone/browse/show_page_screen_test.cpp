/*
 * Drives the show page and the gallery it presents as a viewer would, against the demo service. A
 * typical test takes a show or series from the catalogue, opens it by deep link, advances time
 * until the answers are in, then reads rows, cells, alerts and analytics. Held or replaced answers
 * are set on the service before the request they are meant for. Row counts are asked of the page
 * itself, while cells come from its table after a layout pass. The store link test works on pages
 * that are built directly and never opened.
 */
#include <gtest/gtest.h>

#include "phone/browse/sharing_view_controller.h"
#include "phone/browse/show_page_content.h"
#include "services/app/add_to_calendar.h"
#include "tests/phone/browse/show_page_fixture.h"
#include "tests/platform/calendar/calendar_reader.h"

namespace ovl::test {
namespace {

using foundation::Value;
using Section = OVLShowInfoViewController::Section;

// The result is indexed by Section, so a test can read one consistent set of counts instead of
// asking the page section by section.
std::vector<int> rowsOf(OVLShowInfoViewController& page)
{
    std::vector<int> rows;
    for (int section = 0; section < OVLShowInfoViewController::kSectionCount; ++section)
        rows.push_back(page.numberOfRowsInSection(section));
    return rows;
}

// The same pixels at nine points of the same size: a placeholder, whichever
// file it was read from.
bool samePicture(const ui::Image& a, const ui::Image& b)
{
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    // The points lie at the quarters of each side, clear of the edges: in a picture of 640 by 336
    // pixels x is 160, 320 or 480 and y is 84, 168 or 252. Multiplying before dividing matters,
    // since i / 4 alone would be 0 in integers. Alpha is not compared.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            const int x = a.pixelWidth() * i / 4, y = a.pixelHeight() * j / 4;
            const ui::Color p = a.pixel(x, y), q = b.pixel(x, y);
            if (p.red != q.red || p.green != q.green || p.blue != q.blue) return false;
        }
    return true;
}

// Follows one show through the whole page in the order a viewer meets it: the rows, the header
// picture, an airing added to the calendar, then the gallery. The later steps use the page the
// earlier ones left, so their order counts.
TEST_F(ShowPageTest, ADeepLinkOpensTheShowWithItsStripGalleryAiringsAndStoreLinkAndAnAiringGoesIntoTheCalendar)
{
    auto show = airingShow(true, true);
    ASSERT_TRUE(show) << "the demo catalogue has no airing show with a gallery and a store link";
    auto shown = openByDeepLink("showID", show->showID());
    ASSERT_TRUE(shown);
    // Airings and gallery arrive in separate answers, and the row counts below need both.
    ASSERT_TRUE(advanceUntil([&] { return !shown->scheduleTimeSlotModels().empty() && !shown->galleryItems().empty(); }));
    const auto rows = rowsOf(*shown);
    EXPECT_EQ(rows[Section::HeaderSection], 1);
    EXPECT_EQ(rows[Section::VideosSection], 1);
    EXPECT_EQ(rows[Section::GallerySection], 1);
    EXPECT_GE(rows[Section::AiringsSection], 1);
    // The page lists at most three airings, however many time slots the service has named.
    EXPECT_LE(rows[Section::AiringsSection], 3);
    EXPECT_EQ(rows[Section::StoreSection], 1);
    EXPECT_TRUE(shown->tableOfContentsMenu()->isHidden());
    // With the menu hidden only the 20 points of margin remain; the series page adds the height of
    // the menu's header to them.
    EXPECT_EQ(shown->bottomInset(), 20);
    // Slots have to come in order of time. Two with the same date pass, because each is compared
    // with "not earlier than" the one before.
    auto previous = foundation::Date(0);
    for (const auto& slot : shown->scheduleTimeSlotModels()) {
        ASSERT_TRUE(slot->date());
        EXPECT_GE(*slot->date(), previous);
        previous = *slot->date();
        EXPECT_EQ(slot->showID(), static_cast<std::uint32_t>(show->showID()));
    }
    ASSERT_TRUE(shown->userActivity());
    EXPECT_EQ(shown->userActivity()->title, show->presentationTitle());
    EXPECT_EQ(shown->userActivity()->webpageURL, show->sharingURL()->absoluteString());
    EXPECT_TRUE(shown->userActivity()->eligibleForSearch);
    auto table = shown->tableView();
    // The layout pass comes before the lookup so that the table has a cell for a row that was just
    // loaded or scrolled to.
    auto rowOf = [&](int section) {
        table->layoutIfNeeded();
        return table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, section));
    };
    auto header = std::dynamic_pointer_cast<OVLShowInfoTableViewCell>(rowOf(Section::HeaderSection));
    ASSERT_TRUE(header);
    // The picture may have come already: the wait is for anything but the placeholder.
    const auto placeholder = ui::Image::named("loading_sunLarge");
    ASSERT_TRUE(placeholder);
    ASSERT_TRUE(advanceUntil([&] {
        const auto picture = header->topImageView->image();
        return picture && !samePicture(*picture, *placeholder);
    }));
    screenshot("show-page");
    // The gallery row is scrolled to the top first, so that it is on screen when its cell is asked
    // for and its thumbnail is awaited.
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, Section::GallerySection), ui::TableViewScrollPosition::Top, false);
    auto galleryRow = std::dynamic_pointer_cast<OVLShowInfoGalleryTableViewCell>(rowOf(Section::GallerySection));
    ASSERT_TRUE(galleryRow);
    EXPECT_EQ(galleryRow->bottomLabel->text(), ovlGalleryImageCountText(shown->galleryItems().size()));
    const auto thumbnailPlaceholder = ui::Image::named("loading_640x336");
    ASSERT_TRUE(thumbnailPlaceholder);
    ASSERT_TRUE(advanceUntil([&] {
        const auto picture = galleryRow->thumbnailImageView->image();
        return picture && !samePicture(*picture, *thumbnailPlaceholder);
    }));
    screenshot("show-page-gallery-and-airings");

    // Clearing here leaves only what the tap on the airing records, which the exact comparison of
    // the actions below depends on.
    analytics.clear();
    // The first slot belongs to row 0 of the airings, and is kept to compare its date and length
    // with the saved event.
    const auto slot = shown->scheduleTimeSlotModels().front();
    shown->didSelectRowAtIndexPath(ui::IndexPath::forRow(0, Section::AiringsSection));
    ASSERT_TRUE(waitForAlert(calendar::EventStore::accessPromptTitle()));
    screenshot("calendar-prompt");
    // The action is recorded on the tap itself, while the access prompt is still unanswered.
    EXPECT_EQ(actions(), std::vector<std::string>{"Calendar"});
    ASSERT_TRUE(ui::tapAlertButton("OK"));
    // Two alerts follow each other: access to the calendar is granted first, and only then does
    // the page ask about this show.
    ASSERT_TRUE(waitForAlertMessage("Add this show to your calendar?"));
    screenshot("calendar-confirmation");
    ASSERT_TRUE(ui::tapAlertButton("Add"));

    std::string output;
    // The file is read with no wait in between, so the event has to be written by the time the tap
    // on "Add" returns. The reader's output is kept to explain a failure.
    const auto read = calendar::test::readCalendarWithICalendar(calendar::EventStore::calendarFilePath(), &output);
    ASSERT_TRUE(read.isDictionary()) << output;
    ASSERT_EQ(read["events"].getArray()->size(), 1u) << output;
    const auto& event = read["events"][std::size_t{0}];
    EXPECT_EQ(*event["summary"].getString(), show->seriesShowPresentationTitle());
    EXPECT_EQ(event["start"].getInteger(), static_cast<std::int64_t>(slot->date()->timeIntervalSince1970()));
    // The calendar counts in seconds and the slot in minutes: an airing of 30 minutes has to end
    // 1800 seconds after its start.
    EXPECT_EQ(*event["end"].getInteger() - *event["start"].getInteger(), slot->minutes() * 60);
    EXPECT_EQ(*event["url"].getString(), show->sharingURL()->absoluteString());
    EXPECT_EQ(event["alarms"].getArray()->size(), 1u);

    shown->didSelectRowAtIndexPath(ui::IndexPath::forRow(0, Section::GallerySection));
    ASSERT_TRUE(advanceUntil([&] { return std::dynamic_pointer_cast<OVLGalleryViewController>(shown->presentedViewController()) != nullptr; }));
    auto gallery = std::dynamic_pointer_cast<OVLGalleryViewController>(shown->presentedViewController());
    // Both sides are pointers, so the gallery must hold the very model the test took from the
    // catalogue, not an equal copy.
    EXPECT_EQ(gallery->showModel(), show);
    EXPECT_EQ(gallery->galleryItems().size(), shown->galleryItems().size());
    environment.time.advance(1);
    gallery->galleryCollectionView->layoutIfNeeded();
    auto photo = std::dynamic_pointer_cast<OVLGalleryCollectionViewCell>(
        gallery->galleryCollectionView->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0)));
    ASSERT_TRUE(photo);
    // The photos are drawn 568 points wide, the placeholder 320.
    ASSERT_TRUE(advanceUntil([&] { return photo->imageView->image() && photo->imageView->image()->size().width > 400; }));
    gallery->toggleCaption();
    environment.time.advance(0.5);
    screenshot("gallery");
}

// Choosing an episode changes the item within the same page, and back undoes that change before it
// would leave the page.
TEST_F(ShowPageTest, ASeriesShowsItsVideosAndAiringsWithTheEpisodesMenuAndBackReturnsToIt)
{
    auto series = store->allSeriesModels();
    // At least two shows are needed for the jump to index 2 below. The page's list puts the series
    // first, so a series with two shows gives three entries: 0 is the series, 1 and 2 are the
    // shows.
    std::erase_if(series, [&](const auto& s) { return s->disabled() || store->showModelsForSeriesModel(*s).size() < 2; });
    ASSERT_FALSE(series.empty());
    auto shown = openByDeepLink("seriesID", series.front()->seriesID());
    ASSERT_TRUE(shown);
    ASSERT_TRUE(requestsSettled());
    auto rows = rowsOf(*shown);
    EXPECT_EQ(rows[Section::HeaderSection], 1);
    EXPECT_EQ(rows[Section::VideosSection], 1);
    EXPECT_EQ(rows[Section::GallerySection], 0);
    EXPECT_EQ(rows[Section::StoreSection], 0);
    const auto& sorted = shown->sortedContentModels();
    // The one extra entry is the series itself, which heads both this list and the menu.
    ASSERT_EQ(sorted.size(), store->showModelsForSeriesModel(*series.front()).size() + 1);
    EXPECT_EQ(sorted.front(), series.front());
    EXPECT_FALSE(shown->tableOfContentsMenu()->isHidden());
    EXPECT_EQ(shown->bottomInset(), OVLTableOfContentsMenu::kHeaderHeight + 20);
    EXPECT_EQ(shown->tableOfContentsMenuItems().front().title, series.front()->presentationTitle());
    environment.time.advance(1);
    screenshot("series-page");

    // The menu index and the index in the sorted list are the same number, so entry 2 has to bring
    // up sorted[2].
    shown->didSelectMenuItemAtIndex(2);
    environment.time.advance(1);
    EXPECT_EQ(shown->contentCollectionItem(), sorted[2]);
    // Set once the viewer has moved from the series to one of its shows.
    EXPECT_TRUE(shown->hasViewedSeriesContent());
    ASSERT_TRUE(requestsSettled());
    EXPECT_EQ(rowsOf(*shown)[Section::VideosSection], 1);
    shown->backButtonTapped();
    environment.time.advance(1);
    EXPECT_EQ(shown->contentCollectionItem(), series.front());
    // The controller on top is still the same object, so back has changed its item and popped
    // nothing.
    EXPECT_EQ(page(), shown);
}

TEST_F(ShowPageTest, TheDescriptionExpandsOnATapAndCollapsesForTheNextItem)
{
    auto shows = standaloneShows(false);
    ASSERT_GE(shows.size(), 2u);
    auto shown = openByDeepLink("showID", shows[0]->showID());
    ASSERT_TRUE(shown);
    // The cell is looked up again for each check, because expanding or changing the item may leave
    // another cell in the row.
    auto header = [&] {
        shown->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<OVLShowInfoTableViewCell>(
            shown->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, Section::HeaderSection)));
    };
    ASSERT_TRUE(header());
    // The collapsed text is limited to 80 points and ends in an ellipsis and [+]; expanding raises
    // the limit to 4000, enough for the full description and its [-]. The catalogue's first show
    // must have a text long enough to be cut.
    EXPECT_EQ(header()->descriptionLabel->maximumTextHeight(), 80);
    EXPECT_TRUE(header()->descriptionLabel->isTruncated());
    EXPECT_TRUE(header()->descriptionLabel->text().ends_with("\u2026 [+]"));
    header()->descriptionTapped();
    environment.time.advance(1);
    EXPECT_TRUE(shown->shouldExpandShowInfoText());
    EXPECT_EQ(header()->descriptionLabel->maximumTextHeight(), 4000);
    EXPECT_EQ(header()->descriptionLabel->text(), shows[0]->descriptionText() + " [-]");
    // The expanded state belongs to the item shown, not to the page: a new item on the same
    // controller starts collapsed.
    shown->setContentCollectionItem(shows[1]);
    environment.time.advance(1);
    EXPECT_FALSE(shown->shouldExpandShowInfoText());
    EXPECT_EQ(header()->descriptionLabel->maximumTextHeight(), 80);
}

// Both requests of the first show are held back, the page moves on to a show without a gallery,
// and only then are the answers let through. The page has to tell that they belong to the earlier
// item; otherwise the second show would get the first one's gallery and airings.
TEST_F(ShowPageTest, AnswersForTheItemShownBeforeAreDropped)
{
    auto withGallery = standaloneShows(true).front();
    auto without = standaloneShows(false).front();
    // The application asks for the endpoints with a trailing slash before the query.
    for (const char* path : {"/ov/api/schedulefeed/airings/", "/ov/api/assets/images/"})
        service->control(Value::dictionary({{"action", "setFault"}, {"path", path}, {"hold", true}}));
    // The page shows the item while its requests are still held, so opening does not wait for
    // airings or pictures.
    auto shown = openByDeepLink("showID", withGallery->showID());
    ASSERT_TRUE(shown);
    shown->setContentCollectionItem(without);
    environment.time.advance(1);
    service->control(Value::dictionary({{"action", "clearFaults"}}));
    ASSERT_TRUE(requestsSettled());
    environment.time.advance(1);
    EXPECT_TRUE(shown->galleryItems().empty());
    EXPECT_EQ(shown->numberOfRowsInSection(Section::GallerySection), 0);
    // An empty list passes as well, since the second show may have no airings; what matters is
    // that no slot of the first show is among them.
    for (const auto& slot : shown->scheduleTimeSlotModels())
        EXPECT_EQ(slot->showID(), static_cast<std::uint32_t>(without->showID()));
}

// Each case replaces one answer, reloads the same page and expects the section fed by that answer
// to have no rows while the header stays. The first case starts from a filled gallery, so it also
// shows that a bad answer clears what a good one left.
TEST_F(ShowPageTest, BadGalleryAndAiringAnswersLeaveTheirSectionsEmpty)
{
    auto show = standaloneShows(true).front();
    // The bodies fail at different depths: no JSON at all, a list where an object is expected, an
    // object whose inner value has the wrong type, and an airing in which only the date is
    // unreadable. The paths have no trailing slash here, unlike those given to setFault.
    const struct {
        const char* name;
        const char* path;
        const char* body;
        Section section;
    } cases[] = {
        {"a gallery that is not a list", "/ov/api/assets/images", R"({"image": "pictures"})", Section::GallerySection},
        {"a gallery answer that is a list", "/ov/api/assets/images", R"([{"url": "http://127.0.0.1:1/a.jpg"}])",
         Section::GallerySection},
        {"a gallery answer that is no JSON", "/ov/api/assets/images", "<html>Gallery</html>", Section::GallerySection},
        {"airings that are not a list", "/ov/api/schedulefeed/airings", R"({"airingList": {"airing": 7}})",
         Section::AiringsSection},
        {"an airing whose date cannot be read", "/ov/api/schedulefeed/airings",
         R"({"airingList": {"airing": [{"id": 1, "showId": 3, "seriesId": 0, "minutes": 30, "airingDateTime": "next week"}]}})",
         Section::AiringsSection},
    };
    auto shown = openByDeepLink("showID", show->showID());
    ASSERT_TRUE(shown);
    // The opening's own good answers first, so that none of them arrives
    // after a bad one is set up.
    ASSERT_TRUE(advanceUntil([&] { return !shown->galleryItems().empty(); }));
    ASSERT_TRUE(requestsSettled());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service->control(Value::dictionary({{"action", "setResponseBody"}, {"path", c.path}, {"body", c.body}}));
        // The replacement only affects a new request, so the page has to ask again before its rows
        // are counted.
        shown->reloadData();
        ASSERT_TRUE(requestsSettled());
        environment.time.advance(1);
        EXPECT_EQ(shown->numberOfRowsInSection(c.section), 0);
        EXPECT_EQ(shown->numberOfRowsInSection(Section::HeaderSection), 1);
        // The body goes back to null before the next case sets up its own.
        service->control(Value::dictionary({{"action", "setResponseBody"}, {"path", c.path}, {"body", Value()}}));
    }
}

// The three pictures fail in different ways: an address that is not of the web, one that does not
// load, and none at all.
TEST_F(ShowPageTest, GalleryPicturesThatAreNotWebAddressesOrDoNotLoadKeepThePlaceholderAndAreReported)
{
    auto show = standaloneShows(true).front();
    service->control(Value::dictionary(
        {{"action", "setResponseBody"},
         {"path", "/ov/api/assets/images"},
         {"body", R"({"image": [{"url": "file:///etc/hostname", "caption": "A file"},
                                {"url": "http://127.0.0.1:1/missing_568x320.jpg", "caption": "Nowhere"},
                                {"caption": "No address"}]})"}}));
    auto shown = openByDeepLink("showID", show->showID());
    ASSERT_TRUE(shown);
    // All three entries count as gallery items, since whether a picture can be shown is found out
    // only when its cell loads it.
    ASSERT_TRUE(advanceUntil([&] { return shown->galleryItems().size() == 3; }));
    shown->didSelectRowAtIndexPath(ui::IndexPath::forRow(0, Section::GallerySection));
    ASSERT_TRUE(advanceUntil([&] { return std::dynamic_pointer_cast<OVLGalleryViewController>(shown->presentedViewController()) != nullptr; }));
    auto gallery = std::dynamic_pointer_cast<OVLGalleryViewController>(shown->presentedViewController());
    // Collects the addresses from tracked actions that carry one as a string; other actions are
    // passed over.
    auto reported = [&] {
        std::vector<std::string> urls;
        for (const auto& call : analytics.calls("trackAction"))
            if (auto found = call.data.find("ov.content.url"); found != call.data.end() && found->second.getString())
                urls.push_back(*found->second.getString());
        return urls;
    };
    auto& collection = *gallery->galleryCollectionView;
    // A page is one collection width wide, so page 2 starts at twice the width. Moving there and
    // laying out brings up the cell, and its failed load is what gets reported.
    auto reportedOnPage = [&](int page, const std::string& url) {
        collection.setContentOffset({page * collection.bounds().width(), 0});
        collection.layoutIfNeeded();
        return advanceUntil([&] {
            const auto urls = reported();
            return std::find(urls.begin(), urls.end(), url) != urls.end();
        });
    };
    EXPECT_TRUE(reportedOnPage(0, "file:///etc/hostname"));
    EXPECT_TRUE(reportedOnPage(1, "http://127.0.0.1:1/missing_568x320.jpg"));
    // The entry without an address still has to be reported.
    EXPECT_TRUE(reportedOnPage(2, ""));
    auto photo = std::dynamic_pointer_cast<OVLGalleryCollectionViewCell>(
        collection.cellForItemAtIndexPath(ui::IndexPath::forItem(2, 0)));
    ASSERT_TRUE(photo && photo->imageView->image());
    // A width of 320 points is the placeholder's, so the failed picture has not left the view
    // blank.
    EXPECT_EQ(photo->imageView->image()->size().width, 320);
    // Index 5 lies past the three items. It gives no model, and the caption can be set for it
    // without harm.
    EXPECT_EQ(gallery->galleryItemModelAtIndex(5), nullptr);
    gallery->setCaptionForImageIndex(5);
    EXPECT_EQ(gallery->captionTextLabel->text(), "");
}

// The store row depends on the kind of address: web addresses give one row, a script or a file
// gives none. The last case shows that an unknown series does not take the store row away.
TEST_F(ShowPageTest, StoreLinksOtherThanWebAddressesAndMissingSeriesOfferNothing)
{
    const struct {
        const char* name;
        const char* storeURL;
        int seriesID;
        int storeRows;
    } cases[] = {
        {"a store page", "https://store.orvandelyte.example/season/night-skies", 0, 1},
        {"a script", "javascript:alert(1)", 0, 0},
        {"a file", "file:///etc/passwd", 0, 0},
        {"a series missing from the catalogue", "https://store.orvandelyte.example/season/lost", 99999, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Value links = Value::array({Value::dictionary({{"partner", Value::dictionary({{"parterId", 42}})},
                                                             {"url", c.storeURL}})});
        // The show is built from a dictionary in the service's own nesting of partner products,
        // links and addresses, because the cases need values the catalogue need not have.
        auto show = OVLObjectModel::initWithDictionary<OVLShowModel>(Value::dictionary({
            {"id", 990001},
            {"title", "Night Skies Over the Atacama"},
            {"presentationTitle", "Night Skies Over the Atacama"},
            {"seriesId", c.seriesID},
            {"partnerProductList",
             Value::dictionary({{"partnerProduct",
                                 Value::array({Value::dictionary({{"linkList", Value::dictionary({{"link", links}})}})})}})},
        }));
        // The page is neither pushed nor laid out; its answers follow from the item alone.
        auto screen = std::make_shared<OVLShowInfoViewController>();
        screen->setContentCollectionItem(show);
        EXPECT_EQ(screen->numberOfRowsInSection(Section::StoreSection), c.storeRows);
        // Without a series in the catalogue there are no sibling episodes, so the list and the
        // menu stay empty, whether the series ID is 0 or 99999.
        EXPECT_FALSE(screen->currentSeriesModel());
        EXPECT_TRUE(screen->sortedContentModels().empty());
        EXPECT_TRUE(screen->tableOfContentsMenuItems().empty());
    }
}

// A photo is reported each time it becomes the current one, so passing it again on the way back
// counts again, but resting on it does not.
TEST_F(ShowPageTest, SwipingThroughTheGalleryReportsEachPhotoOnceAndTheCaptionFollows)
{
    auto show = standaloneShows(true).front();
    auto shown = openByDeepLink("showID", show->showID());
    ASSERT_TRUE(shown);
    // The swipe below goes to index 2, which takes three photos.
    ASSERT_TRUE(advanceUntil([&] { return shown->galleryItems().size() >= 3; }));
    const auto count = shown->galleryItems().size();
    shown->didSelectRowAtIndexPath(ui::IndexPath::forRow(0, Section::GallerySection));
    ASSERT_TRUE(advanceUntil([&] { return std::dynamic_pointer_cast<OVLGalleryViewController>(shown->presentedViewController()) != nullptr; }));
    auto gallery = std::dynamic_pointer_cast<OVLGalleryViewController>(shown->presentedViewController());
    environment.time.advance(1);
    const std::string total = " | " + std::to_string(count);
    // The first photo is reported on opening, counted from 1: with five photos the text is
    // "gallery | 1 | 5".
    EXPECT_EQ(galleryInfos(), std::vector<std::string>{"gallery | 1" + total});
    EXPECT_FALSE(gallery->isCaptionShown());
    EXPECT_EQ(gallery->captionTextLabel->text(), shown->galleryItems()[0]->caption());

    analytics.clear();
    auto& collection = *gallery->galleryCollectionView;
    const double width = collection.bounds().width();
    // Moves in eight steps as a finger would, each covering step/8 of what is left. From page 0 to
    // page 2 the first four land at about 0.25, 0.69, 1.18 and 1.59 widths, so page 1 is crossed,
    // and the eighth lands exactly on the target. One direct jump would skip the photo between.
    auto swipeTo = [&](double page) {
        for (int step = 1; step <= 8; ++step) {
            const double from = collection.contentOffset().x;
            collection.setContentOffset({from + (page * width - from) * step / 8.0, 0});
        }
        // Setting the offset does not by itself end a swipe, so the end is signalled by hand
        // before the caption and the page control are checked.
        if (collection.delegate.didEndDecelerating) collection.delegate.didEndDecelerating(collection);
    };
    swipeTo(2);
    EXPECT_EQ(gallery->captionTextLabel->text(), shown->galleryItems()[2]->caption());
    EXPECT_EQ(gallery->pageControl->currentPage(), 2);
    swipeTo(0);
    EXPECT_EQ(gallery->captionTextLabel->text(), shown->galleryItems()[0]->caption());
    // Going out reports photos 2 and 3, coming back 2 and 1. The report of photo 1 from the
    // opening was cleared above.
    EXPECT_EQ(galleryInfos(), (std::vector<std::string>{"gallery | 2" + total, "gallery | 3" + total,
                                                         "gallery | 2" + total, "gallery | 1" + total}));
    for (const auto& call : analytics.calls("trackAction"))
        if (call.name == "Swipe Photos") {
            EXPECT_EQ(*call.data.at("ov.pageName").getString(), gallery->trackingPageName());
        }
    EXPECT_TRUE(gallery->trackingPageName().ends_with(" | Gallery"));

    gallery->toggleCaption();
    environment.time.advance(0.5);
    EXPECT_TRUE(gallery->isCaptionShown());
    gallery->toggleCaption();
    environment.time.advance(0.5);
    EXPECT_FALSE(gallery->isCaptionShown());

    gallery->shareButtonTapped();
    environment.time.advance(1);
    auto sheet = std::dynamic_pointer_cast<OVLSharingViewController>(gallery->presentedViewController());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->sharingURL());
    // The shared link points at the pictures of the show page and not at its top.
    EXPECT_TRUE(sheet->sharingURL()->ends_with("#images"));
}

}  // namespace
}  // namespace ovl::test
