/*
 * Gives media tests a repeatable world: a virtual clock, a fresh simulated back-end and a log of
 * item notices. Tests register a scripted manifest and get an item for it, hand the item to a
 * player, advance the clock and then read the player's state or the log. Nothing in the script
 * moves unless the test advances the time.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/media/external_output.h"
#include "platform/media/queue_player.h"
#include "platform/media/simulated_backend.h"

namespace media {

// A test on the virtual clock with the simulated back-end installed, and a
// record of the item notices posted meanwhile (name, item, clock time).
class SimulatedMedia : public ::testing::Test {
protected:
    struct Notice {
        std::string name;
        // Kept only to compare identity; it does not keep the item alive.
        const foundation::Object* item;
        double at;
        foundation::Dictionary userInfo;
    };

    void SetUp() override
    {
        backend_ = std::make_shared<SimulatedBackend>();
        setMediaBackend(backend_);
        ExternalOutput::shared().reset();
        for (const char* name : {kPlayerItemDidPlayToEndTimeNotification, kPlayerItemFailedToPlayToEndTimeNotification,
                                 kPlayerItemPlaybackStalledNotification})
            tokens_.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
                name, nullptr,
                [this, name](const foundation::Notification& n) {
                    // Times are stored relative to the fixture's start, so a test can compare them
                    // with the seconds it has advanced.
                    notices_.push_back({name, n.object.get(), time_.now() - start_, n.userInfo});
                },
                nullptr));
    }
    void TearDown() override
    {
        // The observers capture this fixture, so they are let go before it is torn down further.
        tokens_.clear();
        setMediaBackend(nullptr);
    }

    std::shared_ptr<PlayerItem> item(const std::string& name, SimulatedManifest manifest)
    {
        // The asset has to be known to the back-end under this address before an item looks it up.
        backend_->addAsset("sim://" + name, std::move(manifest));
        return PlayerItem::withURL("sim://" + name);
    }
    static SimulatedManifest lasting(double seconds)
    {
        SimulatedManifest m;
        m.duration = seconds;
        return m;
    }
    std::vector<Notice> noticesNamed(const std::string& name) const
    {
        std::vector<Notice> found;
        for (const auto& n : notices_)
            if (n.name == name) found.push_back(n);
        return found;
    }
    double elapsed() const { return time_.now() - start_; }

    // Declared before start_, because members are initialised in order of declaration and start_
    // reads this clock.
    foundation::ScopedVirtualTime time_;
    const double start_ = time_.now();
    std::shared_ptr<SimulatedBackend> backend_;
    std::vector<foundation::NotificationToken> tokens_;
    std::vector<Notice> notices_;
};

}  // namespace media
