/*
 * Checks which files a clean-up of a download folder deletes and which it leaves. The fixture
 * gives a test its own folder, and real child shells leave partial files there under process ids
 * that are no longer running. The tests then call the clean-up directly or create a session on the
 * folder, and compare what is left on disk.
 */
#include "platform/net/download_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/net/url_session.h"
#include "tests/platform/foundation/bounded_wait.h"

namespace {

namespace fs = std::filesystem;

class AbandonedDownloadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep parallel runs and neighbouring tests out of one
        // another's folders.
        folder = fs::temp_directory_path() / ("abandoned-downloads-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name) { std::ofstream(folder / name) << "partial body"; }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename().string());
        return found;
    }
    // A shell that starts writing a download file in the folder, under its own
    // process id, and is killed before it finishes; its file's name is returned.
    std::string killedWriter(int task)
    {
        // With sh -c the argument after the script becomes $0, here the folder, and $$ is the
        // shell's own id. exec keeps that id for sleep, so one SIGKILL ends the writer and leaves
        // no child behind.
        const std::string script = "echo 'half a feed' > \"$0/download-$$-1-" + std::to_string(task) +
                                   "-1.tmp\" && exec sleep 600";
        const std::string folderText = folder.string();
        char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(script.c_str()),
                              const_cast<char*>(folderText.c_str()), nullptr};
        pid_t child = 0;
        EXPECT_EQ(::posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv, environ), 0);
        const std::string name = "download-" + std::to_string(child) + "-1-" + std::to_string(task) + "-1.tmp";
        // Killing before the file exists would leave nothing to clean up.
        bounded::waitUntil([&] { return fs::exists(folder / name); });
        ::kill(child, SIGKILL);
        // A killed child keeps its process id as a zombie until it is waited for, so without this
        // the writer could still look alive.
        int status = 0;
        ::waitpid(child, &status, 0);
        return name;
    }

    fs::path folder;
};

TEST_F(AbandonedDownloadsTest, FilesOfKilledWritersGoAndEverythingElseStays)
{
    std::set<std::string> killed;
    for (int task = 1; task <= 5; ++task) killed.insert(killedWriter(task));
    // The number 99999999999 does not fit a 32-bit pid_t, and the last name goes on after .tmp.
    const std::set<std::string> kept = {
        net::downloadFileName(3, 4, 1),  // this process's own, still being written
        "download-1-2-3.tmp",            // not our pattern: three numbers
        "download-x-1-2-3.tmp",          // not our pattern: no process id
        "download-0-1-2-3.tmp",          // no process has id 0
        "download-99999999999-1-2-3.tmp",
        "feed.json",
        "download-7-1-2-3.tmp.json",
    };
    for (const std::string& name : kept) write(name);
    for (const std::string& name : killed) ASSERT_TRUE(fs::exists(folder / name)) << name;

    net::removeAbandonedDownloads(folder);

    EXPECT_EQ(names(), kept);
}

TEST_F(AbandonedDownloadsTest, TheFirstSessionOfAProcessOnAFolderCleansIt)
{
    const std::string killed = killedWriter(9);
    net::URLSessionConfiguration configuration;
    configuration.downloadDirectory = folder;
    // No task is started, so creating the session must itself do the clean-up.
    auto session = net::URLSession::create(configuration, {});
    EXPECT_FALSE(fs::exists(folder / killed));
}

TEST_F(AbandonedDownloadsTest, AMissingFolderIsNoError)
{
    fs::remove_all(folder);
    net::removeAbandonedDownloads(folder);
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
