/*
 * Checks printf-style formatting and the process-wide log with its level filter, capture hook and
 * file. Level, capture and file outlive a single test, so each log test puts them back before it
 * checks what was collected.
 */
#include "platform/foundation/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/foundation/file_manager.h"
#include "platform/foundation/number_format.h"
#include "tests/platform/foundation/temporary_directory.h"

namespace {

using namespace foundation;

TEST(StringWithFormat, FormatsLikePrintfAtAnyLength)
{
    EXPECT_EQ(stringWithFormat("[%s %s] %d", "OVLDataStore", "reload", 42), "[OVLDataStore reload] 42");
    // Width 5 with zero padding turns 4.2 into 004.2; 4.25 is an exact tie and rounds to the even
    // digit.
    EXPECT_EQ(stringWithFormat("%05.1f|%x", 4.25, 255), "004.2|ff");
    // The result has 5002 characters, so a small fixed buffer would cut it.
    std::string longText(5000, 'q');
    EXPECT_EQ(stringWithFormat("<%s>", longText.c_str()), "<" + longText + ">");
    EXPECT_EQ(stringWithFormat("%s", ""), "");
}

TEST(Log, CapturesLinesAtOrAboveTheLevel)
{
    std::vector<std::string> lines;
    // The hook holds a reference to the local vector and must be removed before the vector goes
    // away.
    setLogCapture([&](std::string_view line) { lines.emplace_back(line); });
    log(LogLevel::Debug, "hidden detail");
    logf("[%s %s] failed with %d", "OVLFeedSynchronizer", "update", 404);
    log(LogLevel::Error, "disk full");
    setLogLevel(LogLevel::Error);
    logf(LogLevel::Warning, "%s", "dropped warning");
    logf(LogLevel::Error, "kept %s", "error");
    setLogLevel(LogLevel::Info);
    setLogCapture(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"[OVLFeedSynchronizer update] failed with 404", "disk full", "kept error"}));
}

TEST(Log, WritesWholeDatedLinesToTheLogFileFromManyThreads)
{
    TemporaryDirectory temporary;
    std::string dir = temporary.path().string();
    ASSERT_TRUE(setLogFile(dir + "/log.text"));
    // The capture discards its lines, yet the file must still receive them.
    setLogCapture([](std::string_view) {});
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            // Each thread fills its lines with a letter of its own, from a to d, so a mixed line
            // can be recognised.
            for (int i = 0; i < 25; ++i) logf("thread %d line %d %s", t, i, std::string(100, 'a' + t).c_str());
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(setLogFile(""));
    setLogCapture(nullptr);

    auto text = readFile(dir + "/log.text");
    ASSERT_TRUE(text);
    std::size_t lines = 0;
    std::size_t start = 0;
    // Counts only lines ended by a newline; an unfinished last line would leave the total below
    // 100.
    for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1, ++lines) {
        std::string line = text->substr(start, end - start);
        // "2026-12-21 21:00:00.123 name[pid] thread t line i aaaa..."
        ASSERT_GE(line.size(), 124u);
        // Date and time take 23 characters, with the first dash at index 4 and the dot before the
        // milliseconds at 19. A space and the 100 letters bring the minimum to 124.
        EXPECT_EQ(line[4], '-');
        EXPECT_EQ(line[19], '.');
        auto body = line.find("] thread ");
        ASSERT_NE(body, std::string::npos) << line;
        char letter = line.back();
        EXPECT_EQ(line.substr(line.size() - 100), std::string(100, letter)) << "lines never interleave";
    }
    EXPECT_EQ(lines, 100u);
    EXPECT_FALSE(setLogFile(dir + "/no/such/dir/log.text"));
}

}  // namespace
