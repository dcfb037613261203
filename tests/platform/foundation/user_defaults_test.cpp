/*
 * A defaults store is driven through typed setters and getters, then checked by opening a second
 * store on the same file, which can know only what was written to disk. Values set by the
 * application lie over registered defaults, which live in memory only. Further tests cover refused
 * values, a damaged file and a failing write, where what was stored earlier must survive. The last
 * test uses the shared standard() store, which has to be reset around changes of its environment.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "tests/platform/foundation/object_fixtures.h"
#include "platform/foundation/user_defaults.h"
#include "tests/platform/foundation/captured_log.h"
#include "tests/platform/foundation/scoped_environment.h"
#include "tests/platform/foundation/temporary_directory.h"

using foundation::Date;
using foundation::Dictionary;
using foundation::UserDefaults;
using foundation::Value;

namespace {

// The file path is built from the directory, so the directory member must stay declared first. The
// fixture does not create "config"; the first write has to succeed without it.
struct UserDefaultsTest : ::testing::Test {
    TemporaryDirectory directory;
    std::filesystem::path file = directory.path() / "config" / "user-defaults.json";
};

}  // namespace

TEST_F(UserDefaultsTest, TypedReadsConvertStoredValues)
{
    UserDefaults defaults(file);
    defaults.setObject("int", Value(42));
    defaults.setObject("double", Value(2.75));
    defaults.setObject("yes", Value(true));
    defaults.setObject("text", Value("  12.5abc"));
    defaults.setObject("word", Value("Yes please"));
    defaults.setObject("list", Value::array({1, 2}));
    struct Case {
        const char* key;
        std::optional<std::string> string;
        std::int64_t integer;
        double dbl;
        bool boolean;
    };
    // Numbers are truncated for integer reads, so 2.75 gives 2. Text is read by its leading part:
    // "  12.5abc" gives 12 and 12.5, while "Yes please" is true yet 0 as a number. A list has no
    // scalar form and reads just like a missing key.
    for (const auto& [key, string, integer, dbl, boolean] : {
             Case{"int", "42", 42, 42.0, true},
             Case{"double", "2.75", 2, 2.75, true},
             Case{"yes", "1", 1, 1.0, true},
             Case{"text", "  12.5abc", 12, 12.5, true},
             Case{"word", "Yes please", 0, 0.0, true},
             Case{"list", std::nullopt, 0, 0.0, false},
             Case{"missing", std::nullopt, 0, 0.0, false},
         }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(defaults.stringForKey(key), string);
        EXPECT_EQ(defaults.integerForKey(key), integer);
        EXPECT_DOUBLE_EQ(defaults.doubleForKey(key), dbl);
        EXPECT_FLOAT_EQ(defaults.floatForKey(key), static_cast<float>(dbl));
        EXPECT_EQ(defaults.boolForKey(key), boolean);
    }
}

TEST_F(UserDefaultsTest, SurvivesARestartThroughItsFile)
{
    {
        // This scope ends the first store before the file is inspected and reopened.
        UserDefaults defaults(file);
        EXPECT_TRUE(defaults.setString("kOVLFeedChecksumKey", "d41d8cd98f00b204e9800998ecf8427e"));
        EXPECT_TRUE(defaults.setInteger("count", 7));
        EXPECT_TRUE(defaults.setFloat("ratio", 0.1f));
        EXPECT_TRUE(defaults.setDouble("volume", 0.5));
        EXPECT_TRUE(defaults.setBool("videoplayer_closedcaptioningenabled", true));
        EXPECT_TRUE(defaults.setURL("feedURL", "http://127.0.0.1:8080/feeds/ov/mobile/1"));
        EXPECT_TRUE(defaults.setURL("localFile", "/tmp/feed.json"));
        EXPECT_TRUE(defaults.setDate("lastDownload", Date(1400000000.5)));
        EXPECT_TRUE(defaults.setObject("blob", Value(foundation::Data{0, 1, 255})));
        EXPECT_TRUE(defaults.setObject("nested", Value::dictionary({{"when", Value(Date(5))}, {"n", Value(1.0)}})));
        EXPECT_TRUE(defaults.setString("gone", "soon"));
        // Removal is saved too: the key must be absent after reopening, not merely in this
        // instance.
        EXPECT_TRUE(defaults.removeObjectForKey("gone"));
    }
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the owner writes, everyone
    // reads.
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    UserDefaults reopened(file);
    EXPECT_EQ(reopened.stringForKey("kOVLFeedChecksumKey"), "d41d8cd98f00b204e9800998ecf8427e");
    // Comparing whole Values checks the kind as well as the number, so 7 must return as an integer
    // and not as 7.0.
    EXPECT_EQ(reopened.objectForKey("count"), Value(7));
    EXPECT_EQ(reopened.floatForKey("ratio"), 0.1f);
    EXPECT_EQ(reopened.objectForKey("volume"), Value(0.5));
    EXPECT_EQ(reopened.objectForKey("videoplayer_closedcaptioningenabled"), Value(true));
    EXPECT_EQ(reopened.URLForKey("feedURL"), "http://127.0.0.1:8080/feeds/ov/mobile/1");
    // A plain path given to setURL reads back as a file URL.
    EXPECT_EQ(reopened.URLForKey("localFile"), "file:///tmp/feed.json");
    EXPECT_EQ(reopened.dateForKey("lastDownload"), Date(1400000000.5));
    EXPECT_EQ(reopened.objectForKey("blob"), Value(foundation::Data{0, 1, 255}));
    EXPECT_EQ(reopened.objectForKey("nested"), Value::dictionary({{"when", Value(Date(5))}, {"n", Value(1.0)}}));
    EXPECT_TRUE(reopened.objectForKey("gone").isNull());
    // Eleven keys were set and one removed, which leaves ten; the store adds no entries of its
    // own.
    EXPECT_EQ(reopened.dictionaryRepresentation().size(), 10u);
}

TEST_F(UserDefaultsTest, RegisteredDefaultsShowThroughAndResetKeepsThem)
{
    UserDefaults defaults(file);
    defaults.registerDefaults({{"interval", Value(300)}, {"menuShown", Value(false)}});
    EXPECT_EQ(defaults.integerForKey("interval"), 300);
    defaults.setInteger("interval", 60);
    defaults.setBool("devMenu", true);
    EXPECT_EQ(defaults.integerForKey("interval"), 60);

    Dictionary all = defaults.dictionaryRepresentation();
    // "interval" exists both as a registered and as a set value but counts once, with the set
    // value winning; "menuShown" and "devMenu" make three.
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(Value(all)["interval"], Value(60));
    EXPECT_EQ(Value(all)["menuShown"], Value(false));

    EXPECT_TRUE(defaults.resetApplicationDomain());
    EXPECT_EQ(defaults.integerForKey("interval"), 300);
    EXPECT_FALSE(defaults.boolForKey("devMenu"));
    // The reset drops the set values only, so the two registered keys show through again.
    EXPECT_EQ(defaults.dictionaryRepresentation().size(), 2u);
    EXPECT_EQ(UserDefaults(file).dictionaryRepresentation().size(), 0u) << "registered defaults are not written";
}

TEST_F(UserDefaultsTest, RefusesObjectReferencesAndKeepsWhatWasStored)
{
    UserDefaults defaults(file);
    defaults.setString("kept", "yes");
    auto feed = std::make_shared<fixtures::Feed>();
    EXPECT_FALSE(defaults.setObject("kept", Value(feed)));
    // One object reference inside a list is enough to refuse the whole list.
    EXPECT_FALSE(defaults.setObject("list", Value::array({Value(1), Value(feed)})));
    EXPECT_EQ(defaults.stringForKey("kept"), "yes");
    EXPECT_TRUE(defaults.objectForKey("list").isNull());
    // A new store reads the file itself, so this proves the refusals left the disk untouched as
    // well as the memory.
    EXPECT_EQ(UserDefaults(file).stringForKey("kept"), "yes");
}

TEST_F(UserDefaultsTest, UnreadableFileIsSetAsideNotOverwritten)
{
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before the store opens it.
    std::ofstream(file) << "{\"truncated\": ";
    // Capturing has to start before the store is constructed, because the message is logged while
    // it loads.
    CapturedLog log;
    UserDefaults defaults(file);
    EXPECT_TRUE(log.contains("Set aside the unreadable file"));
    EXPECT_FALSE(defaults.lastError().empty());
    EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
    EXPECT_TRUE(defaults.setBool("fresh", true));
    // The damaged text is still there, byte for byte, after a new value has been saved under the
    // original name.
    EXPECT_EQ(fileContents(file.string() + ".unreadable"), "{\"truncated\": ");
    EXPECT_TRUE(UserDefaults(file).boolForKey("fresh"));
}

TEST_F(UserDefaultsTest, FailedWriteKeepsTheEarlierValue)
{
    UserDefaults defaults(file);
    ASSERT_TRUE(defaults.setString("k", "before"));
    // A directory where the file should be makes the rename fail.
    std::filesystem::remove(file);
    // The old file had to be removed first, since a directory cannot be created over it; the child
    // keeps that directory from being empty.
    std::filesystem::create_directories(file / "blocker");
    CapturedLog log;
    EXPECT_FALSE(defaults.setString("k", "after"));
    EXPECT_TRUE(log.contains("User defaults:"));
    // The failed write must not leave the new value in memory, or reads would disagree with what a
    // restart finds.
    EXPECT_EQ(defaults.stringForKey("k"), "before");
    EXPECT_FALSE(defaults.lastError().empty());
}

TEST(UserDefaultsStandard, LivesUnderTheConfigurationDirectoryOfOvlHome)
{
    TemporaryDirectory home;
    ScopedEnvironment environment;
    environment.set("OVL_HOME", home.path().string());
    // Any shared store made by an earlier test is dropped here, so that standard() looks at the
    // new OVL_HOME.
    UserDefaults::resetStandard();
    UserDefaults::standard().setBool("probe", true);
    EXPECT_TRUE(std::filesystem::exists(home.path() / "config" / "user-defaults.json"));
    // Without this reset the next read could be answered from memory instead of the file.
    UserDefaults::resetStandard();
    EXPECT_TRUE(UserDefaults::standard().boolForKey("probe"));
    // Later tests must not inherit a store bound to this test's directory.
    UserDefaults::resetStandard();
}
