/*
 * Tests an SQLite-backed search index from storing items to finding them by domain or by words.
 * The index answers through completions, so the fixture's helpers wrap each call in a promise and
 * block until the answer is there, which lets the tests read as plain sequences. A search text is
 * first turned into a full-text query of quoted prefix words, and several tests check that step
 * alone. Others open the same database with a second SQLite connection, to hold a lock or to lay
 * down an older table layout. Each fixture test has a temporary folder, removed once the index is
 * closed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <future>
#include <set>
#include <sqlite3.h>

#include "platform/foundation/serial_queue.h"
#include "platform/searchindex/search_query.h"
#include "platform/searchindex/searchable_index.h"

namespace searchindex {
namespace {

class SearchableIndexTest : public ::testing::Test {
protected:
    SearchableIndexTest()
    {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a modifiable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "ovl-searchindex-XXXXXX").string();
        directory_ = mkdtemp(pattern.data());
        index_ = std::make_unique<SearchableIndex>(directory_ / "index.sqlite");
    }
    ~SearchableIndexTest() override
    {
        // The index is destroyed first, so its database is closed before the folder under it is
        // removed.
        index_.reset();
        std::filesystem::remove_all(directory_);
    }

    static SearchableItem item(std::string id, std::string domain, std::string title, std::string description = "",
                               std::vector<std::string> keywords = {})
    {
        SearchableItem result{std::move(id), std::move(domain), SearchableItemAttributeSet(kContentTypeItem)};
        result.attributeSet.title = std::move(title);
        result.attributeSet.contentDescription = std::move(description);
        result.attributeSet.keywords = std::move(keywords);
        return result;
    }

    // The completion captures the local promise by reference; that holds because get() keeps this
    // function from returning until the value is set. The other helpers follow the same pattern.
    std::optional<foundation::Error> index(std::vector<SearchableItem> items)
    {
        std::promise<std::optional<foundation::Error>> done;
        index_->indexSearchableItems(std::move(items), [&](const auto& error) { done.set_value(error); });
        return done.get_future().get();
    }
    std::optional<foundation::Error> deleteDomains(std::vector<std::string> domains)
    {
        std::promise<std::optional<foundation::Error>> done;
        index_->deleteSearchableItemsWithDomainIdentifiers(std::move(domains),
                                                          [&](const auto& error) { done.set_value(error); });
        return done.get_future().get();
    }
    // Keeps the order of the items, so callers can check ranking as well as membership.
    std::vector<std::string> identifiers(const std::vector<SearchableItem>& items)
    {
        std::vector<std::string> ids;
        for (const auto& i : items) ids.push_back(i.uniqueIdentifier);
        return ids;
    }
    std::vector<SearchableItem> domain(const std::string& name)
    {
        std::promise<std::vector<SearchableItem>> done;
        index_->itemsInDomain(name, [&](const auto& items, const auto& error) {
            EXPECT_FALSE(error);
            done.set_value(items);
        });
        return done.get_future().get();
    }
    // Asks for at most 50 items, the page size that the test of equal matches counts on.
    std::vector<std::string> search(const std::string& text)
    {
        std::promise<std::vector<SearchableItem>> done;
        index_->searchItemsMatchingText(text, 50, [&](const auto& items, const auto& error) {
            // The message after << is evaluated only when the check fails, so error is not
            // dereferenced when it is empty.
            EXPECT_FALSE(error) << error->description();
            done.set_value(items);
        });
        return identifiers(done.get_future().get());
    }

    std::filesystem::path directory_;
    std::unique_ptr<SearchableIndex> index_;
};

// The whole item is compared, so a lost attribute fails the test. "outer space" must come back as
// one keyword, and the duration keeps its fraction.
TEST_F(SearchableIndexTest, KeepsEveryAttributeOfAnItem)
{
    SearchableItem movie = item("https://example.test/videos/a/1", "videos", "Harbour Lights", "A night at sea",
                                {"sea", "outer space"});
    movie.attributeSet.contentType = kContentTypeMovie;
    movie.attributeSet.duration = 1325.5;
    ASSERT_FALSE(index({movie}));
    auto stored = domain("videos");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], movie);
}

TEST_F(SearchableIndexTest, DeletingADomainLeavesTheOthers)
{
    // The domains are spread so that one deletion must take two items and leave two.
    ASSERT_FALSE(index({item("v1", "videos", "One"), item("v2", "videos", "Two"), item("s1", "shows", "Three"),
                        item("r1", "series", "Four")}));
    ASSERT_FALSE(deleteDomains({"videos"}));
    EXPECT_TRUE(domain("videos").empty());
    // s1 was indexed before r1, so the result does not follow the order of indexing.
    EXPECT_EQ(identifiers(domain("")), (std::vector<std::string>{"r1", "s1"}));
    // The deleted items are gone from the text search as well.
    EXPECT_TRUE(search("One").empty());
    EXPECT_EQ(search("Three"), std::vector<std::string>{"s1"});
}

// An identifier names one item across all domains, so indexing it again replaces the earlier
// entry, including its words in the text search.
TEST_F(SearchableIndexTest, IndexingAnIdentifierAgainMovesItToTheNewDomain)
{
    ASSERT_FALSE(index({item("e1", "episodes", "Old title"), item("e2", "episodes", "Other")}));
    ASSERT_FALSE(index({item("e1", "shows", "New title")}));
    EXPECT_EQ(identifiers(domain("episodes")), std::vector<std::string>{"e2"});
    EXPECT_EQ(identifiers(domain("shows")), std::vector<std::string>{"e1"});
    // Still two items, not three: e1 was moved and not copied.
    EXPECT_EQ(domain("").size(), 2u);
    EXPECT_TRUE(search("Old").empty());
    EXPECT_EQ(search("New"), std::vector<std::string>{"e1"});
    // The same identifier twice in one list keeps the last.
    ASSERT_FALSE(index({item("e2", "shows", "First"), item("e2", "episodes", "Second")}));
    // The last entry for e2 wins, so it stays in episodes and the word from its first title cannot
    // be found.
    EXPECT_EQ(identifiers(domain("episodes")), std::vector<std::string>{"e2"});
    EXPECT_TRUE(search("First").empty());
}

// Words match by their beginning, whatever their case or accents: "ORCH" finds Orchard, "harbour"
// finds the keyword Harbours and "cafe" finds Café. With several words, all must occur, but not in
// the same field.
TEST_F(SearchableIndexTest, SearchFindsWordsOfTitleDescriptionAndKeywords)
{
    ASSERT_FALSE(index({item("a", "shows", "The Glass Orchard", "Fruit growers of the valley"),
                        item("b", "videos", "Night Ferry", "Crossing", {"outer space", "Harbours"}),
                        item("c", "series", "Café Stories", "")}));
    EXPECT_EQ(search("orchard"), std::vector<std::string>{"a"});
    EXPECT_EQ(search("ORCH"), std::vector<std::string>{"a"});
    EXPECT_EQ(search("valley"), std::vector<std::string>{"a"});
    EXPECT_EQ(search("harbour"), std::vector<std::string>{"b"});
    // "night" comes from the title and "space" from a keyword of the same item.
    EXPECT_EQ(search("night space"), std::vector<std::string>{"b"});
    // Each word occurs in some item, but no single item has both.
    EXPECT_TRUE(search("night orchard").empty());
    EXPECT_EQ(search("cafe"), std::vector<std::string>{"c"});
    EXPECT_TRUE(search("").empty());
    // Punctuation and spaces hold no word, so nothing is found and no error is reported.
    EXPECT_TRUE(search("  ,; ").empty());
}

TEST_F(SearchableIndexTest, APageIsTheBestMatchesWithTiesByIdentifier)
{
    // Sixty equal matches indexed in falling identifier order, then two
    // better ones (a shorter title): the page of 50 is the two, then the
    // first 48 of the sixty by identifier.
    std::vector<SearchableItem> items;
    // Indexing in falling order makes sure that a page in plain insertion order would fail.
    for (int i = 59; i >= 0; --i) {
        // The leading zero makes text order equal number order; without it "tie-10" would sort
        // before "tie-2".
        items.push_back(item("tie-" + std::string(i < 10 ? "0" : "") + std::to_string(i), "videos", "Night Ferry"));
    }
    // best-b goes in before best-a, so the order of these two also has to come from the
    // identifier.
    items.push_back(item("best-b", "videos", "Ferry"));
    items.push_back(item("best-a", "videos", "Ferry"));
    ASSERT_FALSE(index(items));
    std::vector<std::string> expected = {"best-a", "best-b"};
    // 50 less the two best leaves 48 places, so the page ends at tie-47 and tie-48 to tie-59 drop
    // out.
    for (int i = 0; i < 48; ++i) expected.push_back("tie-" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    EXPECT_EQ(search("ferry"), expected);
}

// Quotes, operators, column filters and SQL in the text must all be taken as separators or
// ordinary words. The items contain words such as "or", "title", "drop" and "table", so a text
// read as syntax would give other matches than one read as words.
TEST_F(SearchableIndexTest, QuerySyntaxInTheTextIsPlainWords)
{
    ASSERT_FALSE(index({item("a", "shows", "Glass Orchard"), item("b", "shows", "Night Ferry"),
                        item("c", "shows", "Glass or Night"), item("d", "shows", "Harbour", "Title glass works"),
                        item("e", "shows", "Drop the Table", "Items for glass")}));
    using Ids = std::set<std::string>;
    // Matches are compared as a set, because this test is about which items are found and not
    // about their rank.
    struct Case {
        const char* text;
        Ids matches;
    } cases[] = {
        {"\"glass", {"a", "c", "d", "e"}},
        {"glass OR night", {"c"}},  // three words, all required
        {"title:glass", {"d"}},     // a word, not a column filter
        {"glass*)", {"a", "c", "d", "e"}},
        {"NEAR(glass night)", {}},  // "near" is a word no item has
        {"-night", {"b", "c"}},     // a word, not an exclusion
        {"glass'; DROP TABLE items; --", {"e"}},
        {"{title description}: orchard", {}},
        {"^glass", {"a", "c", "d", "e"}},
    };
    for (const auto& c : cases) {
        std::promise<std::pair<Ids, std::optional<foundation::Error>>> done;
        // Calls the index directly instead of through search(), so an error can be reported
        // together with the text that caused it. The limit of 10 is above the five items, so no
        // match is cut off.
        index_->searchItemsMatchingText(c.text, 10, [&](const auto& items, const auto& error) {
            const auto ids = identifiers(items);
            done.set_value({Ids(ids.begin(), ids.end()), error});
        });
        auto [found, error] = done.get_future().get();
        EXPECT_FALSE(error) << c.text;
        EXPECT_EQ(found, c.matches) << c.text;
    }
    // All five items are still stored after the text with DROP TABLE in it was searched as four
    // words: glass, drop, table and items.
    EXPECT_EQ(domain("").size(), 5u);
}

// A long text is cut to kMaxQueryWords words, so the query's size does not grow with the input.
TEST_F(SearchableIndexTest, OnlyTheFirstWordsOfALongTextCount)
{
    ASSERT_FALSE(index({item("a", "shows", "Glass Orchard", "A long evening")}));
    std::string text = "glass orchard";
    for (int i = 0; i < 1000; ++i) text += " w" + std::to_string(i);
    std::string query = ftsQueryForText(text);
    // Each word in the query ends in one star, so counting stars counts words.
    EXPECT_EQ(std::count(query.begin(), query.end(), '*'), std::ptrdiff_t(kMaxQueryWords)) << query;
    // Repeated words are dropped and the first occurrences keep their order.
    EXPECT_EQ(ftsQueryForText("glass glass orchard glass"), "\"glass\"* \"orchard\"*");
    // Words such as w0 fall within the limit and are in no item, so the search finds nothing even
    // though "glass" and "orchard" match.
    EXPECT_TRUE(search(text).empty()) << "the first words still all count";
    EXPECT_EQ(search("glass orchard glass orchard glass orchard glass orchard glass orchard glass orchard evening"),
              std::vector<std::string>{"a"});
}

// Searching must not queue behind a change that is waiting for the database's write lock. The
// search is asked for after the change, yet has to answer first.
TEST_F(SearchableIndexTest, ASearchAnswersWhileAReIndexWaits)
{
    ASSERT_FALSE(index({item("a", "shows", "Glass Orchard")}));
    // Another connection holds the write lock, so the next change waits for it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((directory_ / "index.sqlite").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait until the first write and
    // block nobody here.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::promise<std::optional<foundation::Error>> indexed;
    index_->indexSearchableItems({item("b", "shows", "Glass Ferry")}, [&](const auto& error) { indexed.set_value(error); });

    std::promise<std::vector<SearchableItem>> found;
    index_->searchItemsMatchingText("glass", 10, [&](const auto& items, const auto&) { found.set_value(items); });
    auto answer = found.get_future();
    // The time limit turns a blocked search into a failed check instead of a test that hangs.
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the search waited for the writer";
    // The lock must be released before the wait on indexed below, which could otherwise not
    // succeed.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Item b was not committed when the search ran, so only a is in the answer.
    EXPECT_EQ(identifiers(answer.get()), std::vector<std::string>{"a"}) << "the last committed state";
    EXPECT_FALSE(indexed.get_future().get()) << "the change went in once the lock was free";
    EXPECT_EQ(search("glass").size(), 2u);
}

// Builds an index file in the older layout by hand, opens it with the current class, and checks
// both the search results and the table definition.
TEST_F(SearchableIndexTest, AnIndexFromBeforeThePrefixTablesIsRebuiltWithItsItems)
{
    index_.reset();
    const auto file = directory_ / "old.sqlite";
    sqlite3* old = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &old), SQLITE_OK);
    // The text table is created without a prefix option. Keywords are a JSON array in items but
    // plain words in items_text, and the text row uses rowid 1 to pair with the first item.
    ASSERT_EQ(sqlite3_exec(old,
                           "CREATE TABLE items (uid TEXT NOT NULL UNIQUE, domain TEXT NOT NULL, content_type TEXT NOT NULL,"
                           " title TEXT NOT NULL, description TEXT NOT NULL, duration REAL, keywords TEXT NOT NULL);"
                           "CREATE VIRTUAL TABLE items_text USING fts5(title, description, keywords,"
                           " tokenize = 'unicode61 remove_diacritics 2');"
                           "INSERT INTO items VALUES ('k1', 'videos', 'public.movie', 'Kelp Forests', 'Under the swell',"
                           " 600, '[\"oceans\",\"nature\"]');"
                           "INSERT INTO items_text (rowid, title, description, keywords)"
                           " VALUES (1, 'Kelp Forests', 'Under the swell', 'oceans nature');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the index opens the file, so this connection cannot get in the way of the
    // rebuild.
    sqlite3_close(old);

    index_ = std::make_unique<SearchableIndex>(file);
    // One letter is enough to find "Kelp", as words match by prefix.
    EXPECT_EQ(search("k"), std::vector<std::string>{"k1"});
    // "ocean" comes from the keyword oceans and "swell" from the description, so the rebuild must
    // have carried over more than the title.
    EXPECT_EQ(search("ocean swell"), std::vector<std::string>{"k1"});
    ASSERT_EQ(sqlite3_open(file.c_str(), &old), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // Prefix searches also work in FTS5 without prefix tables, only more slowly, so the results
    // above cannot prove the rebuild. The stored CREATE statement can.
    sqlite3_prepare_v2(old, "SELECT sql FROM sqlite_master WHERE name = 'items_text'", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))).find("prefix"),
              std::string::npos);
    sqlite3_finalize(statement);
    sqlite3_close(old);
}

// In FTS5 a word in double quotes is a plain string, and the star after it asks for a prefix
// match. Characters such as quotes and colons split words, so a"b becomes two. The accent in café
// stays in the query, and a text of dashes alone gives an empty query.
TEST(SearchQueryTest, QuotesEveryWordAsAPrefix)
{
    struct Case {
        const char* text;
        const char* query;
    } cases[] = {
        {"glass", "\"glass\"*"},
        {" Glass  orchard ", "\"Glass\"* \"orchard\"*"},
        {"a\"b", "\"a\"* \"b\"*"},
        {"title:x", "\"title\"* \"x\"*"},
        {"café", "\"café\"*"},
        {"--", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ftsQueryForText(c.text), c.query) << c.text;
}

TEST_F(SearchableIndexTest, CompletionsRunOnTheQueueTheCallerNames)
{
    // The check has to run inside the completion, since isCurrent asks about the queue that is
    // executing at that moment.
    foundation::SerialQueue caller("caller");
    std::promise<bool> onCaller;
    // The index() helper names no queue, so the call is written out here with the caller's queue
    // as the last argument.
    index_->indexSearchableItems({item("a", "shows", "A")},
                                 [&](const auto&) { onCaller.set_value(caller.isCurrent()); }, &caller);
    EXPECT_TRUE(onCaller.get_future().get());
}

TEST_F(SearchableIndexTest, AFailedOpenIsReportedToTheCompletion)
{
    // A regular file stands where the index needs a folder, so the database below it cannot be
    // opened.
    std::filesystem::path blocker = directory_ / "file";
    { std::ofstream(blocker) << "x"; }
    // Constructing the index does not report the failure; it arrives with the completion of the
    // first request.
    SearchableIndex broken(blocker / "index.sqlite");
    std::promise<std::optional<foundation::Error>> done;
    broken.indexSearchableItems({item("a", "shows", "A")}, [&](const auto& error) { done.set_value(error); });
    auto error = done.get_future().get();
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->localizedDescription().empty());
}

// OVL_HOME points to a temporary folder, so the named index is created there and not in the user's
// own home.
TEST(NamedSearchableIndexTest, NameStaysInsideTheIndexFolderAndFileIsPrivate)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ovl-searchindex-XXXXXX").string();
    std::filesystem::path home = mkdtemp(pattern.data());
    ::setenv("OVL_HOME", home.c_str(), 1);
    {
        SearchableIndex named("../kOVLDataStoreIndexerIndex", FileProtection::None);
        EXPECT_EQ(named.file().parent_path().filename(), "SearchIndex");
        // Dots and slashes in the name are percent-encoded, "." as %2E and "/" as %2F, so "../"
        // becomes part of the file name and does not lead to the parent folder.
        EXPECT_EQ(named.file().filename(), "%2E%2E%2FkOVLDataStoreIndexerIndex.sqlite");
        std::promise<void> done;
        // Indexing an empty list changes no items; waiting for its completion makes sure the file
        // exists before stat looks at it.
        named.indexSearchableItems({}, [&](const auto&) { done.set_value(); });
        done.get_future().get();
        struct stat info {};
        ASSERT_EQ(::stat(named.file().c_str(), &info), 0);
        // The mask 077 picks out the permissions of group and others, which must all be off.
        EXPECT_EQ(info.st_mode & 077, 0u);
    }
    ::unsetenv("OVL_HOME");
    // The index went out of scope with the block above, so its file is closed before the folder is
    // removed.
    std::filesystem::remove_all(home);
}

// The override is static and so outlasts the test; setting it to nullopt returns to the normal
// answer for the tests that follow.
TEST(SearchIndexAvailabilityTest, TestsCanTurnIndexingOff)
{
    EXPECT_TRUE(SearchableIndex::isIndexingAvailable());
    SearchableIndex::setIndexingAvailableOverride(false);
    EXPECT_FALSE(SearchableIndex::isIndexingAvailable());
    SearchableIndex::setIndexingAvailableOverride(std::nullopt);
    EXPECT_TRUE(SearchableIndex::isIndexingAvailable());
}

}  // namespace
}  // namespace searchindex
