/*
 * Replays seeded random edits of favourites on several installations that share one cloud account,
 * then compares what they end up with. For each seed a `Viewers` object builds the installations,
 * `play` turns sync on and performs the edits, and `expectConverged` waits for agreement; the
 * calls must come in that order. One random engine supplies the clock offsets, the edits and the
 * pauses, so a seed named in a failure message brings back the same draws. Device and zone are
 * both reduced to a `Favourites` map, which makes the final check a plain comparison.
 */
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "platform/cloud/sqlite_account_store.h"
#include "tests/services/data/two_devices.h"
#include "tests/platform/cloud/dropping_backend.h"
#include "tests/platform/cloud/postgres_test_server.h"

using foundation::Date;

// Two and three real syncers of one account, on the stand-in store and on
// PostgreSQL, driven the way viewers drive them: favourites toggled (twice
// in one millisecond now and then) and re-dated on devices whose clocks are
// off by up to half a minute, while connections drop. Nothing but pushes and
// the syncers' own retries carries the changes; once the connections hold,
// every device shows the same favourites, and the zone holds them too.

namespace {

enum class Store { Sqlite, Postgres };

using Favourites = std::map<std::int32_t, std::int64_t>;  // video → milliseconds

Favourites favouritesOf(Installation& installation)
{
    Favourites out;
    auto queue = installation.favourites();
    // The ids come from the same queue that is asked for the dates, so the date is dereferenced
    // unchecked. Rounding to whole milliseconds lets dates with tiny floating-point differences
    // compare equal: 12.3456 s and 12.34561 s both give 12346.
    for (auto videoID : queue->ascendingVideoModelIDs())
        out[videoID] = std::llround(queue->dateForID(videoID)->timeIntervalSince1970() * 1000);
    return out;
}

std::string describe(const Favourites& favourites)
{
    std::ostringstream out;
    for (const auto& [videoID, milliseconds] : favourites) out << videoID << "@" << milliseconds << " ";
    return out.str();
}

// What the zone holds queued.
Favourites zoneOf(const std::shared_ptr<cloud::Device>& device)
{
    Favourites out;
    auto page = device->store()->fetchChanges(cloud::ZoneID{"FavoriteVideosZone"}, std::nullopt, 1000);
    // A failed fetch looks like an empty zone, which the final comparison reports as a mismatch
    // unless the device has no favourites either.
    if (!page) return out;
    for (const auto& record : page->changed) {
        // A record may stay in the zone with a non-zero "removed" field and then counts as absent,
        // as does one without a date. A missing "removed" field means the favourite is present.
        auto removed = record.objectForKey("removed").getInteger();
        auto date = record.objectForKey("date").getDate();
        if (date && !(removed && *removed))
            out[std::stoi(record.recordID().recordName)] = std::llround(date->timeIntervalSince1970() * 1000);
    }
    return out;
}

// One run for one seed. `backends_[i]` belongs to `installations_[i]`, so `play` can drop the
// connections of the device it picked by the same index.
class Viewers {
public:
    Viewers(Store store, int devices, unsigned seed) : random_(seed), seed_(seed)
    {
        std::shared_ptr<const cloud::StoreBackend> inner;
        std::string account = "viewer";
        if (store == Store::Postgres) {
            std::string whyNot;
            auto* server = PostgresTestServer::shared(whyNot);
            // Leaves `installations_` empty, which `available` reports. `play` must not run then,
            // as it would pick from zero devices.
            if (!server) return;
            inner = server->backend();
            account = server->createAccount("viewer");
        } else {
            inner = std::make_shared<cloud::SqliteBackend>((root_.path() / "cloud").string());
        }
        std::uniform_real_distribution<double> skew(-30, 30);
        for (int i = 0; i < devices; ++i) {
            // Each device gets its own dropping wrapper around the shared backend, so one can lose
            // connections while the others keep theirs.
            backends_.push_back(std::make_shared<DroppingBackend>(inner));
            auto device = cloud::Device::make(backends_.back(), account);
            device->setClockOffset(skew(random_));
            installations_.push_back(
                std::make_unique<Installation>(root_.path(), "device" + std::to_string(i), std::move(device)));
        }
    }
    bool available() const { return !installations_.empty(); }

    void play(int steps)
    {
        for (auto& installation : installations_) installation->provider->enableCloudSync();
        ASSERT_TRUE(bounded::runMainLoopUntil([&] { return allIdle(); })) << "seed " << seed_;
        for (int step = 0; step < steps; ++step) {
            const std::size_t index = pick(installations_.size());
            Installation& installation = *installations_[index];
            // Just six ids, so different devices often edit the same video and their changes
            // conflict.
            const auto videoID = static_cast<std::int32_t>(1 + pick(6));
            switch (pick(10)) {
            case 0: case 1: case 2: case 3: case 4: toggle(installation, videoID); break;
            // The main loop does not run between the two toggles. A favourite ends up present
            // again with a new date, and a video that was none ends up absent again.
            case 5: case 6:
                toggle(installation, videoID);
                toggle(installation, videoID);
                break;
            case 7:
                if (installation.favourites()->dateForID(videoID))
                    installation.favourites()->addVideoWithID(videoID, installation.device->now());
                break;
            // Seed 2 at step 17 passes 217; with 40 steps a run, no two runs pass the same number.
            case 8: backends_[index]->dropShare(0.3, seed_ * 100 + static_cast<unsigned>(step)); break;
            default: backends_[index]->dropShare(0, 0); break;
            }
            foundation::RunLoop::main().runUntil([] { return false; }, static_cast<double>(pick(15)) / 1000);
        }
        // A device may still be dropping connections from its last draw, and the wait for
        // convergence needs them to hold.
        for (auto& backend : backends_) backend->dropShare(0, 0);
    }

    void expectConverged()
    {
        const bool converged = bounded::runMainLoopUntil(
            [&] {
                // Both conditions are tested together: devices can be idle with differing
                // favourites, or agree while a change is still on its way.
                if (!allIdle()) return false;
                const Favourites first = favouritesOf(*installations_.front());
                for (auto& installation : installations_)
                    if (favouritesOf(*installation) != first) return false;
                return true;
            });
        std::ostringstream shown;
        for (auto& installation : installations_) shown << "[" << describe(favouritesOf(*installation)) << "] ";
        ASSERT_TRUE(converged) << "seed " << seed_ << ": " << shown.str();
        EXPECT_EQ(zoneOf(installations_.front()->device), favouritesOf(*installations_.front())) << "seed " << seed_;
    }

private:
    // Both bounds are inclusive, so `pick(6)` gives 0 to 5. `count` must be at least 1, because 0
    // - 1 wraps around to a huge bound.
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }
    void toggle(Installation& installation, std::int32_t videoID)
    {
        auto favourites = installation.favourites();
        if (favourites->dateForID(videoID)) favourites->removeVideoWithID(videoID);
        else favourites->addVideoWithID(videoID, installation.device->now());
    }
    bool allIdle()
    {
        for (auto& installation : installations_)
            if (!installation->idle()) return false;
        return true;
    }
    // Declared before the installations and so destroyed after them, which keeps their directory
    // in place while they shut down.
    TemporaryDirectory root_;
    std::mt19937 random_;
    unsigned seed_;
    std::vector<std::shared_ptr<DroppingBackend>> backends_;
    std::vector<std::unique_ptr<Installation>> installations_;
};

struct Conditions {
    const char* name;
    Store store;
    int devices;
    unsigned seeds;
};

void playAll(const std::vector<Conditions>& table)
{
    for (const auto& conditions : table) {
        for (unsigned seed = 1; seed <= conditions.seeds; ++seed) {
            Viewers viewers(conditions.store, conditions.devices, seed);
            if (!viewers.available()) GTEST_SKIP() << "the PostgreSQL server binaries are not installed";
            SCOPED_TRACE(conditions.name);
            viewers.play(40);
            viewers.expectConverged();
            // A fatal assertion inside `play` or `expectConverged` returns from that method alone,
            // so the failure is looked up here to stop at the first bad seed.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace

TEST(WholeSync, RandomTogglesWithSkewAndDroppedConnectionsConvergeOnTheStandInStore)
{
    playAll({{"two devices", Store::Sqlite, 2, 3}, {"three devices", Store::Sqlite, 3, 2}});
}

TEST(WholeSync, RandomTogglesWithSkewAndDroppedConnectionsConvergeOnPostgres)
{
    playAll({{"two devices", Store::Postgres, 2, 2}, {"three devices", Store::Postgres, 3, 2}});
}
