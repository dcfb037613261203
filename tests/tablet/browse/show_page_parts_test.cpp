/*
 * Builds the show page's menu, content, episode list and video thumb singly under the fixture's
 * root, and checks the markup, slideshow and share helpers by direct calls. Widget tests fill a
 * widget, send it a button message or a touch event, then read its public fields. Button messages
 * go through the message center and are followed by update frames before their effect is checked,
 * while touch events go straight to a handler. The global OVL::touchIsTap tells a tap from a drag:
 * it is true when a test starts and lowered around a simulated drag.
 */
#include <gtest/gtest.h>

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/episode_scroller.h"
#include "tablet/browse/show_page_content.h"
#include "tablet/browse/show_page_menu.h"
#include "tablet/browse/show_page_sharing.h"
#include "tablet/browse/show_page_thumbs.h"
#include "tablet/browse/slideshow_controller.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tests/tablet/browse/browse_records.h"
#include "tests/tablet/browse/browse_scene_fixture.h"
#include "tests/tablet/data/catalogue_fixture.h"

namespace {

using OVL::ShowPage::Content;
using OVL::ShowPage::EpisodeScroller;
using OVL::ShowPage::Menu;

// Messages of one name, as a probe under the root hears them.
class Heard {
public:
    // Subscribes a fresh probe to the name. The callback holds this object's address, so a Heard
    // must not be copied or moved and must be alive while frames deliver its messages.
    Heard(lm::Object& root, const std::string& name)
    {
        probe_ = root.addChild(new lmtest::Probe(name));
        probe_->onMessage = [this](const std::string&, const lm::Dictionary& dictionary, lm::Object* sender) {
            dictionaries.push_back(dictionary);
            senders.push_back(sender);
        };
        lm::MessageCenter::addSubscriber(name, probe_);
    }
    std::vector<lm::Dictionary> dictionaries;
    std::vector<lm::Object*> senders;

private:
    lmtest::Probe* probe_;
};

// Treats a touch as a tap unless a test says otherwise, and offers helpers to run frames and to
// release a button.
class ShowPagePartsTest : public BrowseSceneTest {
protected:
    void SetUp() override
    {
        BrowseSceneTest::SetUp();
        OVL::touchIsTap = true;
    }
    void TearDown() override
    {
        // The flag is global, so it goes back to false before the next test, whichever fixture
        // that uses.
        OVL::touchIsTap = false;
        BrowseSceneTest::TearDown();
    }
    // Runs n updates. A released button can be answered by a second message, such as the menu's
    // itemReleasedMessage, and three updates leave room for both.
    void frames(int n = 3)
    {
        for (int i = 0; i < n; ++i) runUpdate();
    }
    // Plays the end of a tap without touch events: it sends the released message with the button's
    // own dictionary and then runs frames. The object must really be an lm::UI::Button, since the
    // static_cast checks nothing.
    void release(lm::Object* button)
    {
        lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_RELEASED_MESSAGE, button,
                                            static_cast<lm::UI::Button*>(button)->dictionary);
        frames();
    }
    CatalogueFixture catalogue;
};

TEST_F(ShowPagePartsTest, TabsLineUpTwentyPointsApartAndTheFirstIsSelected)
{
    auto* menu = root->addChild(new Menu());
    menu->setWidth(636);
    EXPECT_FALSE(menu->rule->visible);
    menu->addItem("About", 0);
    menu->addItem("Schedule", 4);
    lm::UI::Button* about = menu->tabs.at(0);
    lm::UI::Button* schedule = menu->tabs.at(4);
    EXPECT_EQ(about->label->getText(), "ABOUT");
    EXPECT_EQ(schedule->label->getText(), "SCHEDULE");
    EXPECT_TRUE(about->isToggled());
    EXPECT_FALSE(schedule->isToggled());
    // The first tab hangs half its padding to the left of the menu, so its label starts at 0. The
    // next starts 20 points after the first one's right edge when both have the same padding: with
    // a width of 100 and a padding of 12, the first runs from -6 to 94 and the second starts at
    // 114.
    EXPECT_FLOAT_EQ(about->position.x, -about->getHorizontalPadding() / 2);
    EXPECT_FLOAT_EQ(schedule->position.x, about->getWidth() - schedule->getHorizontalPadding() / 2 + 20.0f);
    EXPECT_FLOAT_EQ(menu->underline->position.x, about->position.x + about->getHorizontalPadding() / 2);
    EXPECT_FLOAT_EQ(menu->underline->getWidth(), about->getWidth() - about->getHorizontalPadding());
    EXPECT_FLOAT_EQ(menu->rule->getWidth(), 636.0f);

    Heard released(*root, Menu::itemReleasedMessage);
    // The second release hits a tab that is already selected and must still be reported, so two
    // messages are expected.
    release(schedule);
    release(schedule);
    ASSERT_EQ(released.dictionaries.size(), 2u);
    EXPECT_EQ(released.dictionaries[1].getInt("id"), 4);
    EXPECT_EQ(menu->selectedId(), 4);
    EXPECT_FLOAT_EQ(menu->underline->position.x, schedule->position.x + schedule->getHorizontalPadding() / 2);

    menu->clear();
    EXPECT_TRUE(menu->tabs.empty());
    // The two children left are the rule and the underline: clear() hides them and removes the
    // tabs.
    EXPECT_EQ(menu->getNumChildren(), 2);
    EXPECT_FALSE(menu->rule->visible);
    EXPECT_FALSE(menu->underline->visible);
}

// The limit counts bytes and is inclusive: 229 bytes stay plain, 230 get the toggle but no cut,
// and a longer text is cut, given dots and then the toggle.
TEST_F(ShowPagePartsTest, DescriptionCollapsesFromTwoHundredThirtyBytes)
{
    const std::string toggleOpen = "<coloredText color='" + OVL::grey.toString() + "'>  [+]</coloredText>";
    const std::string toggleClose = "<coloredText color='" + OVL::grey.toString() + "'>  [-]</coloredText>";
    const std::string of229(229, 'a');
    const std::string of230(230, 'b');
    EXPECT_EQ(OVL::ShowPage::descriptionMarkup(of229, 230, false), of229);
    EXPECT_EQ(OVL::ShowPage::descriptionMarkup(of230, 230, false), of230 + toggleOpen);

    // Ten repeats of 31 bytes make 310, well past the limit. The collapsed form may keep at most
    // 230 bytes of it plus three dots, hence 233.
    std::string longText;
    while (longText.size() < 300) longText += "Keepers climb, trim, and wait. ";
    const std::string collapsed = OVL::ShowPage::descriptionMarkup(longText, 230, false);
    const std::string shown = collapsed.substr(0, collapsed.size() - toggleOpen.size());
    EXPECT_LE(shown.size(), 233u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(std::string("!,.?").find(shown[shown.size() - 4]), std::string::npos);
    EXPECT_EQ(OVL::ShowPage::descriptionMarkup(longText, 230, true), longText + toggleClose);

    // Feed text is escaped, so it can never open an element of the box's markup.
    EXPECT_EQ(OVL::ShowPage::descriptionMarkup("<b>Q&A</b>", 230, false), "&lt;b&gt;Q&amp;A&lt;/b&gt;");
}

TEST_F(ShowPagePartsTest, TappingTheDescriptionTogglesItAndADragDoesNot)
{
    auto* content = root->addChild(new Content(catalogue.load()));
    content->setWidth(636);
    std::string longText;
    while (longText.size() < 400) longText += "The reef wakes at dusk and the night shift begins. ";
    // Eight repeats of 51 bytes give 408, enough for the box to collapse. The airings come after
    // it as section 4, so their top serves as a gauge of the box's height.
    content->setDescription("EPISODE OVERVIEW", longText);
    content->setAirings({}, "");
    const float collapsedTop = content->sectionTop(4);
    // Sends a whole touch on the description box to the content's handler. The flag takes the
    // wanted value once the touch has begun, and returns to true for the next call.
    auto end = [&](bool tap) {
        lm::Event began;
        began.type = lm::LM_TOUCH_BEGAN_INSIDE_EVENT;
        began.source = content->descriptionBox;
        content->eventHandler(began);
        OVL::touchIsTap = tap;
        lm::Event ended;
        ended.type = lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT;
        ended.source = content->descriptionBox;
        content->eventHandler(ended);
        OVL::touchIsTap = true;
    };
    end(false);
    EXPECT_FALSE(content->expanded);
    end(true);
    EXPECT_TRUE(content->expanded);
    EXPECT_NE(content->descriptionBox->getText().find("  [-]"), std::string::npos);
    EXPECT_GT(content->sectionTop(4), collapsedTop);
    end(true);
    EXPECT_FALSE(content->expanded);
    EXPECT_FLOAT_EQ(content->sectionTop(4), collapsedTop);
}

TEST_F(ShowPagePartsTest, SectionsStackInOrderOfAdditionAndVideosFillTwoColumns)
{
    BrowseRecords records;
    Show* reef = records.show(1, "Reef Nights");
    std::vector<Video*> videos{records.videoOf(reef, 11, "Coral Spawning"), records.videoOf(reef, 12, "Night Divers"),
                               records.videoOf(reef, 13, "The Moray's Den"),
                               records.videoOf(reef, 14, "Full Moon Tide", "ful")};
    videos[3]->type = Video::FullEpisode;
    auto* content = root->addChild(new Content(catalogue.load()));
    content->setWidth(636);
    content->setAirings({}, "");
    content->setVideos(videos);
    // Section 4 comes before 2 because it was added first; the ids play no part in the order.
    ASSERT_EQ(content->sectionIds(), (std::vector<int>{4, 2}));
    EXPECT_FLOAT_EQ(content->sectionTop(4), 0.0f);
    EXPECT_FLOAT_EQ(content->sectionTop(2), content->sectionHeight(4) + 38.0f);
    lm::Object* body = content->sections.at(2)->getChild(1);
    ASSERT_EQ(body->getNumChildren(), 3);  // the full episode stays out of Videos
    const lm::Object* first = body->getChild(0);
    // Thumbs fill row by row with gaps of 28 both ways. With thumbs of 300 by 200, they would
    // stand at (0, 0), (328, 0) and (0, 228).
    EXPECT_FLOAT_EQ(body->getChild(1)->position.x, first->getWidth() + 28.0f);
    EXPECT_FLOAT_EQ(body->getChild(1)->position.y, 0.0f);
    EXPECT_FLOAT_EQ(body->getChild(2)->position.x, 0.0f);
    EXPECT_FLOAT_EQ(body->getChild(2)->position.y, first->getHeight() + 28.0f);
    // The total counts one more section gap of 38 below the content's own height.
    EXPECT_FLOAT_EQ(content->totalHeight(), content->getHeight() + 38.0f);
}

TEST_F(ShowPagePartsTest, AiringsListTheirTimesAndTheStoreLinkOpensOnlyOverHttp)
{
    BrowseRecords records;
    Show* reef = records.show(1, "Reef Nights");
    auto* content = root->addChild(new Content(catalogue.load()));
    content->setWidth(636);
    std::vector<std::string> opened;
    content->openLink = [&](const std::string& link) { opened.push_back(link); };

    content->setAirings({}, "");
    lm::Object* body = content->sections.at(4)->getChild(1);
    EXPECT_EQ(static_cast<lm::TextBox*>(body->getChild(0))->getText(), "This show is not currently airing.");
    EXPECT_EQ(content->storeButton, nullptr);

    struct Case {
        std::string link;
        bool opens;
    } cases[] = {{"https://store.example/app/reef-nights", true},
                 {"HTTP://store.example/app/reef", true},
                 {"javascript:alert(1)", false},
                 {"ovlstore://reef", false},
                 {"file:///etc/passwd", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        content->clear();
        OVL::Data::Airing airing;
        airing.show = reef;
        airing.dayLabel = "Wed. Jul 15";
        airing.timeText = "8:30pm";
        content->setAirings({airing}, c.link);
        ASSERT_NE(content->storeButton, nullptr);
        ASSERT_EQ(content->airingButtons.size(), 1u);
        opened.clear();
        release(content->storeButton);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
    // Fetched again because clear() has since dropped the section that body came from.
    lm::Object* rows = content->sections.at(4)->getChild(1);
    EXPECT_NE(static_cast<lm::TextBox*>(rows->getChild(0))->getText().find("following times ET/PT.\nTap a time"),
              std::string::npos);
}

TEST_F(ShowPagePartsTest, EpisodeListRunsNewestSeasonFirstAndLastEpisodeFirst)
{
    BrowseRecords records;
    Series* keepers = records.series(5, "Lighthouse Keepers");
    // Held newest season first, as the store lists them.
    records.seasons.push_back(std::make_unique<OVL::Data::Season>());
    records.seasons.push_back(std::make_unique<OVL::Data::Season>());
    keepers->addSeason(records.seasons[0].get());
    keepers->addSeason(records.seasons[1].get());
    std::vector<std::string> titles{"Fog Bell", "Winter Oil", "The Last Keeper", "First Light", "The Lens"};
    std::vector<Show*> episodes;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        lm::Dictionary row;
        row.set("id", int(100 + i)).set("title", titles[i]).set("presentationTitle", titles[i]);
        records.episodes.push_back(std::make_unique<Show>(row, keepers, records.names));
        episodes.push_back(records.episodes.back().get());
    }
    // Seasons and episodes are held in opposite orders: seasons[0] is the newest and so Season 2
    // of two, while episodes count upward within a season. Listing both from the newest puts "The
    // Last Keeper", third in Season 2, right below the series entry.
    records.seasons[0]->episodes = {episodes[0], episodes[1], episodes[2]};
    records.seasons[1]->episodes = {episodes[3], episodes[4]};

    auto* scroller = root->addChild(new EpisodeScroller(332));
    scroller->setHeight(300.0f);
    scroller->build(keepers, episodes[1]);
    std::vector<std::string> subtitles;
    for (const EpisodeScroller::Button* entry : scroller->buttons) subtitles.push_back(entry->subtitleText->getText());
    EXPECT_EQ(subtitles, (std::vector<std::string>{"Series Description", "Season 2, Episode 3", "Season 2, Episode 2",
                                                   "Season 2, Episode 1", "Season 1, Episode 2",
                                                   "Season 1, Episode 1"}));
    EXPECT_EQ(scroller->buttons[1]->titleText->getText(), "THE LAST KEEPER");
    EXPECT_EQ(scroller->selected, scroller->buttons[2]);
    // Entry 2 reaches the top at -2 * 76 = -152. That is allowed because six entries make 456
    // points, and a column of 300 lets the list go up to 300 - 456 = -156 before a gap opens at
    // its end.
    EXPECT_FLOAT_EQ(scroller->list->position.y, -2.0f * 76.0f);  // its entry at the top, the list still filling the column
    EXPECT_FLOAT_EQ(scroller->buttons[0]->getHeight(), 76.0f);

    // A tap on another entry selects it and names its episode.
    Heard pressed(*root, EpisodeScroller::buttonPressedMessage);
    release(scroller->buttons[4]);
    ASSERT_EQ(pressed.dictionaries.size(), 1u);
    EXPECT_EQ(pressed.dictionaries[0].getPtr("show"), episodes[4]);
    EXPECT_EQ(scroller->selected, scroller->buttons[4]);
    EXPECT_FALSE(scroller->buttons[2]->isToggled());

    // An episode the series does not list leaves the series entry selected, so taps still work.
    Show stray(lm::Dictionary().set("id", 999).set("title", "Stray"), keepers, records.names);
    scroller->clear();
    scroller->build(keepers, &stray);
    EXPECT_EQ(scroller->selected, scroller->buttons[0]);
    release(scroller->buttons[3]);
    // One more than before: the tap was reported, and rebuilding the list sent nothing itself.
    EXPECT_EQ(pressed.dictionaries.size(), 2u);

    // The list of six (456 points) in a column of 600 rests at 0.
    scroller->setHeight(600.0f);
    EXPECT_FLOAT_EQ(scroller->list->position.y, 0.0f);
}

TEST_F(ShowPagePartsTest, ADragOverTheEpisodeListSelectsNothingAndLeavesNoEntryPressed)
{
    BrowseRecords records;
    Series* keepers = records.series(5, "Lighthouse Keepers");
    for (int i = 0; i < 8; ++i) records.episode(keepers, 100 + i, "Episode " + std::to_string(i));
    auto* scroller = root->addChild(new EpisodeScroller(332));
    scroller->setHeight(300.0f);
    scroller->build(keepers, nullptr);
    lm::UI::Button* touched = scroller->buttons[2];
    // Puts the entry in its pressed state by hand. The dragging field is set the same way, so one
    // move event is enough to play the drag.
    touched->press(false);
    OVL::touchIsTap = false;
    scroller->dragging = true;
    lm::Event moved;
    moved.type = lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT;
    moved.globalPosition = lm::Point(100.0f, 80.0f, 0.0f);
    scroller->eventHandler(moved);
    EXPECT_FALSE(touched->isPressed());
    Heard pressed(*root, EpisodeScroller::buttonPressedMessage);
    // Even a released message that arrives now is ignored, because the flag still says drag.
    release(touched);
    EXPECT_TRUE(pressed.dictionaries.empty());
    EXPECT_EQ(scroller->selected, scroller->buttons[0]);
}

TEST_F(ShowPagePartsTest, FavouriteToggleFollowsTheVideoAndAnnouncesOnlyAdding)
{
    catalogue.show(1, "Reef Nights", catalogue.category("Nature"));
    catalogue.video(11, 1, 0, "clp");
    OVL::Data::Store& store = catalogue.load();
    Video* video = store.videoForId(11);
    ASSERT_NE(video, nullptr);
    auto* thumb = root->addChild(new OVL::ShowPage::VideoThumb(video, store));
    EXPECT_FLOAT_EQ(thumb->image->getScaledWidth(), 305.0f);
    Heard favorited(*root, OVL::ShowPage::VideoThumb::favoritedMessage);

    // A drag never changes the favourite.
    OVL::touchIsTap = false;
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_TOGGLED_ON_MESSAGE, thumb->favoriteButton);
    frames();
    OVL::touchIsTap = true;
    EXPECT_FALSE(video->isFavorite);

    thumb->favoriteButton->toggleOn();
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_TOGGLED_ON_MESSAGE, thumb->favoriteButton);
    frames();
    EXPECT_TRUE(video->isFavorite);
    EXPECT_EQ(favorited.senders.size(), 1u);
    // Removal changes the video but adds no favoritedMessage, so the count stays at one.
    lm::MessageCenter::broadcastMessage(lm::UI::UI_BUTTON_TOGGLED_OFF_MESSAGE, thumb->favoriteButton);
    frames();
    EXPECT_FALSE(video->isFavorite);
    EXPECT_EQ(favorited.senders.size(), 1u);

    // A favourite set elsewhere shows without a tap.
    store.addFavorite(video);
    // One frame is enough for the thumb to copy the video's state to its button.
    frames(1);
    EXPECT_TRUE(thumb->favoriteButton->isToggled());
}

TEST_F(ShowPagePartsTest, SlideshowKeepsEachCaptionWithItsPicture)
{
    const std::vector<std::pair<std::string, std::string>> entries{
        {"https://img.example/g/1.jpg", "Dawn over the reef"},
        {"not a url", "A caption whose picture is missing"},
        {"ftp://img.example/g/3.jpg", "Another lost picture"},
        {"http://img.example/g/4.jpg", "The moray at home"},
        {"", "Empty address"},
    };
    // Address and caption are dropped or kept as a pair. Of five entries the first and fourth have
    // an http or https address, so the fourth becomes slides[1] and brings its own caption;
    // filtering addresses alone would have given it the second entry's.
    const std::vector<OVL::Slide> slides = OVL::slidesFromEntries(entries);
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_EQ(slides[0].caption, "Dawn over the reef");
    EXPECT_EQ(slides[1].address, "http://img.example/g/4.jpg");
    EXPECT_EQ(slides[1].caption, "The moray at home");
    // Four more indicators start the row 40 points further left, ten for each one added, as a
    // centred row with a step of 20 does.
    EXPECT_FLOAT_EQ(OVL::firstIndicatorX(5), 468.0f);
    EXPECT_FLOAT_EQ(OVL::firstIndicatorX(1), 508.0f);
}

TEST_F(ShowPagePartsTest, ShareTextsByNetwork)
{
    using OVL::ShowPage::pageShareRequest;
    EXPECT_EQ(pageShareRequest("FACEBOOK", "Reef", "", "https://x/s", true)->option, 0);
    EXPECT_EQ(pageShareRequest("twitter", "Reef", "", "https://x/s", true)->message,
              "Check out this show I just found in the @OrvandelyteTV app!");
    EXPECT_EQ(pageShareRequest("email", "Reef", "", "", true)->subject, "Check out this show from Orvandelyte Channel.");
    EXPECT_EQ(pageShareRequest("email", "Reef", "", "", false)->subject, "Check out this show from Orvandelyte Channel");
    EXPECT_FALSE(pageShareRequest("favorite", "Reef", "", "", true).has_value());
    const auto mail = OVL::ShowPage::galleryShareRequest("email", "Lost Cities", "Ruins <in> the jungle", "https://x/g");
    EXPECT_EQ(mail->subject, "Check out these photos from Orvandelyte Channel.");
    EXPECT_NE(mail->htmlBody.find("</p><p>Lost Cities<br/>Ruins &lt;in&gt; the jungle</p>"), std::string::npos);

    std::vector<OVL::ShowPage::ShareRequest> shared;
    OVL::ShowPage::setShareAction([&](const OVL::ShowPage::ShareRequest& request) { shared.push_back(request); });
    OVL::ShowPage::share(*mail);
    // The action is global and captures the local vector by reference, so it is removed before the
    // test ends. Sharing without an action does nothing, which keeps the count at one.
    OVL::ShowPage::setShareAction(nullptr);
    OVL::ShowPage::share(*mail);
    EXPECT_EQ(shared.size(), 1u);
}

}  // namespace
