/*
 * Checks the list logic behind browsing shows, series and the schedule, without a screen or a
 * service. Small builders turn JSON text into models, and the tests pass these as rows to
 * functions that divide them into sections, filter them by a search term, find the part to
 * highlight and word their subtitles. Schedule items join a time slot with a show, a series or
 * neither, and go through similar steps by day. Most expectations are lists of titles, so they
 * check order and content together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/browse/scheduled_show_item.h"
#include "phone/browse/section_jump_menu.h"
#include "phone/browse/show_list_content.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "platform/foundation/json.h"

namespace ovl {
namespace {

// Text that does not parse gives a null value, not an error.
foundation::Value json(const std::string& text) { return foundation::parseJson(text).value.value_or(foundation::Value()); }

// Builds a show from the few keys these tests need. A show with a series title gets series number
// 7, one without gets 0.
std::shared_ptr<OVLShowModel> show(int id, const std::string& title, const std::string& category = "History",
                                   const std::string& series = "", int videos = 0, const std::string& tag = "")
{
    std::string ids;
    // The identifiers count up from 100 with commas only between them: three videos give
    // 100,101,102 and none gives an empty list.
    for (int i = 0; i < videos; ++i) ids += (i ? "," : "") + std::to_string(100 + i);
    auto model = OVLObjectModel::initWithDictionary<OVLShowModel>(json(
        R"({"id": )" + std::to_string(id) + R"(, "title": ")" + title + R"(", "presentationTitle": ")" + title +
        R"(", "seriesTitle": ")" + series + R"(", "seriesId": )" + (series.empty() ? "0" : "7") +
        R"(, "category": {"value": ")" + category + R"(", "id": 1}, "videoIdList": [)" + ids + "]}"));
    // Tags are not part of the JSON above. They are set on the finished model, and only when a
    // test asks for one.
    if (!tag.empty()) {
        const foundation::Value tags = json(R"([{"id": 1, "value": ")" + tag + R"("}])");
        model->setTags(*tags.getArray());
    }
    return model;
}

// The same for a series, with video identifiers counting from 200, apart from those of the shows.
std::shared_ptr<OVLSeriesModel> series(int id, const std::string& title, const std::string& category = "History",
                                       int videos = 0)
{
    std::string ids;
    for (int i = 0; i < videos; ++i) ids += (i ? "," : "") + std::to_string(200 + i);
    return OVLObjectModel::initWithDictionary<OVLSeriesModel>(
        json(R"({"id": )" + std::to_string(id) + R"(, "title": ")" + title + R"(", "presentationTitle": ")" + title +
             R"(", "category": {"value": ")" + category + R"("}, "videoIdList": [)" + ids + "]}"));
}

// Reduces rows to their titles in the order given, so one comparison covers both which rows are
// there and how they are sorted.
std::vector<std::string> titles(const OVLContentRows& rows)
{
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row->presentationTitle());
    return out;
}

TEST(FindLists, LetterSectionsKeepTheirOrderAndSortBySortTitle)
{
    const OVLContentRows rows{show(1, "Zebra Crossings"), show(2, "apollo Nights"), show(3, "Éclipses of Old"),
                              show(4, "1969: The Landing"), show(5, "\"Quoted\" Tales"), show(6, "Ägypten Heute"),
                              show(7, "Лунный свет"), show(8, "Arctic Dawn"), show(9, "Kings", "History", "Empires")};
    auto sections = ovlPartitionContentRows(rows, OVLCollationKey::SearchSortTitle, std::nullopt);
    // There are 26 sections for A to Z and a last one for everything else, and letters without
    // rows keep their empty section. The index is thus the letter's place in the alphabet: 4 is E
    // and 25 is Z.
    ASSERT_EQ(sections.size(), 27u);
    // Case and accents do not count in sorting: the three compare as "agypten", "apollo" and
    // "arctic". "Kings" stands under E because its series title comes first in its sort title.
    EXPECT_EQ(titles(sections[0]), (std::vector<std::string>{"Ägypten Heute", "apollo Nights", "Arctic Dawn"}));
    EXPECT_EQ(titles(sections[4]), (std::vector<std::string>{"Éclipses of Old", "Kings"}));  // "Empires: Kings"
    EXPECT_EQ(titles(sections[25]), (std::vector<std::string>{"Zebra Crossings"}));
    EXPECT_EQ(titles(sections[26]).size(), 3u);  // digits, punctuation and non-Latin letters under "#"
    EXPECT_TRUE(sections[1].empty());

    // Rows passed as the last argument become an additional section at the front and keep their
    // given order, here Zebra before apollo. All letters move up by one, which makes 28 sections.
    auto withFirst = ovlPartitionContentRows(rows, OVLCollationKey::SearchSortTitle, OVLContentRows{rows[0], rows[1]});
    ASSERT_EQ(withFirst.size(), 28u);
    EXPECT_EQ(titles(withFirst[0]), (std::vector<std::string>{"Zebra Crossings", "apollo Nights"}));
    // An empty list still gets its section at the front. Only leaving the argument out, as above,
    // gives none.
    EXPECT_EQ(ovlPartitionContentRows({}, OVLCollationKey::SearchSortTitle, OVLContentRows{}).front().size(), 0u);
}

TEST(FindLists, CategorySectionsAreOnePerCategoryNeverMergedByInitial)
{
    const OVLContentRows rows{show(1, "Reef Life", "Science & Nature"), show(2, "Comet Hunters", "Sky & Space"),
                              series(3, "Star Maps", "Sky & Space"), show(4, "Seashells", "Sculpture"),
                              show(5, "Untitled", "")};
    auto sections = ovlPartitionContentRows(rows, OVLCollationKey::Category, std::nullopt);
    // Three of the categories begin with S and each keeps a section of its own, in alphabetical
    // order. The row without a category comes last. Shows and series of one category share a
    // section, sorted by title.
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(titles(sections[0]), (std::vector<std::string>{"Reef Life"}));
    EXPECT_EQ(titles(sections[1]), (std::vector<std::string>{"Seashells"}));
    EXPECT_EQ(titles(sections[2]), (std::vector<std::string>{"Comet Hunters", "Star Maps"}));
    EXPECT_EQ(titles(sections[3]), (std::vector<std::string>{"Untitled"}));
}

TEST(FindLists, SearchMatchesSeriesTitleTagsAndIgnoresCaseAndAccents)
{
    // Each row can be found in a different way: by its series title, by its tag, without its
    // accent, and by characters that look like markup but count as plain text.
    const OVLContentRows rows{show(1, "Kings", "History", "Empires of Égypt"), show(2, "Deep Reefs", "Tropical", "", 0, "coral"),
                              series(3, "Café Culture"), show(4, "<b>Bold</b> Claims")};
    struct Case {
        std::string term;
        std::vector<std::string> found;
    } cases[] = {
        {"egypt", {"Kings"}},         {"EMPIRES", {"Kings"}},        {"Coral", {"Deep Reefs"}},
        {"cafe", {"Café Culture"}},   {"<b>", {"<b>Bold</b> Claims"}}, {std::string(1000, 'x'), {}},
    };
    // The message is cut to ten characters because one of the terms is a thousand long.
    for (const auto& c : cases) EXPECT_EQ(titles(ovlFilterContentRows(rows, c.term)), c.found) << c.term.substr(0, 10);
    EXPECT_TRUE(ovlIsBlankSearchTerm("   "));
    // A tab and the wide ideographic space count as blank too, not just the ordinary space.
    EXPECT_TRUE(ovlIsBlankSearchTerm("\t\u3000"));
    EXPECT_FALSE(ovlIsBlankSearchTerm(" a "));
}

// The prepared list searches all its rows' texts at once: a match at either
// end of the texts counts, one running from one row's text into the next
// row's never does, and a row whose text holds the term twice comes once.
TEST(FindLists, SearchFindsEachRowOnceAndNeverAcrossTwoRows)
{
    // The rows are given out of order on purpose. Results come sorted by title as Alpha Bay,
    // Banana Bay, Crest Deep, so the terms that must not match, such as "baybanana" and
    // "baycrest", join the end of one row to the start of the next in that order.
    const OVLContentSearchList list(OVLContentRows{series(1, "Crest Deep"), series(2, "Alpha Bay"), series(3, "Banana Bay")},
                                    OVLCollationKey::SearchSortTitle);
    struct Case {
        std::string term;
        std::vector<std::string> found;
    } cases[] = {
        {"alpha", {"Alpha Bay"}},
        {"deep", {"Crest Deep"}},
        {"bay", {"Alpha Bay", "Banana Bay"}},
        {"an", {"Banana Bay"}},
        {"e", {"Crest Deep"}},
        {"baybanana", {}},
        {"bay banana", {}},
        {"baycrest", {}},
        {"\xCC\x81", {"Alpha Bay", "Banana Bay", "Crest Deep"}},  // a lone accent folds to nothing
    };
    for (const auto& c : cases) EXPECT_EQ(titles(list.matching(c.term)), c.found) << c.term;
}

TEST(FindLists, HighlightIsTheFirstOccurrenceWithoutRegardToCase)
{
    // A range is a position and a length, both counted in UTF-8 bytes. "é" takes two bytes, so its
    // range is 0 and 2, and in "Café Culture" the second word begins at 6, not 5.
    EXPECT_EQ(ovlHighlightRange("Secrets of Saturn", "s"), (OVLTextRange{0, 1}));
    EXPECT_EQ(ovlHighlightRange("Secrets of SATURN", "saturn"), (OVLTextRange{11, 6}));
    EXPECT_EQ(ovlHighlightRange("Éclipses", "é"), (OVLTextRange{0, 2}));
    EXPECT_EQ(ovlHighlightRange("Café Culture", "CULT"), (OVLTextRange{6, 4}));
    EXPECT_FALSE(ovlHighlightRange("Kings", "empires"));
    // An empty term highlights nothing, though it could be said to occur at the start of any text.
    EXPECT_FALSE(ovlHighlightRange("Kings", ""));
}

TEST(FindLists, SubtitlePlurals)
{
    // The number of episodes is supplied by the caller as a function, so the tests can set it
    // without a store. When there are episodes they take precedence: a series with two episodes
    // and one video reads "2 EPISODES".
    auto noEpisodes = [](const OVLContentItem&) -> std::size_t { return 0; };
    auto twoEpisodes = [](const OVLContentItem&) -> std::size_t { return 2; };
    EXPECT_EQ(ovlContentRowSubtitle(*show(1, "A", "History", "", 1), noEpisodes, true), "1 VIDEO");
    EXPECT_EQ(ovlContentRowSubtitle(*show(1, "A", "History", "", 3), noEpisodes, true), "3 VIDEOS");
    EXPECT_EQ(ovlContentRowSubtitle(*show(1, "A"), noEpisodes, true), "");
    EXPECT_EQ(ovlContentRowSubtitle(*series(2, "S", "History", 1), twoEpisodes, true), "2 EPISODES");
    EXPECT_EQ(ovlContentRowSubtitle(*series(2, "S", "History", 1), noEpisodes, true), "1 VIDEO");
    // With false as the last argument, the same series that gave "1 VIDEO" above gets no subtitle.
    EXPECT_EQ(ovlContentRowSubtitle(*series(2, "S", "History", 1), noEpisodes, false), "");
}

TEST(FindLists, MenuEntriesSkipUntitledSectionsAndFindTheSectionInView)
{
    // The untitled section gets no entry, but the others keep their real section numbers. The
    // second entry therefore points to section 2.
    auto items = ovlMenuItemsForSectionTitles({"Featured", "", "Sky & Space", "History"});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title, "FEATURED");
    EXPECT_EQ(items[1].section, 2u);
    EXPECT_EQ(items[1].title, "SKY & SPACE");
    EXPECT_EQ(ovlMenuIndexForSection(items, 3), 2u);
    // Section 1 has no entry of its own, so the entry before it is the one selected.
    EXPECT_EQ(ovlMenuIndexForSection(items, 1), 0u);
}

// Builds a time slot. The start is passed on as written, so a test can also give one that cannot
// be read, and a show or series number of 0 stands for none.
std::shared_ptr<OVLScheduleTimeSlotModel> slot(int id, const std::string& start, int minutes, int showID = 1,
                                               int seriesID = 0)
{
    return OVLObjectModel::initWithDictionary<OVLScheduleTimeSlotModel>(
        json(R"({"id": )" + std::to_string(id) + R"(, "minutes": )" + std::to_string(minutes) + R"(, "show": {"id": )" +
             std::to_string(showID) + R"(, "series": {"id": )" + std::to_string(seriesID) +
             R"(}}, "dateTime": {"date": ")" + start + R"("}})"));
}

TEST(FindLists, ScheduleDaysFollowEasternDatesAcrossDaylightSaving)
{
    // 2026-03-08 is the spring change: 23:30 EDT on Sunday is 03:30 UTC on Monday.
    auto kings = show(1, "Kings", "History", "Empires");
    OVLScheduleItems items{
        {slot(1, "20260309033000+0000", 30), kings, nullptr},  // Sun 23:30 EDT
        {slot(2, "20260308050000+0000", 60), kings, nullptr},  // Sun 00:00 EST
        {slot(3, "20260107020000+0000", 60), kings, nullptr},  // Tue Jan 6, 21:00 EST
        {slot(4, "unreadable", 60), kings, nullptr},
        {slot(5, "20260309040000+0000", 30), nullptr, series(9, "Reef Week")},  // Mon 00:00 EDT
    };
    // Five items go in and four come out on three days, since the one with an unreadable start is
    // left out. Days and the items within them are sorted by time, whatever order they came in.
    auto days = ovlPartitionScheduleItems(items);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(ovlScheduleDayHeader(days[0]), "TUE. JAN 6 (ET/PT)");
    EXPECT_EQ(ovlScheduleDayHeader(days[1]), "SUN. MAR 8 (ET/PT)");
    EXPECT_EQ(ovlScheduleDayTitle(days[1]), "SUN. MAR 8");
    ASSERT_EQ(days[1].size(), 2u);
    // On that Sunday the offset from UTC changes from five hours to four. 05:00 UTC is midnight
    // before the change, and 03:30 UTC of the next date is still 23:30 on Sunday after it.
    EXPECT_EQ(days[1][0].timeSlotModel->formattedTime(), "12:00AM");
    EXPECT_EQ(days[1][1].timeSlotModel->formattedTime(), "11:30PM");
    EXPECT_EQ(ovlScheduleDayHeader(days[2]), "MON. MAR 9 (ET/PT)");
}

TEST(FindLists, ScheduleRowsTitleSearchAndCalendarRequest)
{
    auto kings = show(1, "Kings", "History", "Empires");
    auto reefs = series(9, "Reef Week", "Tropical");
    // The three items cover the possible cases: a show together with a series, a series alone, and
    // neither. Where both are present, the show supplies the title and the content.
    const OVLScheduledShowItem episode{slot(1, "20260105210000-0500", 60), kings, reefs};
    const OVLScheduledShowItem seriesOnly{slot(2, "20260105220000-0500", 30, 0, 9), nullptr, reefs};
    const OVLScheduledShowItem nothing{slot(3, "20260105230000-0500", 30, 0, 0), nullptr, nullptr};
    EXPECT_EQ(episode.title(), "Empires: Kings");
    EXPECT_EQ(episode.content(), kings);
    EXPECT_EQ(seriesOnly.title(), "Reef Week");
    EXPECT_EQ(seriesOnly.content(), reefs);
    EXPECT_EQ(nothing.title(), "");
    EXPECT_EQ(nothing.content(), nullptr);

    const OVLScheduleItems all{episode, seriesOnly, nothing};
    // Both items match through the series: one has it as its title, the other belongs to it
    // although its own title is "Empires: Kings".
    EXPECT_EQ(ovlFilterScheduleItems(all, "reef").size(), 2u);
    EXPECT_EQ(ovlFilterScheduleItems(all, "EMPIRES").size(), 1u);
    EXPECT_TRUE(ovlFilterScheduleItems(all, "nothing at all").empty());

    const OVLCalendarRequest request = ovlCalendarRequestForItem(episode, "iPhone | Find | By Schedule");
    EXPECT_EQ(request.title, "Empires: Kings");
    // The slot's minutes become milliseconds: 60 × 60,000 = 3,600,000. The item without any
    // content, checked last, still gets its 30 minutes.
    EXPECT_EQ(request.runtimeMillis, 3'600'000);
    ASSERT_TRUE(request.startDate);
    // 21:00 at five hours behind UTC is 02:00 UTC on January 6, which is this number of seconds.
    EXPECT_DOUBLE_EQ(request.startDate->timeIntervalSince1970(), 1767664800);
    EXPECT_EQ(request.trackingPageName, "iPhone | Find | By Schedule");
    // For tracking, the show name comes from the series model and the episode name from the show's
    // own title, while the request's title uses the series title stored in the show.
    EXPECT_EQ(request.trackingShowName, "Reef Week");
    EXPECT_EQ(request.trackingEpisodeName, "Kings");
    EXPECT_EQ(ovlCalendarRequestForItem(nothing, "p").runtimeMillis, 1'800'000);
}

}  // namespace
}  // namespace ovl
