/*
 * Pins down the results of the elapsed-time, text, UTF-8, base64, device-resolution and logging
 * helpers. The text and codec tests loop over tables of input and expected output, so a new case
 * is usually one more row. The clock, the log file name and the error stream belong to the whole
 * process, so a test that changes one of them resets it when done. The log tests do this through a
 * shared fixture that sends the log to a temporary directory and reads the lines back from there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lmcode/source/base64.h"
#include "lmcode/source/device_resolution.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/log.h"
#include "lmcode/source/text_helpers.h"
#include "lmcode/source/utf8_decoding.h"
#include "platform/foundation/clock.h"
#include "tests/lmcode/source/temporary_directory.h"

namespace {

TEST(ElapsedTimeTest, StartsNearZeroOnEachInstalledClockAndFollowsIt)
{
    // Starting at 500 shows that elapsed time is measured from a start taken on the new clock, not
    // from that clock's own zero. The steps 0.25 and 1.5 have exact binary forms, so their sum of
    // 1.75 s turns into exactly 1750 ms.
    auto clock = std::make_shared<foundation::VirtualClock>(500.0);
    foundation::setSharedClock(clock);
    EXPECT_FLOAT_EQ(lm::getElapsedTime(), 0.0f);
    clock->advance(0.25);
    EXPECT_FLOAT_EQ(lm::getElapsedTime(), 0.25f);
    clock->advance(1.5);
    EXPECT_EQ(lm::getElapsedTimeMillis(), 1750);
    // Installing null begins the count again: the next reading is below 0.1 although the virtual
    // clock had reached 1.75. The loop then asks just that readings do not go back; equal
    // neighbours are fine, since two calls may fall within one float step.
    foundation::setSharedClock(nullptr);

    float first = lm::getElapsedTime();
    EXPECT_LT(first, 0.1f);
    float previous = first;
    for (int i = 0; i < 1000; ++i) {
        float now = lm::getElapsedTime();
        EXPECT_GE(now, previous);
        previous = now;
    }
}

// Title case raises the first letter of a word and leaves the rest alone, so "tHE sHOW" becomes
// "THE SHOW" and not "The Show". The two bytes c3 a9 pass through unchanged in all three mappings,
// and runs of spaces keep their length.
TEST(TextHelpersTest, CaseMappingIsBytewise)
{
    struct Case {
        const char* in;
        const char* upper;
        const char* lower;
        const char* title;
    } cases[] = {
        {"the big show", "THE BIG SHOW", "the big show", "The Big Show"},
        {"tHE sHOW", "THE SHOW", "the show", "THE SHOW"},
        {"caf\xc3\xa9 ok", "CAF\xc3\xa9 OK", "caf\xc3\xa9 ok", "Caf\xc3\xa9 Ok"},
        {" two  gaps", " TWO  GAPS", " two  gaps", " Two  Gaps"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lm::toUpperCase(c.in), c.upper);
        EXPECT_EQ(lm::toLowerCase(c.in), c.lower);
        EXPECT_EQ(lm::toTitleCase(c.in), c.title);
    }
}

// Leading blanks and one sign are accepted, and reading stops at the first non-digit. Text without
// digits gives 0, so a caller cannot tell "abc" from a real zero. Values too large for int stick
// at the maximum instead of wrapping.
TEST(TextHelpersTest, ToIntReadsLeadingDigits)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"42abc", 42}, {"abc", 0}, {"", 0}, {"  -17", -17}, {"+8x", 8}, {"99999999999", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(lm::toInt(c.text), c.value) << c.text;
}

// One replacement stands for the longest run that could still begin a valid sequence. The cut-off
// e2 82 is therefore a single bad code, while e0 80 af gives three: 80 may not follow e0, and 80
// and af then each stand alone. The same rule turns surrogates (ed a0 80) and values above 10FFFF
// (f4 90 80 80) into one replacement per byte.
TEST(Utf8DecodingTest, StepsOverExactlyTheBadBytes)
{
    constexpr std::uint32_t bad = lm::kReplacementCharacter;
    struct Case {
        std::string text;
        std::vector<std::uint32_t> codes;
    } cases[] = {
        {"A", {0x41}},
        {"\xc3\xa9", {0xE9}},
        {"\xe2\x82\xac", {0x20AC}},
        {"\xf0\x9f\x98\x80", {0x1F600}},
        {"\xf4\x8f\xbf\xbf", {0x10FFFF}},
        {"caf\xc3 bar", {'c', 'a', 'f', bad, ' ', 'b', 'a', 'r'}},
        {"a\xe2", {0x61, bad}},
        {"\xe2\x82", {bad}},
        {"\xe2\x82x", {bad, 'x'}},
        {"\x80x", {bad, 'x'}},
        {"\xff\xf8", {bad, bad}},
        {"\xf0\x9f\x98", {bad}},
        {"\xc0\xaf", {bad, bad}},
        {"\xe0\x80\xaf", {bad, bad, bad}},
        {"\xed\xa0\x80", {bad, bad, bad}},
        {"\xf4\x90\x80\x80", {bad, bad, bad, bad}},
        {"\xc3\xc3\xa9", {bad, 0xE9}},
    };
    for (const auto& c : cases) {
        const char* cursor = c.text.data();
        const char* end = cursor + c.text.size();
        std::vector<std::uint32_t> codes;
        while (cursor < end) codes.push_back(lm::utf8Next(cursor, end));
        // Equality shows that a sequence cut off by the end of the text does not carry the cursor
        // beyond it.
        EXPECT_EQ(cursor, end);
        EXPECT_EQ(codes, c.codes) << c.text;
        EXPECT_EQ(lm::utf8Length(c.text), int(c.codes.size())) << c.text;
    }
}

TEST(Base64Test, MatchesRfc4648Vectors)
{
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        std::string plain = c.plain;
        EXPECT_EQ(lm::base64Encode(reinterpret_cast<const unsigned char*>(plain.data()), plain.size()), c.encoded);
        EXPECT_EQ(lm::base64Decode(c.encoded), plain);
    }
    // The array opens with a zero byte, so its length has to be passed explicitly in both
    // directions. It also reaches the two symbols that are neither letters nor digits: 00 FF FE
    // splits into 0, 15, 63 and 62, which is "AP/+".
    const unsigned char binary[] = {0x00, 0xFF, 0xFE, 0x10, 0x80};
    std::string encoded = lm::base64Encode(binary, sizeof binary);
    EXPECT_EQ(encoded, "AP/+EIA=");
    EXPECT_EQ(lm::base64Decode(encoded), std::string(reinterpret_cast<const char*>(binary), sizeof binary));
}

// Whole bytes gathered before the stop are kept and leftover bits are discarded. "Zm 9v" stops
// after two symbols, 12 bits, so one byte comes out; "Zm9" holds 18 bits and gives two; "Z" holds
// 6 and gives none. Padding ends the input as well, and its absence is no error.
TEST(Base64Test, DecodingStopsAtTheFirstForeignCharacter)
{
    struct Case {
        const char* encoded;
        std::string plain;
    } cases[] = {
        {"Zm 9v", "f"},
        {"Zm9v\nYmFy", "foo"},
        {"Zg==Zm9v", "f"},
        {"Zm9", "fo"},
        {"Z", ""},
        {"*Zm9v", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(lm::base64Decode(c.encoded), c.plain) << c.encoded;
}

TEST(DeviceResolutionTest, SeventyTwoDotsPerInch) { EXPECT_EQ(lm::getDeviceResolution(), lm::Point(72, 72, 0)); }

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_.file("log.text");
        lm::setLogFile(path_);
    }
    // Runs before the members are destroyed, so the log already names another file when dir_ goes
    // away.
    void TearDown() override { lm::setLogFile("log.text"); }
    std::vector<std::string> lines() const
    {
        std::ifstream in(path_);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    TemporaryDirectory dir_;
    std::string path_;
};

TEST_F(LogTest, WritesStampedLinesInCallOrderToFileAndErrorStream)
{
    testing::internal::CaptureStderr();
    lm::log("first %d", 1);
    lm::log("second %s", "two");
    std::string err = testing::internal::GetCapturedStderr();
    auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    std::regex stamped(R"((\d\d:\d\d:\d\d [AP]M): (.*))");
    std::smatch m1, m2;
    ASSERT_TRUE(std::regex_match(written[0], m1, stamped)) << written[0];
    ASSERT_TRUE(std::regex_match(written[1], m2, stamped)) << written[1];
    EXPECT_EQ(m1[2], "first 1");
    EXPECT_EQ(m2[2], "second two");
    // The error stream carries the same stamped text as the file. The newlines are added back here
    // because getline removed them.
    EXPECT_EQ(err, written[0] + "\n" + written[1] + "\n");
}

TEST_F(LogTest, OverlongMessageIsCutAndAnExistingFileIsEmptied)
{
    {
        // SetUp has already named this file, so the old line is written after setLogFile and
        // before the first message. Finding a single line afterwards means that the first log call
        // empties the file.
        std::ofstream old(path_);
        old << "old line\n";
    }
    std::string huge(40000, 'x');
    testing::internal::CaptureStderr();
    lm::log("%s", huge.c_str());
    testing::internal::GetCapturedStderr();
    auto written = lines();
    ASSERT_EQ(written.size(), 1u);
    // The colons inside the time have no space after them, so this search lands on the end of the
    // stamp. What follows the colon and space is the message, cut from 40000 to 32767 characters.
    auto colon = written[0].find(": ");
    ASSERT_NE(colon, std::string::npos);
    EXPECT_EQ(written[0].size() - colon - 2, 32767u);
}

TEST_F(LogTest, DefaultFileIsInTheCacheDirectory)
{
    const char* previous = std::getenv("OVL_HOME");
    // Copied at once, because setenv may invalidate the pointer that getenv returned. After that,
    // previous serves just as a flag for whether the variable was set.
    const std::string saved = previous ? previous : "";
    ::setenv("OVL_HOME", dir_.path().c_str(), 1);
    lm::setLogFile("");
    testing::internal::CaptureStderr();
    lm::log("where the platform keeps its caches");
    testing::internal::GetCapturedStderr();
    // The log file and the environment are restored ahead of the assertions, since a failing
    // ASSERT leaves the test at once and would skip the restoring.
    lm::setLogFile(path_);
    if (previous)
        ::setenv("OVL_HOME", saved.c_str(), 1);
    else
        ::unsetenv("OVL_HOME");

    std::ifstream in(dir_.path() / "caches" / "log.text");
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << "no log in the cache directory";
    EXPECT_NE(line.find(": where the platform keeps its caches"), std::string::npos) << line;
}

TEST_F(LogTest, LinesFromManyThreadsNeverInterleave)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) lm::log("worker %d line %d %s", t, i, std::string(100, char('a' + t)).c_str());
        });
    }
    for (auto& thread : threads) thread.join();
    testing::internal::GetCapturedStderr();
    auto written = lines();
    ASSERT_EQ(written.size(), std::size_t(kThreads * kLines));
    // One digit for the worker and the letters a to h fit eight threads; raising kThreads means
    // widening this pattern too.
    std::regex shape(R"(\d\d:\d\d:\d\d [AP]M: worker (\d) line (\d+) ([a-h])+)");
    std::vector<int> next(kThreads, 0);
    for (const auto& line : written) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
        int t = std::stoi(m[1]);
        // Workers may mix in any order, but the lines of one worker must appear in the order it
        // wrote them, so each has its own counter.
        EXPECT_EQ(std::stoi(m[2]), next[t]++);
        EXPECT_EQ(line.substr(line.size() - 100), std::string(100, char('a' + t)));
    }
}

}  // namespace
