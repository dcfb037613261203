/*
 * Keeps searchable items in an SQLite file and answers text searches over them. An item is one row
 * in items and one in the full-text table items_text under the same rowid, so a change must touch
 * both. The public methods only queue work: changes and domain listings use the writer connection
 * on one queue, text searches use the reader connection on another. A Database opens itself when
 * its first block runs, and results and errors go back through deliver.
 */
#include "platform/searchindex/searchable_index.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/foundation/standard_directories.h"
#include "platform/searchindex/search_query.h"

namespace searchindex {
namespace {

std::mutex& overrideMutex()
{
    static std::mutex m;
    return m;
}

// Empty means no override. Callers hold overrideMutex for as long as they use the reference.
std::optional<bool>& availabilityOverride()
{
    static std::optional<bool> value;
    return value;
}

// Letters, digits, "-" and "_" stay; every other byte becomes "%XX", so
// no name can leave the index folder or clash with another.
std::string fileNameForIndex(const std::string& name)
{
    // For example, "a/b" becomes "a%2Fb.sqlite". The percent sign is escaped too, as "%25", so a
    // name that already contains "%2F" gets a different file.
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            // A percent sign, two hex digits and the terminating null.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out + ".sqlite";
}

std::filesystem::path namedIndexFile(const std::string& name)
{
    return std::filesystem::path(foundation::standardDirectoryPath(foundation::StandardDirectory::ApplicationSupport)) /
           "SearchIndex" / fileNameForIndex(name);
}

foundation::Error indexError(int code, const std::string& message)
{
    return foundation::Error::withDescription(kSearchIndexErrorDomain, code, message);
}

// The stored form of the keywords: JSON keeps the borders between them, so the list can be read
// back exactly even when a keyword contains spaces.
std::string keywordsJSON(const std::vector<std::string>& keywords)
{
    foundation::Array array;
    for (const auto& keyword : keywords) array.emplace_back(keyword);
    return foundation::writeJson(foundation::Value(array));
}

// Null, unparsable or non-array text gives an empty list, and elements that are not strings are
// dropped, so a bad value costs an item its keywords but not the whole search.
std::vector<std::string> keywordsFromJSON(const char* text)
{
    std::vector<std::string> keywords;
    if (!text) return keywords;
    auto parsed = foundation::parseJson(text);
    if (!parsed || !parsed.value->isArray()) return keywords;
    for (const auto& keyword : parsed.value->asArray())
        if (keyword.isString()) keywords.push_back(keyword.asString());
    return keywords;
}

// The form for the text table, where only the words matter: "red fox" and "den" become "red fox
// den". The list cannot be recovered from this, which is why refillText starts from the JSON.
std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// A prepared statement that is finalised on every path.
class Statement {
public:
    // If preparing fails, statement_ stays null and the status keeps the error. Every later bind
    // and step is then skipped, and finalising null does nothing.
    Statement(sqlite3* db, const char* sql) : db_(db) { status_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // A failure sticks until reset, so a whole chain of bind and step calls needs only one check
    // at its end. ROW and DONE are the normal outcomes of a step.
    bool ok() const { return status_ == SQLITE_OK || status_ == SQLITE_ROW || status_ == SQLITE_DONE; }
    Statement& bind(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary such as the result
        // of joined() may be gone before the statement steps.
        if (ok()) status_ = sqlite3_bind_text(statement_, index, text.c_str(), -1, SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, std::optional<double> number)
    {
        // An absent number is stored as NULL, which keeps it apart from a real 0.
        if (ok()) status_ = number ? sqlite3_bind_double(statement_, index, *number) : sqlite3_bind_null(statement_, index);
        return *this;
    }
    Statement& bind(int index, sqlite3_int64 number)
    {
        if (ok()) status_ = sqlite3_bind_int64(statement_, index, number);
        return *this;
    }
    // True while a row is there; false at the end or on a failure (see ok()).
    bool step()
    {
        if (!ok()) return false;
        status_ = sqlite3_step(statement_);
        return status_ == SQLITE_ROW;
    }
    void reset()
    {
        // SQLite refuses to bind to a statement that has been stepped and not reset, so loops call
        // this before the next round. It also wipes the status, so ok() has to be checked first.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        status_ = SQLITE_OK;
    }
    // The pointer belongs to SQLite and is valid only until the statement is stepped, reset or
    // finalised; string() makes a copy that lasts. It is null for a NULL column.
    const char* text(int column) const { return reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)); }
    std::string string(int column) const
    {
        const char* t = text(column);
        return t ? t : "";
    }
    bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    double number(int column) const { return sqlite3_column_double(statement_, column); }
    sqlite3_int64 integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string error() const { return sqlite3_errmsg(db_); }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    // Result of the latest call on the statement; it decides whether the next bind or step does
    // anything.
    int status_;
};

// The text table keeps prefix indexes of one to three characters, so a
// completion of a short start reads one index entry instead of every word.
constexpr const char* kTextTableSQL =
    "CREATE VIRTUAL TABLE items_text USING fts5("
    " title, description, keywords, tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3')";

// duration is the only column that may be NULL. The rowid that links items to items_text is
// implicit here, and SQLite's VACUUM may renumber such rowids, so vacuuming this file could tie
// texts to the wrong items.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS items ("
    " uid TEXT NOT NULL UNIQUE, domain TEXT NOT NULL, content_type TEXT NOT NULL, title TEXT NOT NULL,"
    " description TEXT NOT NULL, duration REAL, keywords TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS items_domain ON items(domain);";

// At most this many matches of a query are ranked; a word as common as
// "the" matches most of the catalogue, and ranking all of it costs more than
// a keystroke may. The matches are taken in the order they were indexed.
constexpr sqlite3_int64 kRankedMatchLimit = 1000;

// itemFromRow reads these by position, 0 to 6, so the order here and the indexes there must change
// together.
constexpr const char* kItemColumns = "items.uid, items.domain, items.content_type, items.title, items.description,"
                                     " items.duration, items.keywords";

SearchableItem itemFromRow(const Statement& row)
{
    SearchableItem item;
    item.uniqueIdentifier = row.string(0);
    item.domainIdentifier = row.string(1);
    item.attributeSet.contentType = row.string(2);
    item.attributeSet.title = row.string(3);
    item.attributeSet.contentDescription = row.string(4);
    // A NULL duration would read as 0, so the field is left as it was constructed.
    if (!row.isNull(5)) item.attributeSet.duration = row.number(5);
    item.attributeSet.keywords = keywordsFromJSON(row.text(6));
    return item;
}

}  // namespace

// One connection, opened on its queue's thread on first use. The index has
// two: the writer, and a reader that searches the last committed state (the
// database is in WAL mode), so a search never waits for a re-index.
struct SearchableIndex::Database {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    // Kept so that each request after a failed open reports the original cause.
    std::optional<foundation::Error> openError;
    // Set by the first attempt, whether it worked or not; afterwards db alone tells the outcome.
    bool opened = false;

    ~Database() { sqlite3_close(db); }

    // Tries once per connection. After a failure db is null and every later call returns false at
    // once, with openError still set; a new attempt takes a new Database.
    bool open()
    {
        if (opened) return db != nullptr;
        opened = true;
        foundation::Error error;
        if (!foundation::createDirectory(file.parent_path().string(), &error)) {
            openError = error;
            return false;
        }
        // The database file is created readable by its owner only, and SQLite gives its side files
        // the same permissions. The umask belongs to the whole process, so it is restored right
        // after the open.
        const mode_t previous = umask(077);
        const int status = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        umask(previous);
        // The two connections can want the write lock at the same moment, for instance when both
        // create the schema; one then waits up to ten seconds instead of failing at once.
        if (status == SQLITE_OK) sqlite3_busy_timeout(db, 10000);
        char* message = nullptr;
        if (status != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, &message) != SQLITE_OK ||
            !createSchema(&message)) {
            // SQLite normally hands back a connection even when opening fails, and it holds the
            // error text; a null one means it could not be allocated. The text is copied here,
            // before the message is freed and the connection closed.
            openError = indexError(1, "Cannot open the search index " + file.string() + ": " +
                                          (message ? message : (db ? sqlite3_errmsg(db) : "out of memory")));
            sqlite3_free(message);
            sqlite3_close(db);
            db = nullptr;
            return false;
        }
        return true;
    }

    // Creates the tables; a text table from before the prefix indexes is
    // built again from the items, which keep everything it held.
    std::string textTableSQL()
    {
        // SQLite keeps the CREATE statement as text, so comparing it with kTextTableSQL reveals an
        // older definition. Any edit to that constant, even of spacing within the column list,
        // makes existing indexes rebuild their text table at the next open.
        Statement table(db, "SELECT sql FROM sqlite_master WHERE name = 'items_text'");
        return table.step() ? table.string(0) : std::string();
    }

    bool createSchema(char** message)
    {
        // A reader opening beside a running re-index must not wait for it.
        if (textTableSQL() == kTextTableSQL) return true;
        // Takes the write lock now, so the definition read below cannot change before the commit.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, message) != SQLITE_OK) return false;
        bool ok = sqlite3_exec(db, kSchema, nullptr, nullptr, message) == SQLITE_OK;
        // Read again under the lock, because the other connection may have built the table since
        // the check above.
        const std::string current = ok ? textTableSQL() : std::string();
        if (ok && current != kTextTableSQL) {
            // An empty definition means there is no table to drop. SQLite can roll back table
            // changes too, so if the refill fails the old text table comes back whole.
            ok = (current.empty() || sqlite3_exec(db, "DROP TABLE items_text", nullptr, nullptr, message) == SQLITE_OK) &&
                 sqlite3_exec(db, kTextTableSQL, nullptr, nullptr, message) == SQLITE_OK && refillText();
        }
        if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, message) != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        return true;
    }

    // Copies each item's text under the item's own rowid; new rowids would break the link that
    // rankedMatches and removeWhere follow.
    bool refillText()
    {
        Statement rows(db, "SELECT rowid, title, description, keywords FROM items");
        Statement text(db, "INSERT INTO items_text (rowid, title, description, keywords) VALUES (?, ?, ?, ?)");
        while (rows.step()) {
            text.bind(1, rows.integer(0))
                .bind(2, rows.string(1))
                .bind(3, rows.string(2))
                .bind(4, joined(keywordsFromJSON(rows.text(3))))
                .step();
            if (!text.ok()) return false;
            text.reset();
        }
        // The loop ends both at the last row and on a read failure; only ok() tells them apart,
        // and a partial copy must not be committed.
        return rows.ok();
    }

    std::optional<foundation::Error> failure(const std::string& what)
    {
        // The message is taken before the ROLLBACK, which replaces the connection's last error.
        auto error = indexError(2, what + ": " + sqlite3_errmsg(db));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return error;
    }

    // Runs the change inside one transaction; nothing of it stays on failure.
    template <typename Change>
    std::optional<foundation::Error> transaction(const std::string& what, Change change)
    {
        // The change returns false to undo everything. Its statements are local to it, so they are
        // finalised before the COMMIT.
        if (!open()) return openError;
        // IMMEDIATE waits for the write lock up front, so a busy database shows here and not
        // halfway through the change.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failure(what);
        if (!change()) return failure(what);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failure(what);
        return std::nullopt;
    }

    // The condition is pasted into both statements, so it must be fixed text from the code with
    // exactly one placeholder; outside values go only through bind. A value that matches nothing
    // is no failure, and neither is an empty list.
    bool removeWhere(const char* condition, const std::vector<std::string>& values)
    {
        const std::string textSql =
            std::string("DELETE FROM items_text WHERE rowid IN (SELECT rowid FROM items WHERE ") + condition + ")";
        const std::string itemSql = std::string("DELETE FROM items WHERE ") + condition;
        Statement text(db, textSql.c_str()), items(db, itemSql.c_str());
        for (const auto& value : values) {
            // The text rows go first because they are found through items; in the other order the
            // subquery would find nothing and the texts would stay searchable without an item.
            text.bind(1, value).step();
            items.bind(1, value).step();
            if (!text.ok() || !items.ok()) return false;
            text.reset();
            items.reset();
        }
        return true;
    }

    bool insert(const std::vector<SearchableItem>& items)
    {
        // Prepared once and reused for every item, which is why each round ends with a reset.
        Statement row(db,
                      "INSERT INTO items (uid, domain, content_type, title, description, duration, keywords)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?)");
        Statement text(db, "INSERT INTO items_text (rowid, title, description, keywords) VALUES (?, ?, ?, ?)");
        for (const auto& item : items) {
            // An identifier seen before (in the index or earlier in this
            // list) is replaced, whatever its domain was.
            if (!removeWhere("uid = ?", {item.uniqueIdentifier})) return false;
            const auto& attributes = item.attributeSet;
            row.bind(1, item.uniqueIdentifier)
                .bind(2, item.domainIdentifier)
                .bind(3, attributes.contentType)
                .bind(4, attributes.title)
                .bind(5, attributes.contentDescription)
                .bind(6, attributes.duration)
                .bind(7, keywordsJSON(attributes.keywords))
                .step();
            if (!row.ok()) return false;
            row.reset();
            // Read after the items insert and before the text insert, so it is the rowid of the
            // row just added and both tables share it.
            text.bind(1, static_cast<sqlite3_int64>(sqlite3_last_insert_rowid(db)))
                .bind(2, attributes.title)
                .bind(3, attributes.contentDescription)
                .bind(4, joined(attributes.keywords))
                .step();
            if (!text.ok()) return false;
            text.reset();
        }
        return true;
    }

    // Appends to the list without clearing it, which lets rankedMatches gather its page one row at
    // a time. Rows read before a failure stay in the list.
    std::optional<foundation::Error> select(Statement& query, std::vector<SearchableItem>& items)
    {
        while (query.step()) items.push_back(itemFromRow(query));
        if (!query.ok()) return indexError(3, "Search failed: " + query.error());
        return std::nullopt;
    }

    // The best `limit` of the first kRankedMatchLimit matches, best first
    // (ties by identifier). Identifiers are read only for the matches that
    // can still be on the page (as good as its last), and only that page of
    // items is read from the table.
    std::optional<foundation::Error> rankedMatches(const std::string& match, std::size_t limit,
                                                   std::vector<SearchableItem>& items)
    {
        struct Ranked {
            double score;
            // Empty until the second pass, which fills it only for the matches that remain.
            std::string uid;
            sqlite3_int64 rowid;
        };
        std::vector<Ranked> ranked;
        // bm25 gives better matches lower numbers, so ascending order is best first throughout
        // this method.
        Statement matches(db, "SELECT rowid, bm25(items_text) FROM items_text WHERE items_text MATCH ? LIMIT ?");
        matches.bind(1, match).bind(2, kRankedMatchLimit);
        while (matches.step()) ranked.push_back({matches.number(1), {}, matches.integer(0)});
        if (!matches.ok()) return indexError(3, "Search failed: " + matches.error());
        const std::size_t page = std::min(limit, ranked.size());
        // Besides saving work, this keeps page - 1 below from wrapping around when nothing
        // matched.
        if (page == 0) return std::nullopt;
        // Finds the score of the page's last place without sorting everything. With scores -5, -3,
        // -3, -1 and a limit of 2, that score is -3.
        std::nth_element(ranked.begin(), ranked.begin() + std::ptrdiff_t(page - 1), ranked.end(),
                         [](const Ranked& a, const Ranked& b) { return a.score < b.score; });
        const double last = ranked[page - 1].score;
        // Only worse scores go, so ties with the last place stay: in that example three matches
        // remain, and the identifiers decide which -3 gets the second place. At least page matches
        // are left, as the partial sort needs.
        std::erase_if(ranked, [last](const Ranked& r) { return r.score > last; });
        Statement uid(db, "SELECT uid FROM items WHERE rowid = ?");
        for (Ranked& r : ranked) {
            uid.bind(1, r.rowid);
            if (uid.step()) r.uid = uid.string(0);
            if (!uid.ok()) return indexError(3, "Search failed: " + uid.error());
            uid.reset();
        }
        // Only the first page places are put in order; surplus ties after them are left unsorted
        // and unread.
        std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(page), ranked.end(),
                          [](const Ranked& a, const Ranked& b) {
                              return a.score != b.score ? a.score < b.score : a.uid < b.uid;
                          });
        const std::string sql = std::string("SELECT ") + kItemColumns + " FROM items WHERE rowid = ?";
        Statement row(db, sql.c_str());
        // One lookup per place keeps the ranked order, which a single query over a set of rowids
        // would not promise.
        for (std::size_t i = 0; i < page; ++i) {
            row.bind(1, ranked[i].rowid);
            if (auto error = select(row, items)) return error;
            row.reset();
        }
        return std::nullopt;
    }
};

bool SearchableIndex::isIndexingAvailable()
{
    {
        std::lock_guard lock(overrideMutex());
        // The override wins over what the library can do.
        if (availabilityOverride()) return *availabilityOverride();
    }
    // Asks the SQLite library in use at run time whether it was built with FTS5, which the text
    // table needs.
    return sqlite3_compileoption_used("ENABLE_FTS5") == 1;
}

void SearchableIndex::setIndexingAvailableOverride(std::optional<bool> available)
{
    std::lock_guard lock(overrideMutex());
    // Passing nullopt brings back the library's own answer.
    availabilityOverride() = available;
}

// The protection argument has no name and no effect here; the files' permissions come from the
// umask in open().
SearchableIndex::SearchableIndex(std::string name, FileProtection)
    : SearchableIndex(namedIndexFile(name))
{
}

// Opens nothing, so constructing cannot report a failure; the first request does. The queue names
// are built from file_, so file_ must be declared before the queues in the class.
SearchableIndex::SearchableIndex(std::filesystem::path file)
    : file_(std::move(file)),
      database_(std::make_shared<Database>()),
      reader_(std::make_shared<Database>()),
      queue_("searchindex." + file_.stem().string()),
      readQueue_("searchindex.read." + file_.stem().string())
{
    database_->file = file_;
    reader_->file = file_;
}

SearchableIndex::~SearchableIndex() = default;

namespace {

// Without a queue the block runs right here, on the index's own queue, and a slow completion then
// holds up the requests behind it. A given queue is a plain pointer and must live until the work
// is done.
void deliver(foundation::DispatchQueue* queue, std::function<void()> block)
{
    if (queue)
        queue->async(std::move(block));
    else
        block();
}

}  // namespace

void SearchableIndex::indexSearchableItems(std::vector<SearchableItem> items, Completion completion,
                                           foundation::DispatchQueue* completionQueue)
{
    // The block holds the shared Database and not the index itself, so the connection stays valid
    // for it even if the index is destroyed meanwhile.
    queue_.async([database = database_, items = std::move(items), completion = std::move(completion), completionQueue] {
        // The whole list is one transaction: if one item fails, none of the list is stored and
        // earlier versions of its items remain.
        auto error = database->transaction("Indexing failed", [&] { return database->insert(items); });
        if (completion) deliver(completionQueue, [completion, error] { completion(error); });
    });
}

void SearchableIndex::deleteSearchableItemsWithDomainIdentifiers(std::vector<std::string> domains,
                                                                 Completion completion,
                                                                 foundation::DispatchQueue* completionQueue)
{
    queue_.async([database = database_, domains = std::move(domains), completion = std::move(completion),
                  completionQueue] {
        // Domains match exactly: deleting "a" leaves items in "a.b" alone.
        auto error = database->transaction("Deleting failed", [&] { return database->removeWhere("domain = ?", domains); });
        if (completion) deliver(completionQueue, [completion, error] { completion(error); });
    });
}

void SearchableIndex::deleteSearchableItemsWithIdentifiers(std::vector<std::string> identifiers,
                                                           Completion completion,
                                                           foundation::DispatchQueue* completionQueue)
{
    queue_.async([database = database_, identifiers = std::move(identifiers), completion = std::move(completion),
                  completionQueue] {
        // Identifiers that are not in the index are passed over, and the completion still gets no
        // error.
        auto error =
            database->transaction("Deleting failed", [&] { return database->removeWhere("uid = ?", identifiers); });
        if (completion) deliver(completionQueue, [completion, error] { completion(error); });
    });
}

void SearchableIndex::searchItemsMatchingText(std::string text, std::size_t limit, SearchCompletion completion,
                                              foundation::DispatchQueue* completionQueue)
{
    readQueue_.async([database = reader_, text = std::move(text), limit, completion = std::move(completion),
                      completionQueue] {
        std::vector<SearchableItem> items;
        std::optional<foundation::Error> error;
        const std::string match = ftsQueryForText(text);
        // Opened even when there is nothing to search for, so a broken index reports its error.
        // With a working one, text without words or a limit of 0 gives an empty list and no error.
        if (!database->open()) {
            error = database->openError;
        } else if (!match.empty() && limit > 0) {
            error = database->rankedMatches(match, limit, items);
        }
        if (completion) deliver(completionQueue, [completion, items, error] { completion(items, error); });
    });
}

void SearchableIndex::itemsInDomain(std::string domain, SearchCompletion completion,
                                    foundation::DispatchQueue* completionQueue)
{
    // Uses the writer's queue, unlike a text search, so the listing runs in turn with the changes
    // and not beside them.
    queue_.async([database = database_, domain = std::move(domain), completion = std::move(completion),
                  completionQueue] {
        std::vector<SearchableItem> items;
        std::optional<foundation::Error> error;
        if (!database->open()) {
            error = database->openError;
        } else {
            // An empty domain makes the first test true for every row and so lists the whole
            // index.
            const std::string sql = std::string("SELECT ") + kItemColumns +
                                    " FROM items WHERE ? = '' OR domain = ? ORDER BY items.uid";
            Statement query(database->db, sql.c_str());
            // The two placeholders are separate parameters, so the domain is bound twice.
            query.bind(1, domain).bind(2, domain);
            error = database->select(query, items);
        }
        if (completion) deliver(completionQueue, [completion, items, error] { completion(items, error); });
    });
}

}  // namespace searchindex
