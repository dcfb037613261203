// The search query: for any text, the full-text expression built from it is
// valid FTS5 and keeps its meaning. Against an index of the same shape as the
// searchable index it never fails, finds the text itself, never finds an item
// without words, and finds an item of one word exactly when every word of
// the text (ASCII) begins that word.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/searchindex/search_query.h"

using ovl_fuzz::require;

namespace {

constexpr const char* kOneWord = "ovlsentinel";

sqlite3* index()
{
    static sqlite3* database = [] {
        sqlite3* opened = nullptr;
        require(sqlite3_open(":memory:", &opened) == SQLITE_OK);
        require(sqlite3_exec(opened,
                             "CREATE VIRTUAL TABLE items_text USING fts5(title, description, keywords,"
                             " tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3');"
                             "INSERT INTO items_text(rowid, title, description, keywords) VALUES"
                             " (1, '', '', ''), (2, '-- !! ...', '', ''), (3, 'ovlsentinel', '', '');",
                             nullptr, nullptr, nullptr) == SQLITE_OK);
        return opened;
    }();
    return database;
}

// The rows the expression matches with the text as row 4, or false on an error.
bool matches(const std::string& expression, const std::string& text, std::vector<sqlite3_int64>& rows)
{
    sqlite3* database = index();
    sqlite3_stmt* insert = nullptr;
    require(sqlite3_prepare_v2(database, "INSERT INTO items_text(rowid, title) VALUES (4, ?)", -1, &insert,
                               nullptr) == SQLITE_OK);
    sqlite3_bind_text(insert, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    require(sqlite3_step(insert) == SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_stmt* select = nullptr;
    require(sqlite3_prepare_v2(database, "SELECT rowid FROM items_text WHERE items_text MATCH ? ORDER BY rowid", -1,
                               &select, nullptr) == SQLITE_OK);
    sqlite3_bind_text(select, 1, expression.data(), static_cast<int>(expression.size()), SQLITE_TRANSIENT);
    int step;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(select, 0));
    sqlite3_finalize(select);
    require(sqlite3_exec(database, "DELETE FROM items_text WHERE rowid = 4", nullptr, nullptr, nullptr) == SQLITE_OK);
    return step == SQLITE_DONE;
}

// The words a search takes from the text (the first kMaxQueryWords distinct
// ones, folded to lower case, as the index compares them), when the text is
// all ASCII.
std::optional<std::vector<std::string>> asciiWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    const auto flush = [&] {
        if (!word.empty() && words.size() < searchindex::kMaxQueryWords &&
            std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(word);
        word.clear();
    };
    for (unsigned char c : text) {
        if (c >= 0x80) return std::nullopt;
        if (std::isalnum(c))
            word += static_cast<char>(std::tolower(c));
        else
            flush();
    }
    flush();
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(ovl_fuzz::text(data, size));
    if (text.find('\0') != std::string::npos) return 0;
    const std::string expression = searchindex::ftsQueryForText(text);
    const auto words = asciiWords(text);
    if (expression.empty()) {
        if (words) require(words->empty());
        return 0;
    }
    std::vector<sqlite3_int64> rows;
    require(matches(expression, text, rows));
    const auto found = [&](sqlite3_int64 row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
    require(!found(1) && !found(2));
    if (!words) return 0;
    require(found(4));
    const bool allBeginTheWord = std::all_of(words->begin(), words->end(), [](const std::string& word) {
        return std::string_view(kOneWord).starts_with(word);
    });
    require(found(3) == allBeginTheWord);
    return 0;
}
