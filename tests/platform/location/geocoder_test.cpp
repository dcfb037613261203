/*
 * Looks up postal codes by address and by coordinate against the table in the source tree's
 * resources, and reads a small hand-written table to check the parser. The fixture points the
 * resource directory at the source tree, and its two helpers start a lookup, turn the main run
 * loop once and return what the completion recorded. Completions arrive through the run loop, so
 * an answer is empty until the loop has turned.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/foundation/bundle.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/location/geocoder.h"
#include "platform/location/location_manager.h"

namespace {

using location::Geocoder;
using location::Placemark;
using location::PostalCodeTable;

struct Answer {
    bool arrived = false;
    std::vector<Placemark> places;
    std::optional<foundation::Error> error;
};

// The completion holds a reference to the answer, so the answer must outlive the lookup. The
// helpers ensure this by turning the run loop before they return.
Geocoder::Completion recordInto(Answer& answer)
{
    return [&answer](const std::vector<Placemark>& places, const std::optional<foundation::Error>& error) {
        answer = {true, places, error};
    };
}

class ShippedTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* source = std::getenv("OVL_SOURCE_DIR");
        // A skip in SetUp keeps the test body from running, but TearDown still runs.
        if (!source) GTEST_SKIP() << "OVL_SOURCE_DIR is not set (run through ctest)";
        foundation::setResourceDirectory(std::filesystem::path(source) / "resources");
    }
    void TearDown() override { foundation::setResourceDirectory({}); }

    foundation::ScopedVirtualTime time;

    Answer geocode(const std::string& address)
    {
        Answer answer;
        Geocoder().geocodeAddressString(address, recordInto(answer));
        EXPECT_FALSE(answer.arrived) << "the completion ran inside the call";
        // Advancing by zero runs what is already due without moving the clock.
        foundation::RunLoop::main().advance(0);
        EXPECT_TRUE(answer.arrived);
        return answer;
    }

    Answer reverse(double latitude, double longitude)
    {
        Answer answer;
        Geocoder().reverseGeocodeLocation({{latitude, longitude}}, recordInto(answer));
        foundation::RunLoop::main().advance(0);
        EXPECT_TRUE(answer.arrived);
        return answer;
    }
};

TEST_F(ShippedTableTest, ForwardLookupsGiveThePlaceOfTheCodeTheAddressNames)
{
    struct Case {
        const char* address;
        const char* postalCode;  // nullptr: nothing found
        const char* country;
    };
    // Surrounding white space is ignored and a ZIP+4 code is cut to its first five digits. A
    // Canadian code is matched in upper case by its first three characters, so "k1a 0b1" finds
    // K1A. A well-formed code that the table lacks, such as 99999, fails just like a malformed
    // one.
    const Case cases[] = {
        {"10001", "10001", "US"},         {"  10001 \n", "10001", "US"}, {"60614-2301", "60614", "US"},
        {"k1a 0b1", "K1A", "CA"},         {"1000", nullptr, ""},         {"1000a", nullptr, ""},
        {"", nullptr, ""},                {"99999", nullptr, ""},        {"10001-", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto answer = geocode(c.address);
        if (!c.postalCode) {
            // Finding nothing is reported as an empty list together with an error, not as either
            // alone.
            EXPECT_TRUE(answer.places.empty());
            ASSERT_TRUE(answer.error);
            EXPECT_EQ(answer.error->code(), location::kGeocodeErrorFoundNoResult);
            continue;
        }
        ASSERT_EQ(answer.places.size(), 1u);
        EXPECT_FALSE(answer.error);
        EXPECT_EQ(answer.places[0].postalCode, c.postalCode);
        EXPECT_EQ(answer.places[0].isoCountryCode, c.country);
    }
}

TEST_F(ShippedTableTest, TheTableHoldsRealCentrePoints)
{
    auto answer = geocode("10001");
    ASSERT_EQ(answer.places.size(), 1u);
    EXPECT_EQ(answer.places[0].locality, "New York");
    // The tolerance of 1e-4 degrees is about 11 metres of latitude.
    EXPECT_NEAR(answer.places[0].location.coordinate.latitude, 40.7484, 1e-4);
    EXPECT_NEAR(answer.places[0].location.coordinate.longitude, -73.9967, 1e-4);
    EXPECT_GT(PostalCodeTable::shipped().size(), 40000u);
}

TEST_F(ShippedTableTest, ReverseLookupsGiveTheNearestAreaOrAPlaceWithoutPostalCode)
{
    auto manhattan = reverse(40.7480, -73.9960);
    ASSERT_EQ(manhattan.places.size(), 1u);
    EXPECT_EQ(manhattan.places[0].postalCode, "10001");
    EXPECT_EQ(manhattan.places[0].isoCountryCode, "US");

    // With several codes at the same distance the answer must still be one fixed code, here 30301.
    auto sharedCentre = reverse(33.8444, -84.4741);
    ASSERT_EQ(sharedCentre.places.size(), 1u);
    EXPECT_EQ(sharedCentre.places[0].postalCode, "30301") << "thirty Atlanta codes share this centre";

    // A point far from every area is no error: one placemark comes back that keeps the requested
    // coordinate but has no postal code and an empty country.
    auto atlantic = reverse(35.0, -40.0);
    ASSERT_EQ(atlantic.places.size(), 1u);
    EXPECT_FALSE(atlantic.places[0].postalCode);
    EXPECT_EQ(atlantic.places[0].isoCountryCode, "");
    EXPECT_DOUBLE_EQ(atlantic.places[0].location.coordinate.latitude, 35.0);
}

TEST(PostalCodeTableTest, UnreadableLinesAreSkipped)
{
    auto file = std::filesystem::temp_directory_path() / ("postal-codes-" + std::to_string(::getpid()) + ".tsv");
    // The first line is the one that counts. The others have a latitude that is not a number, too
    // few fields, and an empty postal code, and each must be dropped without ending the read.
    std::ofstream(file) << "30301\t33.7490\t-84.3880\tAtlanta\tGA\tUS\n"
                           "30302\tnorth\t-84.3880\tAtlanta\tGA\tUS\n"
                           "truncated\t1.0\n"
                           "\t1.0\t2.0\tNowhere\tXX\tUS\n";
    auto table = PostalCodeTable::read(file);
    std::filesystem::remove(file);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_TRUE(table.find("30301"));
    EXPECT_FALSE(table.find("30302"));
}

}  // namespace
