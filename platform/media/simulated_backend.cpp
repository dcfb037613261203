/*
 * Plays back manifests instead of media: a manifest states how an asset loads, stalls and fails,
 * and the item source turns that into buffer states, errors and flat-coloured frames. The backend
 * keeps manifests by URL under a mutex and gives each item source a copy of its own. Timed changes
 * go through the main queue, where they flip a flag and then call the item's callback, which can
 * read the new state. A stall clears only after bufferRanOut() has been called, since that call
 * starts its timer.
 */
#include "platform/media/simulated_backend.h"

#include <cmath>

#include "platform/foundation/json.h"
#include "platform/foundation/main_queue.h"
#include "platform/media/media_error.h"

namespace media {

namespace {

// Slack for comparing playback times, which may miss a manifest's value by a rounding error.
constexpr double kEpsilon = 1e-6;

class SimulatedItemSource final : public ItemSource {
public:
    SimulatedItemSource(SimulatedManifest manifest) : manifest_(std::move(manifest)) {}
    ~SimulatedItemSource() override
    {
        // The queued closures capture this, so they must not run after destruction.
        for (auto id : scheduled_) foundation::RunLoop::main().cancel(id);
    }

    void start(std::function<void()> changed) override
    {
        changed_ = std::move(changed);
        // Readiness goes through the queue even at zero delay, so changed_ is called for it as for
        // later changes.
        later(0, [this] { ready_ = true; });
    }

    ItemSourceState state() const override
    {
        ItemSourceState s;
        s.ready = ready_;
        // Until ready, the other fields keep their defaults.
        if (!ready_) return s;
        s.presentationSize = manifest_.hasVideo ? manifest_.size : PixelSize{};
        double buffered = manifest_.live ? std::numeric_limits<double>::infinity() : manifest_.duration;
        // The earliest obstacle wins: with duration 10, stallsAt 3 and failsAt 5, the buffer ends
        // at 3, then at 5 once the stall has cleared.
        if (manifest_.stallsAt && !stallCleared_) buffered = std::min(buffered, *manifest_.stallsAt);
        if (manifest_.failsAt) buffered = std::min(buffered, *manifest_.failsAt);
        s.bufferedUntil = buffered;
        s.bufferComplete = manifest_.live || buffered >= manifest_.duration - kEpsilon;
        return s;
    }

    // Position, rate and volume need no handling: state() depends on the manifest and the flags,
    // and frameAt() on the time it is given.
    void seek(double) override {}
    void setPlaying(bool, double) override {}
    void setVolume(float) override {}

    std::optional<foundation::Error> bufferRanOut(double seconds) override
    {
        // Failure is tested before the stall, so reaching failsAt returns the error without
        // starting a timer.
        if (manifest_.failsAt && seconds >= *manifest_.failsAt - kEpsilon)
            return mediaError(kMediaErrorNoLongerPlayable, "Cannot Play",
                              "The server stopped sending the stream at " + std::to_string(*manifest_.failsAt) + " s.");
        // Repeated calls during one stall start one timer; the flag is not reset, so an item
        // stalls at most once.
        if (!stallScheduled_) {
            stallScheduled_ = true;
            later(manifest_.stallSeconds, [this] { stallCleared_ = true; });
        }
        return std::nullopt;
    }

    std::optional<double> audioClock() const override { return std::nullopt; }

    std::shared_ptr<const VideoFrame> frameAt(double seconds) override
    {
        if (!manifest_.hasVideo || !ready_) return nullptr;
        // One picture a second, the same one until the next (as a decoder's queue hands out).
        const double second = std::floor(seconds);
        // Returning the same pointer lets a caller recognize an unchanged picture by identity.
        if (frame_ && frame_->time == second) return frame_;
        // A new frame is made rather than the old one repainted, as callers may still hold the old
        // one.
        auto frame = VideoFrame::make(SimulatedBackend::kFrameWidth, SimulatedBackend::kFrameHeight, second);
        // The red value wraps: second 300 gives 44.
        const auto red = static_cast<std::uint8_t>(static_cast<int>(second) % 256);
        for (int y = 0; y < frame->height; ++y)
            for (int x = 0; x < frame->width; ++x) frame->setPixel(x, y, red, 0xff, 0xff);
        frame_ = frame;
        return frame_;
    }

    void selectLegibleOption(const std::optional<MediaSelectionOption>& option) override { legible_ = option; }
    // The caption is the selected option's name at any time, so a caption on screen shows which
    // option is active.
    std::string captionAt(double) const override { return legible_ ? legible_->displayName : std::string(); }

private:
    // Runs the change on the main run loop after `seconds` of the shared clock, then tells the item.
    void later(double seconds, std::function<void()> change)
    {
        // The change runs before the callback, so a state() call made from the callback sees it.
        scheduled_.push_back(foundation::MainQueue::after(seconds, [this, change] {
            change();
            if (changed_) changed_();
        }));
    }

    SimulatedManifest manifest_;
    std::shared_ptr<VideoFrame> frame_;
    std::function<void()> changed_;
    std::vector<foundation::RunLoop::ItemId> scheduled_;
    bool ready_ = false;
    bool stallScheduled_ = false;
    bool stallCleared_ = false;
    std::optional<MediaSelectionOption> legible_;
};

}  // namespace

// Checks the members in a fixed order and stops at the first bad one, whose message is left in
// `error`; on success `error` is not touched.
std::optional<SimulatedManifest> SimulatedManifest::fromJson(const std::string& text, std::string& error)
{
    const auto parsed = foundation::parseJson(text);
    if (!parsed || !parsed.value->isDictionary()) {
        error = "a manifest is a JSON object";
        return std::nullopt;
    }
    const auto& v = *parsed.value;
    SimulatedManifest m;
    // A null member leaves the target alone, so the struct's default stands.
    auto number = [&](const char* key, double& target) {
        if (v[key].isNull()) return true;
        if (auto d = v[key].getDouble()) {
            target = *d;
            return true;
        }
        error = std::string("\"") + key + "\" must be a number";
        return false;
    };
    // Null is tested here as well because number() accepts it, which would turn a missing time
    // into a set 0.
    auto optionalNumber = [&](const char* key, std::optional<double>& target) {
        double value = 0;
        if (v[key].isNull()) return true;
        if (!number(key, value)) return false;
        target = value;
        return true;
    };
    auto flag = [&](const char* key, bool& target) {
        if (v[key].isNull()) return true;
        if (!v[key].isBool()) {
            error = std::string("\"") + key + "\" must be true or false";
            return false;
        }
        target = v[key].asBool();
        return true;
    };
    bool noVideo = false;
    if (!number("duration", m.duration) || !flag("playable", m.playable) || !flag("protected", m.hasProtectedContent) ||
        !flag("noVideo", noVideo) || !flag("live", m.live) || !optionalNumber("failsAt", m.failsAt) ||
        !optionalNumber("stallsAt", m.stallsAt) || !number("stallSeconds", m.stallSeconds) ||
        !number("loadsAfter", m.loadsAfter) || !flag("loadFails", m.loadFails))
        return std::nullopt;
    m.hasVideo = !noVideo;
    if (m.duration < 0 || m.stallSeconds < 0 || m.loadsAfter < 0) {
        error = "times are never negative";
        return std::nullopt;
    }
    // A size that is not an array of two is ignored, leaving 1280x720, whereas a mistyped number
    // or flag is refused.
    if (v["size"].isArray() && v["size"].asArray().size() == 2)
        m.size = {static_cast<int>(v["size"][0].asInteger()), static_cast<int>(v["size"][1].asInteger())};
    if (v["captions"].isArray())
        for (const auto& c : v["captions"].asArray()) {
            MediaSelectionOption option;
            option.language = c["language"].isString() ? c["language"].asString() : "";
            // Without a name the language serves as one, so {"language": "en"} is shown as "en".
            option.displayName = c["name"].isString() ? c["name"].asString() : option.language;
            option.characteristics = {kMediaCharacteristicLegible};
            m.captions.push_back(std::move(option));
        }
    return m;
}

void SimulatedBackend::addAsset(const std::string& url, SimulatedManifest manifest)
{
    std::lock_guard lock(mutex_);
    // Adding a URL again replaces its manifest for later lookups; item sources already made keep
    // their copy.
    assets_[url] = std::move(manifest);
}

// Returns a copy made under the lock, so callers can use it after the lock is released.
std::optional<SimulatedManifest> SimulatedBackend::manifest(const std::string& url) const
{
    std::lock_guard lock(mutex_);
    const auto it = assets_.find(url);
    return it == assets_.end() ? std::nullopt : std::optional<SimulatedManifest>(it->second);
}

void SimulatedBackend::loadAsset(const std::string& url, std::shared_ptr<const std::atomic<bool>>,
                                 std::function<void(AssetLoadResult)> done)
{
    const auto m = manifest(url);
    AssetLoadResult result;
    // An unknown URL and a manifest with loadFails give the same error; the latter still waits for
    // its loadsAfter.
    if (!m || m->loadFails) {
        result.error = mediaError(kMediaErrorContentIsUnavailable, "Cannot Open", "No media at " + url + ".");
    } else {
        AssetDescription d;
        d.playable = m->playable;
        d.hasProtectedContent = m->hasProtectedContent;
        // A live asset has an indefinite duration, whatever its manifest's duration says.
        d.duration = m->live ? MediaTime::indefiniteTime() : MediaTime::fromSeconds(m->duration, 600);
        if (m->hasVideo) d.tracks.push_back({kMediaTypeVideo, m->size});
        // An audio track is listed for every asset, so one without video still has a track.
        d.tracks.push_back({kMediaTypeAudio, {}});
        d.legible.options = m->captions;
        result.description = std::move(d);
    }
    foundation::MainQueue::after(m ? m->loadsAfter : 0, [done = std::move(done), result = std::move(result)] { done(result); });
}

std::unique_ptr<ItemSource> SimulatedBackend::makeItemSource(const std::string& url, const AssetDescription&)
{
    // An unknown URL gets the default manifest here, a 10 s video, rather than a failure.
    return std::make_unique<SimulatedItemSource>(manifest(url).value_or(SimulatedManifest{}));
}

}  // namespace media
