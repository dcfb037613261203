/*
 * Exercises the file functions on real files inside temporary directories: creating and listing
 * directories, reading, moving, copying and removing. Each test builds its own tree, so they do
 * not depend on each other. Functions signal failure by a false or empty result and fill an
 * optional Error, whose code the tests compare. File contents are read back after an operation to
 * show what it did to the source and the target.
 */
#include "platform/foundation/file_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/foundation/atomic_write.h"
#include "platform/foundation/file_error.h"
#include "tests/platform/foundation/temporary_directory.h"

namespace {

using namespace foundation;

// The temporary stream is closed when the statement ends, so callers can read the file at once.
// Binary mode keeps the bytes as given.
void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(FileManager, CreatesDirectoriesWithIntermediatesAndListsWithoutHiddenFiles)
{
    TemporaryDirectory temporary;
    std::string dir = temporary.path().string();
    std::string nested = dir + "/a/b/c";
    ASSERT_TRUE(createDirectory(nested));
    EXPECT_TRUE(isDirectory(nested));
    EXPECT_TRUE(createDirectory(nested)) << "an existing directory is success";

    put(nested + "/zeta.json", "z");
    put(nested + "/alpha.json", "a");
    put(nested + "/.hidden", "h");
    ASSERT_TRUE(createDirectory(nested + "/sub"));
    // The listing is sorted by name, although zeta was written first; it includes subdirectories,
    // leaves out names that begin with a dot, and gives bare names instead of paths.
    EXPECT_EQ(contentsOfDirectory(nested), (std::vector<std::string>{"alpha.json", "sub", "zeta.json"}));

    EXPECT_TRUE(fileExists(nested + "/alpha.json"));
    EXPECT_FALSE(isDirectory(nested + "/alpha.json"));
    Error error;
    // A regular file stands where a parent directory is needed, so creation must fail rather than
    // replace it.
    EXPECT_FALSE(createDirectory(nested + "/alpha.json/x", &error));
    EXPECT_EQ(error.domain(), kFileErrorDomain);
    EXPECT_FALSE(contentsOfDirectory(dir + "/missing", &error));
    EXPECT_EQ(error.code(), kFileReadNoSuchFileError);
}

// Reads through the standard library, so that the expected bytes for procfs do not come from the
// function under test.
std::string readWithStream(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FileManager, ReadsWholeFilesWithTheSpareCapacityAskedFor)
{
    TemporaryDirectory temporary;
    const std::string dir = temporary.path().string();
    std::string large;
    // Two read chunks exactly: a string grown chunk by chunk ends with no room to spare.
    for (int line = 0; large.size() < (1u << 17); ++line) large += "{\"id\": " + std::to_string(line) + "},\n";
    // The loop stops at or just past 131072 bytes, so this trims the last line to land on the
    // boundary exactly.
    large.resize(1u << 17);
    put(dir + "/large.json", large);
    put(dir + "/empty.json", "");
    struct Case {
        std::string path;
        std::string bytes;
    };
    // procfs reports a size of 0 for what it holds.
    const Case cases[] = {{dir + "/large.json", large},
                          {dir + "/empty.json", ""},
                          {"/proc/self/cmdline", readWithStream("/proc/self/cmdline")}};
    // The procfs case would prove nothing if the file were empty, since a reader trusting the
    // reported size of 0 would pass too.
    ASSERT_FALSE(cases[2].bytes.empty());
    for (const auto& c : cases) {
        // The last argument asks for 64 bytes of room beyond the contents; they show up in
        // capacity(), not in size().
        auto bytes = readFile(c.path, nullptr, 64);
        ASSERT_TRUE(bytes) << c.path;
        EXPECT_EQ(*bytes, c.bytes) << c.path;
        // The empty file is held to its contents only, not to the spare capacity.
        if (!c.bytes.empty()) {
            EXPECT_GE(bytes->capacity(), bytes->size() + 64) << c.path;
        }
    }
    Error error;
    EXPECT_FALSE(readFile(dir + "/missing.json", &error, 64));
    EXPECT_EQ(error.code(), kFileReadNoSuchFileError);
}

TEST(FileManager, MoveAndCopyRefuseAnExistingTargetAndLeaveBoth)
{
    TemporaryDirectory temporary;
    std::string dir = temporary.path().string();
    put(dir + "/source", "new");
    put(dir + "/target", "old");
    // Both functions share one signature, so the same checks run on each. Neither touches a file
    // when it refuses, which lets the second pass reuse the files of the first.
    for (auto operation : {&moveItem, &copyItem}) {
        Error error;
        EXPECT_FALSE(operation(dir + "/source", dir + "/target", &error));
        EXPECT_EQ(error.code(), kFileWriteFileExistsError);
        // The error names the target, the path that stood in the way, not the source.
        EXPECT_EQ(error.userInfo().at(kFilePathErrorKey), Value(dir + "/target"));
        EXPECT_EQ(readFile(dir + "/source"), "new");
        EXPECT_EQ(readFile(dir + "/target"), "old");
    }
}

TEST(FileManager, MovesCopiesAndRemovesFilesAndTrees)
{
    TemporaryDirectory temporary;
    std::string dir = temporary.path().string();
    ASSERT_TRUE(createDirectory(dir + "/tree/inner"));
    put(dir + "/tree/inner/file", "bytes");

    // Copying takes the whole tree and leaves the source in place, which the move below then
    // needs.
    ASSERT_TRUE(copyItem(dir + "/tree", dir + "/copy"));
    EXPECT_EQ(readFile(dir + "/copy/inner/file"), "bytes");
    ASSERT_TRUE(moveItem(dir + "/tree", dir + "/moved"));
    EXPECT_FALSE(fileExists(dir + "/tree"));
    EXPECT_EQ(readFile(dir + "/moved/inner/file"), "bytes");

    ASSERT_TRUE(removeItem(dir + "/moved"));
    EXPECT_FALSE(fileExists(dir + "/moved"));
    Error error;
    EXPECT_FALSE(removeItem(dir + "/moved", &error));
    // Removing a missing item gives a different code from moving one, which reports a read error
    // for its source. Callers that test for absence must compare with the right one.
    EXPECT_EQ(error.code(), kFileNoSuchFileError);
    EXPECT_FALSE(moveItem(dir + "/moved", dir + "/elsewhere", &error));
    EXPECT_EQ(error.code(), kFileReadNoSuchFileError);
}

TEST(FileManager, ReadsWholeFilesWithSizeAndModificationDate)
{
    TemporaryDirectory temporary;
    std::string dir = temporary.path().string();
    std::string bytes(200000, 'x');
    // An embedded null byte would cut the contents short if they passed through a C string at some
    // point.
    bytes[100] = '\0';
    put(dir + "/big", bytes);
    EXPECT_EQ(readFile(dir + "/big"), bytes);
    EXPECT_EQ(fileSize(dir + "/big"), 200000u);
    auto modified = modificationDate(dir + "/big");
    ASSERT_TRUE(modified);
    // The tolerance of a minute allows for coarse file times and slow test machines.
    EXPECT_NEAR(modified->timeIntervalSince1970(), Date::now().timeIntervalSince1970(), 60.0);

    Error error;
    EXPECT_FALSE(readFile(dir + "/none", &error));
    EXPECT_EQ(error.code(), kFileReadNoSuchFileError);
    EXPECT_FALSE(fileSize(dir + "/none"));
    EXPECT_FALSE(modificationDate(dir + "/none"));
}

}  // namespace
