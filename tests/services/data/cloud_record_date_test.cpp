#include <cmath>
#include <limits>

#include "platform/cloud/record_operations.h"
#include "tests/services/data/two_devices.h"

using foundation::Date;

// A record whose date lies beyond the 64-bit seconds of the time line is
// taken like a record without a date: queued now on both devices.
TEST_F(TwoDevicesTest, ARecordDatedBeyondTheTimeLineIsQueuedNow)
{
    enableBoth();
    auto other = cloud::Device::make((root.path() / "cloud").string(), "viewer");
    std::vector<cloud::Record> records;
    const double dates[] = {1e300, -1e300, std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 3; ++i) {
        records.emplace_back("FavoriteVideo", cloud::RecordID{std::to_string(91 + i), cloud::ZoneID{"FavoriteVideosZone"}});
        records.back().setObject("date", foundation::Value(Date(dates[i])));
    }
    auto save = std::make_shared<cloud::ModifyRecordsOperation>(records, std::vector<cloud::RecordID>{});
    save->database = std::make_shared<cloud::Database>(other);
    foundation::OperationQueue queue;
    queue.addOperation(save);
    queue.waitUntilAllOperationsAreFinished();

    for (std::int32_t id : {91, 92, 93}) {
        ASSERT_TRUE(waitUntil([&] { return phone.favourites()->dateForID(id).has_value(); })) << id;
        EXPECT_LT(std::fabs(phone.favourites()->dateForID(id)->timeIntervalSince(Date::now())), 60) << id;
    }
}
