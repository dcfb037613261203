// media_slow_link_benchmark: plays the demo clip "workshop-hour" (10 s, five
// 2 s segments over HLS from loopback) through the media stand-in on the real
// clock while the demo service misbehaves, and prints what a viewer sees: the
// real time from the request to the first picture, the stalls, how long the
// stalled notice comes after the picture stops, where playback resumes, and
// how the item ends. Run headless: OVL_AUDIO=silent.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/media_error.h"
#include "platform/media/queue_player.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

using foundation::Value;
using Clock = std::chrono::steady_clock;

struct Scenario {
    const char* name;
    std::vector<Value> faults;
    double releaseAfter = 0;  // seconds after the request: releases held requests (0: none held)
};

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs one scenario without blocking until the clip is over: it turns the main run loop in short
// passes and after each compares the item's current frame with the last one seen, while the
// observers only record notices.
void play(const channel_service::ChannelServiceProcess& service, const Scenario& scenario)
{
    // The service process is shared by all scenarios, so faults left by the one before must go
    // first.
    service.control(Value::dictionary({{"action", "clearFaults"}}));
    for (const auto& fault : scenario.faults) service.control(fault);
    auto& center = foundation::NotificationCenter::defaultCenter();
    const auto start = Clock::now();
    auto item = media::PlayerItem::withURL(service.baseURL() + "/videos/clips/workshop-hour/master.m3u8");
    auto player = media::QueuePlayer::withItems({item});
    std::vector<double> stallNotices;
    bool ended = false, failed = false;
    std::string failure;
    // Declared after the variables the observers capture by reference, so the tokens are destroyed
    // before them.
    std::vector<foundation::NotificationToken> tokens;
    tokens.push_back(center.addObserver(media::kPlayerItemPlaybackStalledNotification, nullptr,
                                        [&](const foundation::Notification&) { stallNotices.push_back(since(start)); }, nullptr));
    tokens.push_back(center.addObserver(media::kPlayerItemDidPlayToEndTimeNotification, nullptr,
                                        [&](const foundation::Notification&) { ended = true; }, nullptr));
    tokens.push_back(center.addObserver(media::kPlayerItemFailedToPlayToEndTimeNotification, nullptr,
                                        [&](const foundation::Notification&) { failed = true; }, nullptr));
    player->play();
    // A firstPicture of -1 means none yet, and is printed as -1.00 if no picture ever comes.
    double firstPicture = -1, lastChange = 0, pictureAt = 0;
    // Holding the last frame keeps its address from being reused, so a different pointer does mean
    // a different frame.
    std::shared_ptr<const media::VideoFrame> shown;
    // pictureStopped, notice and resumedWhen are seconds since the request; picture, position and
    // resumedAt are seconds in the clip. The two resumed fields stay -1 until a new picture
    // arrives.
    struct Stop {
        double pictureStopped, notice, picture, position, resumedAt = -1, resumedWhen = -1;
    };
    std::vector<Stop> stops;
    bool released = scenario.releaseAfter <= 0;
    auto& loop = foundation::RunLoop::main();
    // The 90 s limit ends a run that neither finishes nor fails, and leaves room for the 40 s
    // hold.
    while (!ended && !failed && item->status() != media::PlayerItemStatus::Failed && since(start) < 90) {
        // The predicate is never true, so a pass lasts until its 0.005 s limit, which also sets
        // how finely picture changes are timed.
        loop.runUntil([] { return false; }, 0.005);
        const double now = since(start);
        if (!released && now >= scenario.releaseAfter) {
            service.control(Value::dictionary({{"action", "clearFaults"}}));
            released = true;
        }
        const auto frame = item->currentFrame();
        if (frame && frame != shown) {
            if (firstPicture < 0) firstPicture = now;
            if (!stops.empty() && stops.back().resumedAt < 0) {
                stops.back().resumedAt = frame->time;
                stops.back().resumedWhen = now;
            }
            shown = frame;
            lastChange = now;
            pictureAt = frame->time;
        }
        // Checked after the frame, so a picture that arrives in the same pass as the notice counts
        // as the last one before the stop, not as the resumption.
        if (stallNotices.size() > stops.size())
            stops.push_back({lastChange, stallNotices.back(), pictureAt, player->currentTime().seconds()});
    }
    // The failure reason in the user info is preferred; without one the general description is
    // printed, and without an error nothing.
    if (const auto error = item->error()) {
        const auto reason = error->userInfo().find(media::kMediaErrorFailureReasonKey);
        failure = reason == error->userInfo().end() ? error->localizedDescription() : reason->second.asString();
    }
    if (ended)
        std::printf("%s\n  first picture %.2f s after the request; played to the end %.2f s after it\n", scenario.name,
                    firstPicture, since(start));
    else
        std::printf("%s\n  first picture %.2f s after the request; %s %.2f s after it at position %.2f s: %s\n",
                    scenario.name, firstPicture, failed || item->error() ? "failed" : "still playing", since(start),
                    player->currentTime().seconds(), failure.c_str());
    // A picture last changed at 5.20 s and a notice at 5.45 s print +0.25 s. A stop with no later
    // picture prints -1.00 for both resumed values.
    for (const auto& s : stops)
        std::printf("  stall: the picture stopped %.2f s after the request (picture %.2f s, position %.2f s), the stalled "
                    "notice %+.2f s after that; the next picture %.2f s after the request, at %.2f s\n",
                    s.pictureStopped, s.picture, s.position, s.notice - s.pictureStopped, s.resumedWhen, s.resumedAt);
    player->pause();
}

}  // namespace

int main()
{
    const channel_service::ChannelServiceProcess service;
    const std::string base = "/videos/clips/workshop-hour/";
    auto fault = [&](const std::string& path, foundation::Dictionary rule) {
        rule.emplace("action", "setFault");
        rule.emplace("path", path);
        return Value(std::move(rule));
    };
    // Only the held row sets releaseAfter: play clears its faults 40 s after the request, while
    // the other rows keep theirs for the whole run.
    const std::vector<Scenario> scenarios{
        {"no fault", {}},
        {"every request delayed 1 s", {fault("*", {{"delayMs", 1000}})}},
        {"every request delayed 1.5 s", {fault("*", {{"delayMs", 1500}})}},
        {"segment002.ts delayed 5 s", {fault(base + "segment002.ts", {{"delayMs", 5000}, {"times", 1}})}},
        {"segment002.ts 40 s late (held, every try)", {fault(base + "segment002.ts", {{"hold", true}})}, 40},
        {"segment002.ts truncated (every try)", {fault(base + "segment002.ts", {{"body", "truncate"}})}},
        {"segment002.ts cut short (every try)", {fault(base + "segment002.ts", {{"body", "cut"}})}},
    };
    for (const auto& scenario : scenarios) play(service, scenario);
    return 0;
}
