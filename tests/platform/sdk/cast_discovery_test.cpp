// Receiver announcements and the scanner that reads them, on virtual time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/sdk/cast_device_scanner.h"

namespace {

using sdk::CastDevice;

// Gives each test an empty announcement directory, named after the process id and cleared before
// and after use.
class CastDiscoveryTest : public ::testing::Test {
protected:
    CastDiscoveryTest()
        : directory(std::filesystem::temp_directory_path() / ("ovl-cast-discovery-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    ~CastDiscoveryTest() override
    {
        // The main loop is shared by the whole process, so it is reset to keep one test's
        // leftovers from the next.
        foundation::RunLoop::main().reset();
        std::filesystem::remove_all(directory);
    }

    void writeFile(const std::string& name, const std::string& text)
    {
        std::ofstream(directory / name) << text;
    }

    // A receiver on loopback. The default application is the one the scanner test looks for; other
    // fields are changed by the caller.
    static CastDevice device(const std::string& id, const std::string& name, std::vector<std::string> apps = {"5A1C0E7B"})
    {
        return CastDevice{id, name, "Orvandelyte Receiver", "127.0.0.1", 40000, std::move(apps)};
    }

    // The process id of a child that has ended.
    static pid_t endedProcess()
    {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        // Waiting reaps the child. Until then it would remain as a zombie, and its process id
        // would still count as existing.
        waitpid(child, nullptr, 0);
        return child;
    }

    std::filesystem::path directory;
};

TEST_F(CastDiscoveryTest, OnlyAnnouncementsOfRunningReceiversThatReadWholeAreListed)
{
    ASSERT_TRUE(sdk::writeCastAnnouncement(directory, device("den-1", "Den")));
    const std::string live = std::to_string(getpid());
    // The fields shared by the handwritten files, left open at the end so that each file adds its
    // own port, applications and process id. Each file below has one thing wrong.
    const std::string base = R"("deviceID": "x", "friendlyName": "X", "modelName": "M", "ipAddress": "127.0.0.1", )";
    writeFile("receiver-gone.json", "{" + base + R"("servicePort": 1, "applications": [], "pid": )" +
                                        std::to_string(endedProcess()) + "}");
    // 70000 lies above 65535, the highest port number.
    writeFile("receiver-port.json", "{" + base + R"("servicePort": 70000, "applications": [], "pid": )" + live + "}");
    // An application has to be a string; here it is the number 7.
    writeFile("receiver-apps.json", "{" + base + R"("servicePort": 1, "applications": [7], "pid": )" + live + "}");
    writeFile("receiver-name.json", R"({"deviceID": "x", "friendlyName": 3, "modelName": "M", "ipAddress": "127.0.0.1",
        "servicePort": 1, "applications": [], "pid": )" + live + "}");
    // Ends after a comma, as a file cut off while being written would.
    writeFile("receiver-cut.json", "{" + base);
    // The content is complete and its process is running; only the file name, without "receiver-"
    // in front, keeps it out.
    writeFile("notes.json", "{" + base + R"("servicePort": 1, "applications": [], "pid": )" + live + "}");

    const auto found = sdk::readCastAnnouncements(directory);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].isSameAnnouncement(device("den-1", "Den")));
    // A directory that does not exist reads as no receivers.
    EXPECT_TRUE(sdk::readCastAnnouncements(directory / "missing").empty());

    sdk::removeCastAnnouncement(directory, device("den-1", "Den"));
    EXPECT_TRUE(sdk::readCastAnnouncements(directory).empty());
}

TEST_F(CastDiscoveryTest, ScannerReportsAppearingChangingAndGoneReceiversOfItsApplication)
{
    foundation::ScopedVirtualTime time;
    auto scanner = std::make_shared<sdk::CastDeviceScanner>("5A1C0E7B", directory);
    auto listener = std::make_shared<sdk::CastDeviceScannerListener>();
    std::vector<std::string> events;
    listener->deviceDidComeOnline = [&](const sdk::CastDeviceRef& d) { events.push_back("+" + d->friendlyName); };
    listener->deviceDidChange = [&](const sdk::CastDeviceRef& d) { events.push_back("~" + d->friendlyName); };
    listener->deviceDidGoOffline = [&](const sdk::CastDeviceRef& d) { events.push_back("-" + d->friendlyName); };
    scanner->setListener(listener);
    scanner->setPassiveScan(true);

    ASSERT_TRUE(sdk::writeCastAnnouncement(directory, device("den-1", "Den")));
    auto other = device("shed-1", "Shed", {"0BADF00D"});
    other.servicePort = 40001;
    ASSERT_TRUE(sdk::writeCastAnnouncement(directory, other));
    scanner->startScan();
    // Advancing by 0 runs what is already due, so the first scan does not wait for an interval.
    time.advance(0);
    EXPECT_EQ(events, (std::vector<std::string>{"+Den"})) << "the other application's receiver is filtered out";

    // The same device id with a new name has to count as a change to a known receiver, not as one
    // gone and another found.
    auto renamed = device("den-1", "Den Corner");
    ASSERT_TRUE(sdk::writeCastAnnouncement(directory, renamed));
    time.advance(sdk::CastDeviceScanner::kPassiveInterval - 0.1);
    EXPECT_EQ(events.size(), 1u) << "a passive scan waits";
    // Together the two steps reach 0.1 seconds past the passive interval, so the next scan has now
    // run.
    time.advance(0.2);
    EXPECT_EQ(events.back(), "~Den Corner");
    ASSERT_EQ(scanner->devices().size(), 1u);
    EXPECT_EQ(scanner->devices()[0]->friendlyName, "Den Corner");

    // Leaving passive mode has to take effect at once: the removal must be seen within one active
    // interval, not at the next passive scan.
    scanner->setPassiveScan(false);
    sdk::removeCastAnnouncement(directory, renamed);
    time.advance(sdk::CastDeviceScanner::kActiveInterval + 0.05);
    EXPECT_EQ(events.back(), "-Den Corner");
    EXPECT_TRUE(scanner->devices().empty());
}

}  // namespace
