/*
 * Drives the video queue and the answered-artifact set through their public calls and checks
 * order, trimming, notifications and what survives the file form. Two queue tests attach a watch
 * that records what the observer and the update handler receive; it must be attached after the
 * set-up entries, so that only later changes are counted. The thread test runs on virtual time,
 * because changes made off the main thread wait there until the test advances the clock.
 */
#include <thread>

#include <gtest/gtest.h>

#include "services/data/artifact_user_data_model.h"
#include "services/data/model_converters.h"
#include "services/data/video_model.h"
#include "services/data/video_queue_model.h"
#include "platform/foundation/run_loop_virtual_time.h"

using foundation::Date;
using foundation::Value;
using ovl::OVLVideoQueueModel;

namespace {

std::vector<std::int64_t> idsOf(const Value& value)
{
    std::vector<std::int64_t> ids;
    for (const auto& v : value.asArray()) ids.push_back(v.asInteger());
    return ids;
}

// Records every ascending-IDs change (old → new) and every handler call.
struct QueueWatch {
    // The default member initialisers run before this body, so handler is already built when it is
    // handed over. Both callbacks capture this, so a watch must stay where it was constructed.
    explicit QueueWatch(const std::shared_ptr<OVLVideoQueueModel>& queue)
    {
        observation = queue->observe("ascendingVideoModelIDs",
                                     foundation::ObservingOptions::Old | foundation::ObservingOptions::New,
                                     [this](const foundation::Change& c) {
                                         // One pair per notification, old list first, so a test
                                         // can tell one combined change from two separate ones.
                                         changes.emplace_back(idsOf(c.oldValue), idsOf(c.newValue));
                                     });
        queue->setUpdateHandler(handler);
    }
    std::vector<std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>>> changes;
    std::vector<std::vector<std::int32_t>> handled;
    // Kept as a member because a test sets this same object a second time and expects no extra
    // call.
    OVLVideoQueueModel::UpdateHandler handler =
        OVLVideoQueueModel::makeUpdateHandler([this](const auto& ids) { handled.push_back(ids); });
    // Declared last, hence destroyed before the vectors its callback writes to.
    foundation::Observation observation;
};

}  // namespace

TEST(VideoQueue, ReAddingMovesTheVideoToTheNewestEndAndReplacesItsTitle)
{
    auto queue = OVLVideoQueueModel::initWithName("Favorite Videos");
    queue->addVideoWithID(1, Date(100));
    queue->addVideoWithID(2, Date(200));
    auto video = std::make_shared<ovl::OVLVideoModel>();
    video->populateUsingDefaultKeymapWithDictionary(Value::dictionary({{"id", 1}, {"title", "Harbour Lights"}}));
    queue->addVideoModel(*video);
    EXPECT_EQ(queue->queueEntries().at(1)->videoTitle(), std::optional<std::string>("Harbour Lights"));
    // addVideoModel takes no date, yet video 1 now stands ahead of video 2 with its Date(200):
    // adding again gives the entry a new, later date.
    EXPECT_EQ(queue->descendingVideoModelIDs(), (std::vector<std::int32_t>{1, 2}));

    QueueWatch watch(queue);
    ASSERT_EQ(watch.handled.size(), 1u);  // called once when set
    queue->setUpdateHandler(watch.handler);
    EXPECT_EQ(watch.handled.size(), 1u);  // the same handler again: not called

    queue->addVideoWithID(2);
    EXPECT_EQ(queue->queueEntries().size(), 2u);
    EXPECT_EQ(queue->descendingVideoModelIDs(), (std::vector<std::int32_t>{2, 1}));
    queue->addVideoWithID(1);
    // Adding by ID alone replaces the whole entry, so the title stored by addVideoModel is gone
    // and not carried over.
    EXPECT_FALSE(queue->queueEntries().at(1)->videoTitle());
    // Re-adding 2 turns the ascending order from 2, 1 into 1, 2; re-adding 1 turns it back. Each
    // add is one change, although it replaces an entry.
    ASSERT_EQ(watch.changes.size(), 2u);
    EXPECT_EQ(watch.changes[1].first, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(watch.changes[1].second, (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(watch.handled.back(), (std::vector<std::int32_t>{2, 1}));

    queue->removeVideoWithID(99);  // not queued: still notifies
    EXPECT_EQ(watch.changes.size(), 3u);
    // Four calls: one when the handler was set, two for the adds, one for the removal of 99.
    EXPECT_EQ(watch.handled.size(), 4u);
    EXPECT_FALSE(queue->dateForID(99));
    queue->removeAllVideoModels();
    EXPECT_TRUE(queue->ascendingVideoModelIDs().empty());
}

TEST(VideoQueue, ABoundedQueueTrimsTheOldestInsideTheSameChange)
{
    auto queue = OVLVideoQueueModel::initWithName("Recently Watched Videos");
    queue->setMaximumEntryCount(30);
    // The dates run from 1001 to 1030, so ascending order is also ID order and video 1 is the
    // first to be trimmed.
    for (int id = 1; id <= 30; ++id) queue->addVideoWithID(id, Date(1000 + id));
    QueueWatch watch(queue);

    queue->addVideoWithID(31, Date(2000));
    // Adding 31 also drops 1, and both arrive as one change: the observer never sees a list of 31
    // entries.
    ASSERT_EQ(watch.changes.size(), 1u);
    EXPECT_EQ(queue->queueEntries().size(), 30u);
    EXPECT_EQ(watch.changes[0].first.front(), 1);
    EXPECT_EQ(watch.changes[0].second.front(), 2);
    EXPECT_EQ(watch.changes[0].second.back(), 31);

    // An entry older than all of a full queue goes straight out again.
    queue->addVideoWithID(77, Date(5));
    // Date 5 is earlier than 1002, the earliest date left, so the newcomer itself is what the trim
    // removes.
    EXPECT_FALSE(queue->dateForID(77));
    EXPECT_EQ(queue->queueEntries().size(), 30u);

    // Lowering the maximum trims at once, silently; the same value does nothing.
    const auto changesBefore = watch.changes.size();
    queue->setMaximumEntryCount(10);
    // The queue held 2 to 31; keeping the latest ten leaves 22 to 31.
    EXPECT_EQ(queue->ascendingVideoModelIDs().front(), 22);
    EXPECT_EQ(queue->queueEntries().size(), 10u);
    queue->setMaximumEntryCount(10);
    EXPECT_EQ(watch.changes.size(), changesBefore);
}

TEST(VideoQueue, FileDictionaryRoundTripsToTheSecond)
{
    auto queue = OVLVideoQueueModel::initWithName("Favorite Videos");
    // The fraction is here to be lost: 1450000000.75 is written as text in whole seconds and reads
    // back as 1450000000.
    queue->addVideoWithID(7, Date(1450000000.75));
    queue->addVideoWithID(8, Date(1450000100));
    Value file = queue->dictionaryRepresentation();
    EXPECT_EQ(file["name"], Value("Favorite Videos"));
    EXPECT_EQ(file["maximumEntryCount"], Value(0));
    ASSERT_EQ(file["queueEntryDictionaries"].size(), 2u);
    const Value& entry = file["queueEntryDictionaries"][std::size_t{0}];
    EXPECT_TRUE(entry["videoTitle"].isNull());
    // The key is written with a null value, which isNull alone might not tell from a missing key.
    EXPECT_TRUE(entry.contains("videoTitle"));
    EXPECT_EQ(entry["date"], Value(ovl::gvn_stringFromDate(Date(1450000000))));

    auto read = OVLVideoQueueModel::initWithDictionary<OVLVideoQueueModel>(file);
    EXPECT_EQ(read->name(), "Favorite Videos");
    EXPECT_EQ(read->dateForID(7), Date(1450000000));
    EXPECT_EQ(read->dateForID(8), Date(1450000100));
    EXPECT_EQ(read->ascendingVideoModelIDs(), (std::vector<std::int32_t>{7, 8}));
}

TEST(VideoQueue, ReadingAFileKeepsOneEntryPerVideoTheLaterObjectWinning)
{
    // Numbers may come as text, as "0" and "5" do here, and an unknown key is ignored. Video 5
    // appears twice, once by number and once by text, and must end as one entry.
    Value file = Value::dictionary(
        {{"name", "Favorite Videos"},
         {"maximumEntryCount", "0"},
         {"queueEntryDictionaries",
          Value::array({Value::dictionary({{"videoID", 5}, {"videoTitle", "Old"}, {"date", "2016-03-01T20:00:00Z"}}),
                        Value::dictionary({{"videoID", "5"}, {"videoTitle", "New"}, {"date", "2016-03-02T20:00:00+01:00"}}),
                        Value::dictionary({{"videoID", 6}})})},
         {"unknown", true}});
    auto queue = OVLVideoQueueModel::initWithDictionary<OVLVideoQueueModel>(file);
    ASSERT_EQ(queue->queueEntries().size(), 2u);
    EXPECT_EQ(queue->queueEntries().at(5)->videoTitle(), std::optional<std::string>("New"));
    // 20:00 at an offset of +01:00 is 19:00 UTC, so the offset in the text has to be applied.
    EXPECT_EQ(queue->dateForID(5), ovl::gvn_dateFromString("2016-03-02T19:00:00Z"));
    EXPECT_FALSE(queue->dateForID(6));  // read without a date: it has none
    // An entry without a date sorts before the dated ones.
    EXPECT_EQ(queue->ascendingVideoModelIDs().front(), 6);
}

TEST(VideoQueue, ChangesFromAnotherThreadHappenOnTheMainQueue)
{
    foundation::ScopedVirtualTime time;
    auto queue = OVLVideoQueueModel::initWithName("Favorite Videos");
    bool changedOnMain = false;
    auto observation = queue->observe("ascendingVideoModelIDs", foundation::ObservingOptions::New,
                                      [&](const foundation::Change&) { changedOnMain = foundation::RunLoop::isMainThread(); });
    // Joining first guarantees that all three calls have been made before the checks below.
    std::thread([&] {
        queue->addVideoWithID(3);
        queue->addVideoWithID(4);
        queue->removeVideoWithID(3);
    }).join();
    // Nothing has changed yet: the calls only queued their work for the main thread.
    EXPECT_TRUE(queue->queueEntries().empty());
    // Runs the queued work in the order of the calls. Were the removal of 3 to run before its add,
    // 3 would stay in the queue.
    time.advance(0);
    EXPECT_TRUE(changedOnMain);
    EXPECT_EQ(queue->ascendingVideoModelIDs(), std::vector<std::int32_t>{4});
}

TEST(ArtifactUserData, TheSetterAddsAndTheOperationsNotify)
{
    auto model = std::make_shared<ovl::OVLArtifactUserDataModel>();
    model->setName("Artifact User Data");
    model->addArtifactID(4);
    int changes = 0;
    auto observation = model->observe("allAnsweredArtifactIDs", foundation::ObservingOptions::New,
                                      [&](const foundation::Change&) { ++changes; });
    model->setAnsweredArtifactIDs({1, 2});
    // The setter merges into the set: 4 was there before and stays beside 1 and 2.
    EXPECT_EQ(model->allAnsweredArtifactIDs(), (std::set<std::uint32_t>{1, 2, 4}));
    model->removeArtifactID(2);
    model->addArtifactID(9);
    // The two changes are the removal of 2 and the addition of 9; the setter itself did not
    // notify.
    EXPECT_EQ(changes, 2);

    auto read = ovl::OVLObjectModel::initWithDictionary<ovl::OVLArtifactUserDataModel>(model->dictionaryRepresentation());
    EXPECT_EQ(read->name(), "Artifact User Data");
    EXPECT_EQ(read->allAnsweredArtifactIDs(), (std::set<std::uint32_t>{1, 4, 9}));
    read->removeAllArtifactIDs();
    EXPECT_TRUE(read->answeredArtifactIDs().empty());
}
