#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/error.h"
#include "platform/foundation/serial_queue.h"
#include "platform/searchindex/searchable_item.h"

namespace searchindex {

inline constexpr const char* kSearchIndexErrorDomain = "searchindex.SearchableIndex";

// How the index file is kept. On this system both classes give a file only
// its owner reads; the class is kept for callers that name one.
enum class FileProtection { None, Complete };

// The device's search index: a named SQLite database with a full-text table
// (FTS5) over the items' titles, descriptions and keywords, in the
// application-support directory ("SearchIndex/<name>.sqlite").
//
// Changes, and listings of a domain, run in order on the index's writing
// thread; searches run on a reading thread with a connection of their own
// and see the last committed change (WAL mode), so they never wait behind a
// re-index. A
// completion runs on its operation's thread, unless the caller names a queue,
// which it is then handed to (the main queue, say); callers never wait for
// the database.
class SearchableIndex {
public:
    using Completion = std::function<void(const std::optional<foundation::Error>&)>;
    using SearchCompletion =
        std::function<void(const std::vector<SearchableItem>&, const std::optional<foundation::Error>&)>;

    // False when this SQLite has no FTS5, or a test turned indexing off.
    static bool isIndexingAvailable();
    // Tests: force availability on or off; nothing goes back to the real answer.
    static void setIndexingAvailableOverride(std::optional<bool> available);

    // The index of that name (any text: it is escaped for the file name).
    SearchableIndex(std::string name, FileProtection protection);
    // An index in the given database file (tests).
    explicit SearchableIndex(std::filesystem::path file);
    ~SearchableIndex();
    SearchableIndex(const SearchableIndex&) = delete;
    SearchableIndex& operator=(const SearchableIndex&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // Adds the items in one transaction; an identifier already indexed is
    // replaced (and moves to the item's domain).
    void indexSearchableItems(std::vector<SearchableItem> items, Completion completion,
                              foundation::DispatchQueue* completionQueue = nullptr);
    void deleteSearchableItemsWithDomainIdentifiers(std::vector<std::string> domains, Completion completion,
                                                    foundation::DispatchQueue* completionQueue = nullptr);
    void deleteSearchableItemsWithIdentifiers(std::vector<std::string> identifiers, Completion completion,
                                              foundation::DispatchQueue* completionQueue = nullptr);
    // The items whose title, description or keywords hold every word of the
    // text (a word matches any word it begins), best match first; at most
    // `limit` of them. The text is plain words, never query syntax; only its
    // first kMaxQueryWords words count. A text matching more items than the
    // ranking takes (a few thousand) is ranked among the first indexed.
    void searchItemsMatchingText(std::string text, std::size_t limit, SearchCompletion completion,
                                 foundation::DispatchQueue* completionQueue = nullptr);
    // Every item of the domain, ordered by identifier (an empty domain: all
    // items), after every change asked for before.
    void itemsInDomain(std::string domain, SearchCompletion completion,
                       foundation::DispatchQueue* completionQueue = nullptr);

private:
    struct Database;

    std::filesystem::path file_;
    std::shared_ptr<Database> database_;
    std::shared_ptr<Database> reader_;
    foundation::SerialQueue queue_;
    foundation::SerialQueue readQueue_;
};

}  // namespace searchindex
