/*
 * These tests drive the SQLite wrapper against a database file created afresh for each test. SetUp
 * opens the file in a temporary directory, run executes statements that are expected to succeed,
 * and direct calls to query are used where the result or the error text matters. Errors come back
 * as a string inside the result, so a test has to look at error to notice a failed statement.
 * Tables made in one test are gone in the next, because the directory is removed with the fixture.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "lmcode/source/sqlite.h"
#include "tests/lmcode/source/temporary_directory.h"

namespace {

class SqliteTest : public ::testing::Test {
protected:
    // The path must be set before open, and it is kept in path_ because one test opens the same
    // file again through a second wrapper.
    void SetUp() override
    {
        path_ = dir_.file("catalogue.sqlite");
        ASSERT_TRUE(db_.open(path_, false));
    }
    void run(const std::string& sql, const std::vector<lm::SqliteValue>& params = {})
    {
        lm::SqliteResult r = db_.query(sql, params);
        // A fatal assertion leaves only run, not the test that called it, so later statements
        // still execute after a failed setup step. The SQL text in the message tells which call
        // failed.
        ASSERT_EQ(r.error, "") << sql;
    }

    TemporaryDirectory dir_;
    std::string path_;
    lm::Sqlite db_;
};

TEST_F(SqliteTest, RowsRoundTripWithNullsAnd64BitIntegers)
{
    run("CREATE TABLE shows (id INTEGER PRIMARY KEY, title TEXT, views INTEGER, rating REAL)");
    // The value 3000000000 is above the 32-bit limit of 2147483647, so it would come back altered
    // if the wrapper bound or read it as a plain int.
    lm::SqliteResult insert = db_.query("INSERT INTO shows VALUES (?, ?, ?, ?)",
                                        {1, "Harbour Lights", std::int64_t(3000000000), 0.1});
    EXPECT_EQ(insert.error, "");
    EXPECT_EQ(insert.getNumRows(), 0u);
    EXPECT_TRUE(insert.columns.empty());
    // nullptr binds SQL NULL, and the smallest 64-bit integer tests the far end of the range in
    // the same row.
    run("INSERT INTO shows VALUES (?, ?, ?, ?)", {2, nullptr, std::numeric_limits<std::int64_t>::min(), nullptr});
    run("INSERT INTO shows VALUES (?, ?, ?, ?)", {3, "Night Ferry", -7, 2.5});

    lm::SqliteResult r = db_.query("SELECT * FROM shows ORDER BY id");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.getNumRows(), 3u);
    // The columns are expected in table order, paired with a type code: 1 for the two integer
    // columns, 3 for the text and 2 for the real number.
    std::vector<std::pair<std::string, int>> columns{{"id", 1}, {"title", 3}, {"views", 1}, {"rating", 2}};
    EXPECT_EQ(r.columns, columns);

    lm::Dictionary first = r.getRow(0);
    EXPECT_EQ(first.getInt("id"), 1);
    EXPECT_EQ(first.getString("title"), "Harbour Lights");
    EXPECT_EQ(first.getInt64("views"), 3000000000);
    // The column holds 0.1 in double precision. Narrowing it to float on reading must give exactly
    // 0.1f, so no tolerance is needed.
    EXPECT_EQ(first.getFloat("rating"), 0.1f);

    lm::Dictionary second = r.getRow(1);
    // A NULL leaves its key out of the row dictionary, so has tells NULL apart from an empty
    // string or a zero.
    EXPECT_FALSE(second.has("title"));
    EXPECT_FALSE(second.has("rating"));
    EXPECT_EQ(second.getInt64("views"), std::numeric_limits<std::int64_t>::min());

    lm::Dictionary third = r.getRow(2);
    EXPECT_EQ(third.getInt("views"), -7);
    // A value that fits in 32 bits is stored as an Int item, which is why getInt can read -7 here
    // while the first row needed getInt64.
    EXPECT_EQ(third.getItem("views").getType(), lm::DictionaryItem::Int);
}

TEST_F(SqliteTest, BoundTextNeedsNoEscapingAndCannotChangeTheStatement)
{
    run("CREATE TABLE t (name TEXT)");
    // Pasted into the SQL between quotes, this text would end the literal and add a DROP TABLE. As
    // a bound value it is plain data and must match itself in the WHERE clause.
    const std::string hostile = "it's'); DROP TABLE t; --";
    run("INSERT INTO t (name) VALUES (?)", {hostile});
    lm::SqliteResult r = db_.query("SELECT name FROM t WHERE name = ?", {hostile});
    ASSERT_EQ(r.getNumRows(), 1u);
    EXPECT_EQ(r.getRow(0).getString("name"), hostile);

    // One placeholder and no value is an error. The missing value is not quietly taken as NULL,
    // which would also give no rows but an empty error.
    lm::SqliteResult miscount = db_.query("SELECT name FROM t WHERE name = ?", {});
    EXPECT_NE(miscount.error, "");
    EXPECT_EQ(miscount.getNumRows(), 0u);
}

TEST_F(SqliteTest, FailuresWhilePreparingOrSteppingAreReported)
{
    run("CREATE TABLE ids (id INTEGER PRIMARY KEY, code TEXT UNIQUE NOT NULL)");
    run("INSERT INTO ids VALUES (1, 'a')");

    // The id 2 is new, so only the repeated code can break a constraint.
    lm::SqliteResult duplicate = db_.query("INSERT INTO ids VALUES (2, 'a')");
    EXPECT_NE(duplicate.error.find("UNIQUE constraint failed"), std::string::npos) << duplicate.error;
    // Leaving code out makes it NULL, which its column forbids.
    lm::SqliteResult missing = db_.query("INSERT INTO ids (id) VALUES (?)", {3});
    EXPECT_NE(missing.error.find("NOT NULL constraint failed"), std::string::npos) << missing.error;

    lm::SqliteResult broken = db_.query("SELEC nonsense");
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The part after it is left free.
    EXPECT_EQ(broken.error.rfind("Problem with query 'SELEC nonsense'\n ", 0), 0u) << broken.error;
    EXPECT_EQ(broken.getNumRows(), 0u);

    // A failure after some rows keeps those rows and still reports the error.
    lm::SqliteResult partial = db_.query("SELECT CASE WHEN value > 2 THEN json('x') ELSE value END AS v "
                                         "FROM json_each('[1,2,3]')");
    // The values 1 and 2 pass through, then 3 reaches json('x'), which is malformed JSON and fails
    // while stepping. Hence two rows and an error together.
    EXPECT_NE(partial.error, "");
    EXPECT_EQ(partial.getNumRows(), 2u);

    // Both failed inserts left nothing behind, so only the row (1, 'a') remains.
    EXPECT_EQ(db_.query("SELECT code FROM ids").getNumRows(), 1u);
}

TEST_F(SqliteTest, ReadingPastTheLastRowFailsInsteadOfRepeatingIt)
{
    run("CREATE TABLE t (v INTEGER)");
    for (int i = 1; i <= 3; ++i) run("INSERT INTO t VALUES (?)", {i});
    lm::SqliteResult r = db_.query("SELECT v FROM t ORDER BY v");
    ASSERT_EQ(r.getNumRows(), 3u);
    EXPECT_EQ(r.getRow(2).getInt("v"), 3);
    // The message goes to standard output during getRow, so the capture has to start before that
    // call. Rows count from 0, which makes 2 the last valid index here.
    testing::internal::CaptureStdout();
    lm::Dictionary past = r.getRow(5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Row 5 is out of range, only 3 rows in result\n");
    EXPECT_FALSE(past.has("v"));
    EXPECT_THROW(past.getInt("v"), std::out_of_range);
}

TEST_F(SqliteTest, OnlyTheFirstStatementRuns)
{
    run("CREATE TABLE t (v INTEGER)");
    lm::SqliteResult r = db_.query("SELECT 1 AS one; INSERT INTO t VALUES (5)");
    EXPECT_EQ(r.getNumRows(), 1u);
    EXPECT_EQ(r.getRow(0).getInt("one"), 1);
    // An empty table shows that the INSERT after the semicolon was not executed, although the
    // query reported its row as usual.
    EXPECT_EQ(db_.query("SELECT v FROM t").getNumRows(), 0u);
}

TEST_F(SqliteTest, TransactionsAndOverwrite)
{
    EXPECT_EQ(db_.beginTransaction(), 0);
    // The name with a space is valid only inside double quotes, so all three names are quoted
    // alike.
    for (const char* table : {"a", "b", "c d"}) run(std::string("CREATE TABLE \"") + table + "\" (x)");
    EXPECT_EQ(db_.endTransaction(), 0);
    EXPECT_EQ(db_.query("SELECT name FROM sqlite_master WHERE type = 'table'").getNumRows(), 3u);
    // The first connection is closed before the file is opened again, so the three tables counted
    // next must have reached the disk.
    db_.close();
    EXPECT_FALSE(db_.isOpen());

    lm::Sqlite reopened(path_, false);
    ASSERT_TRUE(reopened.isOpen());
    EXPECT_EQ(reopened.query("SELECT name FROM sqlite_master WHERE type = 'table'").getNumRows(), 3u);
    reopened.close();
    // With true as the second argument the existing contents are discarded: the count falls from 3
    // to 0. With false, as above, they are kept.
    ASSERT_TRUE(reopened.open(path_, true));
    EXPECT_EQ(reopened.query("SELECT name FROM sqlite_master WHERE type = 'table'").getNumRows(), 0u);
}

TEST_F(SqliteTest, UnopenableFileAndClosedWrapper)
{
    lm::Sqlite bad;
    // SQLite can create a missing file but not a missing directory, and nothing has made the
    // folder in this path.
    EXPECT_FALSE(bad.open(dir_.file("missing/db.sqlite"), false));
    EXPECT_FALSE(bad.isOpen());
    EXPECT_NE(bad.query("SELECT 1").error, "");
}

TEST(SqliteEscapeTest, DoublesEveryQuote)
{
    struct Case {
        // The pair of quotes becoming four shows that escaping does not recognise text that is
        // already escaped, so applying it twice changes the value.
        const char* in;
        const char* out;
    } cases[] = {{"it's", "it''s"}, {"''", "''''"}, {"plain", "plain"}, {"'", "''"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(lm::Sqlite::escapeQuotes(c.in), c.out);
}

}  // namespace
