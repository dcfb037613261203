/*
 * Drives a location manager through authorisation, start and stop, and checks what its delegate
 * receives. The simulated device is described by the shared LocationSettings, which the tests
 * change before starting the manager. Reports are delivered by the main run loop and not inside
 * the call, so a test turns the loop before it looks at the recorded locations and failures. A
 * separate test covers the parsing of coordinate text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/location/location_manager.h"

namespace {

using location::AuthorizationStatus;
using location::LocationManager;
using location::LocationSettings;

struct RecordingDelegate : location::LocationManagerDelegate {
    std::vector<location::Location> locations;
    std::vector<foundation::Error> failures;
    void locationManagerDidUpdateLocations(const std::vector<location::Location>& update) override
    {
        locations.insert(locations.end(), update.begin(), update.end());
    }
    void locationManagerDidFailWithError(const foundation::Error& error) override { failures.push_back(error); }
};

class LocationManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are shared by the whole process, so they are reset before and after each
        // test to keep one test's device out of the next.
        LocationSettings::resetShared();
        manager.setDelegate(delegate);
    }
    void TearDown() override { LocationSettings::resetShared(); }

    void startAndDeliver()
    {
        manager.requestWhenInUseAuthorization();
        manager.startUpdatingLocation();
        // Both lists must be empty on entry too, which is why a caller that runs this repeatedly
        // clears the failures first.
        EXPECT_TRUE(delegate->locations.empty() && delegate->failures.empty()) << "reported inside the call";
        foundation::RunLoop::main().advance(0);
    }

    // Declared first, so virtual time is in place before the manager is built and lasts until
    // after it is destroyed.
    foundation::ScopedVirtualTime time;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    LocationManager manager;
};

TEST_F(LocationManagerTest, AnAuthorisedDeviceWithAPositionReportsItOnce)
{
    LocationSettings::shared().position = location::Coordinate{41.8781, -87.6298};
    startAndDeliver();
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedWhenInUse);
    ASSERT_EQ(delegate->locations.size(), 1u);
    EXPECT_DOUBLE_EQ(delegate->locations[0].coordinate.latitude, 41.8781);
    EXPECT_TRUE(delegate->failures.empty());
    // A second turn of the loop would show a repeated report.
    foundation::RunLoop::main().advance(0);
    EXPECT_EQ(delegate->locations.size(), 1u);
}

TEST_F(LocationManagerTest, EveryStateThatCannotLocateFails)
{
    struct Case {
        const char* name;
        bool servicesEnabled;
        AuthorizationStatus authorization;
        bool grantsPermission;
        bool hasPosition;
        std::int64_t code;
    };
    // The first four cases have a position and must still fail as denied, so permission is decided
    // before the position matters. In the last one permission is granted but there is no position,
    // which gives the other error code.
    const Case cases[] = {
        {"services off", false, AuthorizationStatus::AuthorizedWhenInUse, true, true, location::kLocationErrorDenied},
        {"denied before", true, AuthorizationStatus::Denied, true, true, location::kLocationErrorDenied},
        {"restricted", true, AuthorizationStatus::Restricted, true, true, location::kLocationErrorDenied},
        {"viewer refuses", true, AuthorizationStatus::NotDetermined, false, true, location::kLocationErrorDenied},
        {"no position", true, AuthorizationStatus::NotDetermined, true, false, location::kLocationErrorLocationUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& settings = LocationSettings::shared();
        // Replacing the whole object also clears the position, which the "no position" case would
        // otherwise inherit from the case before it.
        settings = LocationSettings{};
        settings.servicesEnabled = c.servicesEnabled;
        settings.authorization = c.authorization;
        settings.grantsPermission = c.grantsPermission;
        if (c.hasPosition) settings.position = location::Coordinate{1, 2};
        delegate->failures.clear();
        startAndDeliver();
        EXPECT_TRUE(delegate->locations.empty());
        ASSERT_EQ(delegate->failures.size(), 1u);
        EXPECT_EQ(delegate->failures[0].code(), c.code);
    }
}

TEST_F(LocationManagerTest, StoppingBeforeTheReportDropsIt)
{
    LocationSettings::shared().position = location::Coordinate{1, 2};
    manager.requestWhenInUseAuthorization();
    manager.startUpdatingLocation();
    // The report is already pending here, so stopping has to cancel it and not merely prevent
    // later ones.
    manager.stopUpdatingLocation();
    foundation::RunLoop::main().advance(0);
    EXPECT_TRUE(delegate->locations.empty());
}

TEST(CoordinateTextTest, OnlyTwoDecimalDegreesInRangeAreAPosition)
{
    auto chicago = location::parseCoordinate("41.8781,-87.6298");
    ASSERT_TRUE(chicago);
    EXPECT_DOUBLE_EQ(chicago->latitude, 41.8781);
    EXPECT_DOUBLE_EQ(chicago->longitude, -87.6298);
    // Spaces around the numbers, a plus sign and a number without decimals are accepted.
    EXPECT_TRUE(location::parseCoordinate(" +40.7 , -74 "));
    // Latitude ends at 90 and longitude at 180, so 91 and 181 are each just out of range.
    for (const char* bad : {"", "41.8", "41.8,", ",1", "91,0", "0,181", "north,east", "1,2,3", "1;2"}) {
        EXPECT_FALSE(location::parseCoordinate(bad)) << bad;
    }
}

}  // namespace
