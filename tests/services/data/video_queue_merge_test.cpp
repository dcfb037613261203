#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <variant>

#include <gtest/gtest.h>

#include "services/data/video_queue_merge.h"

// Devices of one account syncing one queue through a simulated zone, on a
// virtual clock, with every order of delivery the network can produce:
// answers reordered, delivered twice or lost, devices restarted, clocks
// skewed. After the traffic calms down every device must hold, for every
// video, the version with the later date of all the changes ever made to it.

using ovl::OVLQueueEntryVersion;
using ovl::OVLVideoQueueMerge;

namespace {

struct Stored {
    OVLQueueEntryVersion version;
    std::string tag;
};

// The zone: records with change tags, saved all or nothing, and a history
// of changes that a pull reads from a position on.
struct Zone {
    std::map<std::int32_t, Stored> records;
    std::map<std::int32_t, int> changedAt;
    int sequence = 0;
};

struct SaveAnswer {
    std::vector<std::pair<std::int32_t, Stored>> saved;
    std::vector<std::pair<std::int32_t, Stored>> conflicts;
};
struct PullAnswer {
    std::vector<std::pair<std::int32_t, Stored>> changed;
    int token = 0;
};
using Answer = std::variant<SaveAnswer, PullAnswer>;

SaveAnswer save(Zone& zone, const std::vector<OVLVideoQueueMerge::Save>& saves)
{
    SaveAnswer answer;
    for (const auto& s : saves) {
        auto it = zone.records.find(s.videoID);
        if (it != zone.records.end() && s.encodedSystemFields != it->second.tag)
            answer.conflicts.emplace_back(s.videoID, it->second);
    }
    if (!answer.conflicts.empty()) return answer;
    for (const auto& s : saves) {
        Stored stored{s.version, std::to_string(++zone.sequence)};
        zone.records[s.videoID] = stored;
        zone.changedAt[s.videoID] = zone.sequence;
        answer.saved.emplace_back(s.videoID, stored);
    }
    return answer;
}

PullAnswer pull(const Zone& zone, int token)
{
    PullAnswer answer{{}, zone.sequence};
    for (const auto& [videoID, at] : zone.changedAt)
        if (at > token) answer.changed.emplace_back(videoID, zone.records.at(videoID));
    return answer;
}

struct Device {
    std::shared_ptr<ovl::OVLVideoQueueCloudSyncStateModel> state =
        ovl::OVLVideoQueueCloudSyncStateModel::initWithName("FavoriteVideosZone_FavoriteVideo_sync_state");
    std::map<std::int32_t, std::int64_t> queue;  // video ID -> entry second
    int token = 0;
    std::deque<Answer> inbox;
    std::int64_t clockSkew = 0;
    std::size_t maximum = 0;  // entries the queue keeps (0: no bound)

    OVLVideoQueueMerge merge()
    {
        return OVLVideoQueueMerge(*state, [this](std::int32_t videoID, const OVLQueueEntryVersion& version) {
            if (version.removed) queue.erase(videoID);
            else put(videoID, version.milliseconds);
        });
    }
    // As the queue does: an entry beyond the bound drops the earliest (in the
    // same second the lower video ID).
    void put(std::int32_t videoID, std::int64_t seconds)
    {
        queue[videoID] = seconds;
        while (maximum > 0 && queue.size() > maximum) {
            auto earliest = std::min_element(queue.begin(), queue.end(), [](const auto& a, const auto& b) {
                return std::pair(a.second, a.first) < std::pair(b.second, b.first);
            });
            queue.erase(earliest);
        }
    }
    // As the syncer does after its changes: the queue shows the latest
    // entries of the merged versions, so one pushed out comes back when a
    // newer one goes.
    void refill()
    {
        if (maximum == 0) return;
        for (const auto& [videoID, seconds] : merge().boundedEntries(maximum)) put(videoID, seconds);
    }
    void receive(const Answer& answer)
    {
        auto m = merge();
        if (auto* saved = std::get_if<SaveAnswer>(&answer)) {
            for (const auto& [id, stored] : saved->saved) m.saved(id, stored.version, stored.tag);
            for (const auto& [id, stored] : saved->conflicts) m.conflicted(id, stored.version, stored.tag);
        } else {
            const auto& pulled = std::get<PullAnswer>(answer);
            for (const auto& [id, stored] : pulled.changed) m.pulled(id, stored.version, stored.tag);
            token = pulled.token;
        }
        refill();
    }
    // Quit and launch again: the state goes through its file form; answers
    // on the way are lost.
    void restart()
    {
        auto file = state->dictionaryRepresentation();
        state = ovl::OVLObjectModel::initWithDictionary<ovl::OVLVideoQueueCloudSyncStateModel>(file);
        ASSERT_TRUE(state);
        inbox.clear();
    }
};

struct Conditions {
    const char* name;
    int devices;
    std::int64_t maximumSkew;  // seconds a device's clock may be off, either way
    bool flaky;                // reordered, repeated and lost answers
    bool restarts;
    std::size_t maximum = 0;  // the queue's bound (0: none)
};

class Simulation {
public:
    Simulation(const Conditions& conditions, std::uint64_t seed) : conditions_(conditions), random_(seed)
    {
        devices_.resize(static_cast<std::size_t>(conditions.devices));
        for (auto& device : devices_) {
            device.maximum = conditions.maximum;
            if (conditions.maximumSkew) device.clockSkew = pick(-conditions.maximumSkew, conditions.maximumSkew);
        }
    }

    void run(int changesPerDevice)
    {
        int changes = 0;
        const int total = changesPerDevice * conditions_.devices;
        while (changes < total) {
            now_ += pick(0, 3);
            Device& device = devices_[static_cast<std::size_t>(pick(0, conditions_.devices - 1))];
            const int action = static_cast<int>(pick(0, 99));
            if (action < 30) {
                change(device);
                ++changes;
            } else if (action < 45) {
                device.inbox.push_back(save(zone_, device.merge().saves()));
            } else if (action < 60) {
                device.inbox.push_back(pull(zone_, device.token));
            } else if (action < 90) {
                deliverOne(device);
            } else if (action < 95 && conditions_.flaky) {
                if (!device.inbox.empty()) device.inbox.erase(device.inbox.begin() + pickIndex(device.inbox.size()));
            } else if (action < 98 && conditions_.restarts) {
                device.restart();
            }
        }
        calmDown();
    }

    void expectConverged(std::uint64_t seed) const
    {
        // The latest-dated queued videos, as many as the bound allows.
        std::vector<std::pair<std::int64_t, std::int32_t>> queued;
        for (const auto& [videoID, version] : latest_)
            if (!version.removed) queued.emplace_back(version.milliseconds, videoID);
        std::sort(queued.begin(), queued.end(), std::greater<>());
        if (conditions_.maximum > 0 && queued.size() > conditions_.maximum) queued.resize(conditions_.maximum);
        std::map<std::int32_t, std::int64_t> expected;
        for (const auto& [seconds, videoID] : queued) expected[videoID] = seconds;
        for (std::size_t i = 0; i < devices_.size(); ++i) {
            const Device& device = devices_[i];
            EXPECT_EQ(device.queue, expected) << conditions_.name << " seed " << seed << " device " << i;
            EXPECT_TRUE(device.state->pendingVideoIDs().empty()) << conditions_.name << " seed " << seed;
        }
        for (const auto& [videoID, version] : latest_) {
            auto it = zone_.records.find(videoID);
            ASSERT_NE(it, zone_.records.end()) << conditions_.name << " seed " << seed << " video " << videoID;
            EXPECT_EQ(it->second.version, version) << conditions_.name << " seed " << seed << " video " << videoID;
        }
    }

private:
    std::int64_t pick(std::int64_t low, std::int64_t high)
    {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
    }
    std::size_t pickIndex(std::size_t size) { return static_cast<std::size_t>(pick(0, static_cast<std::int64_t>(size) - 1)); }

    // A viewer adds, re-dates or removes one of a few videos; the date is the
    // device's clock, a little off now and then.
    void change(Device& device)
    {
        const auto videoID = static_cast<std::int32_t>(pick(1, 8));
        const std::int64_t date = now_ + device.clockSkew + pick(-2, 2);
        const bool shown = device.queue.contains(videoID);
        const OVLQueueEntryVersion made{date, shown && pick(0, 1) == 0};
        // An entry the bound pushes out is no change of its own.
        if (made.removed) device.queue.erase(videoID);
        else device.put(videoID, date);
        const OVLQueueEntryVersion version = device.merge().localChange(videoID, made, made.removed || !shown);
        device.refill();
        auto& latest = latest_[videoID];
        if (!latest_seen_[videoID] || version.supersedes(latest)) latest = version;
        latest_seen_[videoID] = true;
    }

    void deliverOne(Device& device)
    {
        if (device.inbox.empty()) return;
        const std::size_t index = conditions_.flaky ? pickIndex(device.inbox.size()) : 0;
        const Answer answer = device.inbox[index];
        const bool repeat = conditions_.flaky && pick(0, 9) == 0;
        if (!repeat) device.inbox.erase(device.inbox.begin() + static_cast<std::ptrdiff_t>(index));
        device.receive(answer);
    }

    // The network is calm again: every device pushes and pulls, its answers
    // in order, until no change is pending anywhere.
    void calmDown()
    {
        for (int round = 0; round < 10; ++round) {
            for (auto& device : devices_) {
                while (!device.inbox.empty()) {
                    device.receive(device.inbox.front());
                    device.inbox.pop_front();
                }
                device.receive(save(zone_, device.merge().saves()));
                device.receive(pull(zone_, device.token));
            }
        }
    }

    Conditions conditions_;
    std::mt19937_64 random_;
    std::vector<Device> devices_;
    Zone zone_;
    std::int64_t now_ = 1'700'000'000;
    std::map<std::int32_t, OVLQueueEntryVersion> latest_;
    std::map<std::int32_t, bool> latest_seen_;
};

}  // namespace

TEST(VideoQueueMerge, TheLaterDateOfEveryVideoWinsOnEveryDevice)
{
    const Conditions table[] = {
        {"two devices, clocks in step", 2, 0, false, false},
        {"two devices, skewed clocks", 2, 3600, false, false},
        {"two devices, flaky network", 2, 0, true, false},
        {"two devices, skew, flaky, restarts", 2, 90, true, true},
        {"three devices, skew, flaky, restarts", 3, 600, true, true},
        {"two devices, bounded to 4", 2, 0, false, false, 4},
        {"two devices, bounded to 3, skew, flaky, restarts", 2, 90, true, true, 3},
        {"three devices, bounded to 5, skew, flaky, restarts", 3, 600, true, true, 5},
    };
    for (const auto& conditions : table) {
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            Simulation simulation(conditions, seed);
            simulation.run(60);
            simulation.expectConverged(seed);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(VideoQueueMerge, InTheSameMillisecondARemovalWins)
{
    EXPECT_TRUE((OVLQueueEntryVersion{10, true}).supersedes({10, false}));
    EXPECT_FALSE((OVLQueueEntryVersion{10, false}).supersedes({10, true}));
    EXPECT_FALSE((OVLQueueEntryVersion{10, true}).supersedes({10, true}));
    EXPECT_TRUE((OVLQueueEntryVersion{11, false}).supersedes({10, true}));
}
