#include "platform/foundation/atomic_write.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/foundation/file_error.h"
#include "platform/foundation/file_manager.h"
#include "tests/platform/foundation/temporary_directory.h"

namespace {

using namespace foundation;

std::vector<std::string> everyName(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWrite, ReplacesTheFileKeepsItsModeAndLeavesNoTemporaryFile)
{
    TemporaryDirectory temporary;
    std::string dir = temporary.path().string();
    std::string path = dir + "/favourites.json";
    ASSERT_TRUE(writeFileAtomically(path, std::string_view("first")));
    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(writeFileAtomically(path, Data{'s', 'e', 'c', 'o', 'n', 'd'}));
    EXPECT_EQ(readFile(path), "second");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(everyName(dir), std::vector<std::string>{"favourites.json"});
}

TEST(AtomicWrite, FailsWithAFileErrorWhenTheDirectoryIsMissing)
{
    TemporaryDirectory temporary;
    std::string dir = temporary.path().string();
    Error error;
    EXPECT_FALSE(writeFileAtomically(dir + "/missing/file.json", std::string_view("x"), &error));
    EXPECT_EQ(error.domain(), kFileErrorDomain);
    EXPECT_EQ(error.code(), kFileNoSuchFileError);
}

TEST(AtomicWrite, FailedRenameRemovesTheTemporaryFileAndKeepsTheTarget)
{
    TemporaryDirectory temporary;
    std::string dir = temporary.path().string();
    std::string path = dir + "/occupied";
    ASSERT_TRUE(createDirectory(path + "/inside"));
    Error error;
    EXPECT_FALSE(writeFileAtomically(path, std::string_view("x"), &error));
    EXPECT_EQ(error.domain(), kFileErrorDomain);
    EXPECT_TRUE(isDirectory(path + "/inside"));
    EXPECT_EQ(everyName(dir), std::vector<std::string>{"occupied"});
}

// The process dies after the new bytes are on disk but before the rename: the
// old file must still be there, whole, and the leftover temporary file must
// not show up in listings or stop the next write.
TEST(AtomicWrite, AnInterruptedWriteLeavesTheOldFileWhole)
{
    TemporaryDirectory temporary;
    std::string dir = temporary.path().string();
    std::string path = dir + "/OVLUserData_favorites.json";
    std::string old = "{\"videos\": [1, 2, 3]}";
    ASSERT_TRUE(writeFileAtomically(path, old));

    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        setAtomicWriteBeforeRenameHook([](const std::string&) { ::_exit(3); });
        writeFileAtomically(path, std::string(1 << 20, 'n'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the writer died just before its rename";

    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(contentsOfDirectory(dir), std::vector<std::string>{"OVLUserData_favorites.json"});

    ASSERT_TRUE(writeFileAtomically(path, std::string_view("{}")));
    EXPECT_EQ(readFile(path), "{}");
    EXPECT_EQ(everyName(dir), std::vector<std::string>{"OVLUserData_favorites.json"})
        << "the next write removes what the dead writer left";
}

// A temporary file whose writer is still at work (it holds the file's lock)
// survives another writer's clean-up; names of other files are never touched.
TEST(AtomicWrite, CleanUpSparesLiveWritersAndOtherFiles)
{
    TemporaryDirectory temporary;
    std::string dir = temporary.path().string();
    std::string path = dir + "/settings.json";
    std::vector<std::string> kept{".settings.json.Live01", ".settings.json.toolong1", ".other.json.Abc123", "settings.json"};
    for (const auto& name : kept) std::ofstream(dir + "/" + name) << "x";
    std::ofstream(dir + "/.settings.json.Dead01") << "abandoned";
    int live = ::open((dir + "/.settings.json.Live01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    removeAbandonedTemporaryFiles(path);
    ::close(live);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(everyName(dir), kept);
}

// Another process cleans up between this writer's last byte and its rename:
// the finished temporary file is still locked, so it is left for the rename.
TEST(AtomicWrite, ACleanUpJustBeforeTheRenameSparesTheFinishedFile)
{
    TemporaryDirectory temporary;
    std::string path = (temporary.path() / "keychain.json").string();
    setAtomicWriteBeforeRenameHook([&](const std::string&) { removeAbandonedTemporaryFiles(path); });
    Error error;
    bool written = writeFileAtomically(path, std::string_view("{\"items\": []}"), &error);
    setAtomicWriteBeforeRenameHook({});
    EXPECT_TRUE(written) << error.description();
    EXPECT_EQ(readFile(path), "{\"items\": []}");
}

}  // namespace
