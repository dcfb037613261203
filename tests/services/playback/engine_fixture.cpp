/*
 * Supplies playback tests with a simulated media back-end, a recorder of delegate calls and an
 * engine already wired to both. A test creates entries, which registers their manifests with the
 * simulator, and starts them with play. The engine then asks the back-end for assets and item
 * sources, and its delegate calls end up as text in the recorder, where the test checks them next
 * to the player's queue. Construction installs the back-end before the engine is made, and
 * destruction releases the engine before the back-end is removed.
 */
#include "tests/services/playback/engine_fixture.h"

#include <algorithm>

namespace ovl::test {

namespace {

// Passes everything to the simulated pipeline, except that a stall becomes
// a failure with the platform's unknown error.
class UnknownErrorSource final : public media::ItemSource {
public:
    // Takes sole ownership of the wrapped source, which must not be null because the forwarding
    // methods use it unchecked.
    explicit UnknownErrorSource(std::unique_ptr<media::ItemSource> inner) : inner_(std::move(inner)) {}
    // The callback goes straight to the inner source, so changes are announced by it and state()
    // reads the same object.
    void start(std::function<void()> changed) override { inner_->start(std::move(changed)); }
    media::ItemSourceState state() const override { return inner_->state(); }
    void seek(double seconds) override { inner_->seek(seconds); }
    void setPlaying(bool playing, double rate) override { inner_->setPlaying(playing, rate); }
    void setVolume(float volume) override { inner_->setVolume(volume); }
    // Does not ask the inner source. Returning an error is what turns the stall into a failure,
    // whatever the position passed in.
    std::optional<foundation::Error> bufferRanOut(double) override
    {
        return media::mediaError(media::kMediaErrorUnknown, "The operation could not be completed");
    }
    std::optional<double> audioClock() const override { return inner_->audioClock(); }
    std::shared_ptr<const media::VideoFrame> frameAt(double seconds) override { return inner_->frameAt(seconds); }
    void selectLegibleOption(const std::optional<media::MediaSelectionOption>& option) override
    {
        inner_->selectLegibleOption(option);
    }
    std::string captionAt(double seconds) const override { return inner_->captionAt(seconds); }

private:
    std::unique_ptr<media::ItemSource> inner_;
};

// A null entry gives the text "null", so an unexpected call is recorded as "willBeginVideo:null"
// and does not crash the test.
std::string identifierOf(const OVLPlaybackEntryRef& entry)
{
    return entry ? std::to_string(entry->videoIdentifier) : std::string("null");
}

}  // namespace

std::unique_ptr<media::ItemSource> TestBackend::makeItemSource(const std::string& url,
                                                               const media::AssetDescription& description)
{
    // The simulator builds the source in both cases, and the wrapper is added only when the whole
    // URL matches. A URL must therefore be in unknownErrorURLs before its item source is made.
    auto source = simulated.makeItemSource(url, description);
    if (unknownErrorURLs.count(url)) return std::make_unique<UnknownErrorSource>(std::move(source));
    return source;
}

// Fills the shared delegate with handlers that capture this recorder, so the recorder must stay in
// place for as long as the engine can call them. Calls about an entry become "name:identifier" and
// the others just the name, all in one list, which keeps their relative order.
void DelegateRecorder::recordAll()
{
    auto note = [this](const char* call) {
        return [this, call](OVLVideoPlaybackManager&, const OVLPlaybackEntryRef& entry) {
            calls.push_back(std::string(call) + ":" + identifierOf(entry));
        };
    };
    auto plain = [this](const char* call) {
        return [this, call](OVLVideoPlaybackManager&) { calls.emplace_back(call); };
    };
    delegate->willBeginRenderedInterstitial = note("willBeginInterstitial");
    delegate->didFinishRenderedInterstitial = note("didFinishInterstitial");
    delegate->willBeginVideo = note("willBeginVideo");
    delegate->didFinishVideo = note("didFinishVideo");
    delegate->failedToFinishRenderedInterstitial = [this](OVLVideoPlaybackManager&, const OVLPlaybackEntryRef& entry,
                                                          const foundation::Error& error) {
        calls.push_back("failedInterstitial:" + identifierOf(entry));
        errors.push_back(error);
    };
    delegate->failedToFinishVideo = [this](OVLVideoPlaybackManager&, const OVLPlaybackEntryRef& entry,
                                           const std::optional<foundation::Error>& error) {
        calls.push_back("failedVideo:" + identifierOf(entry));
        // A missing error is stored as a default one, so each failure adds exactly one element and
        // the errors stay in step with the failure lines.
        errors.push_back(error.value_or(foundation::Error()));
    };
    delegate->playbackManagerBeganStallRecoveryAttempt = plain("beganStallRecovery");
    delegate->willStartPictureInPicture = plain("willStartPictureInPicture");
    delegate->didStartPictureInPicture = plain("didStartPictureInPicture");
    delegate->willStopPictureInPicture = plain("willStopPictureInPicture");
    delegate->didStopPictureInPicture = plain("didStopPictureInPicture");
    delegate->pictureInPictureDidFailWithError = [this](OVLVideoPlaybackManager&, const foundation::Error& error) {
        calls.emplace_back("pictureInPictureDidFail");
        errors.push_back(error);
    };
}

// Keeps the completion without running it, so the test decides when the native interstitial is
// over by calling the stored function. The completions are stored in the order of the
// presentations.
void DelegateRecorder::answerNativeInterstitials()
{
    delegate->presentNativeInterstitial = [this](OVLVideoPlaybackManager&, bool animated, const OVLPlaybackEntryRef& entry,
                                                 const OVLInterstitialAttributesRef&, std::function<void()> completion) {
        calls.push_back(std::string(animated ? "presentNativeAnimated:" : "presentNative:") + identifierOf(entry));
        nativeCompletions.push_back(std::move(completion));
    };
}

// Answers at once, inside the delegate call, with the value fixed here. Calling this again
// replaces the handler and so changes the answer.
void DelegateRecorder::answerRestoration(bool restored)
{
    delegate->restoreVideoPlayerViewForPictureInPictureStop =
        [this, restored](OVLVideoPlaybackManager&, const std::shared_ptr<OVLVideoPlayerView>&,
                         std::function<void(bool)> completion) {
            calls.emplace_back("restoreVideoPlayerView");
            completion(restored);
        };
}

int DelegateRecorder::count(const std::string& call) const
{
    // Compares whole lines, so a call about an entry needs its suffix: "didFinishVideo:12" is
    // found, while "didFinishVideo" alone counts zero.
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

EngineTest::EngineTest()
{
    // Comes before the engine is made, so that no other back-end serves it.
    media::setMediaBackend(backend);
    media::ExternalOutput::shared().reset();
    ovl_setSystemVersion("10.0");
    engine = OVLVideoPlaybackManager::make();
    // Reads the member at each call, so a list changed with setList is seen the next time the
    // engine asks for its entries.
    datasource->orderedPlaybackEntries = [this] { return entries; };
    engine->setDatasource(datasource);
    engine->setDelegate(recorder.delegate);
    recorder.recordAll();
}

EngineTest::~EngineTest()
{
    // Unloading happens while the back-end, the data source and the recorder still exist, since it
    // may still call them. The reset drops only the fixture's reference, so a test that keeps its
    // own copy of the pointer keeps the engine alive.
    engine->unloadEnqueuedData();
    engine.reset();
    media::ExternalOutput::shared().reset();
    media::setMediaBackend(nullptr);
}

void EngineTest::addToBackend(const OVLPlaybackEntryRef& entry, media::SimulatedManifest manifest)
{
    // The key is the address held by the entry, not the text it was made from, because the entry
    // may have added a query and the simulator must know the URL that is really loaded.
    backend->simulated.addAsset(entry->contentURL->absoluteString(), manifest);
}

OVLPlaybackEntryRef EngineTest::entry(std::int64_t identifier, const std::string& name, media::SimulatedManifest manifest,
                                      const std::string& category)
{
    auto made = OVLVideoPlaybackEntry::playbackEntry(identifier, "sim://" + name + "/master.m3u8", "The " + name + " hour",
                                                     category,
                                                     foundation::Url::parse("https://www.orvandelyte.example/videos/" +
                                                                            name + "/" + std::to_string(identifier)));
    addToBackend(made, manifest);
    return made;
}

void EngineTest::play(std::vector<OVLPlaybackEntryRef> list, std::size_t start)
{
    setList(std::move(list));
    engine->reloadData();
    // The list has been moved into the member, so the start entry is taken from there. The start
    // must be a valid index, which rules out an empty list.
    engine->moveToPlaybackEntry(entries[start]);
}

std::string EngineTest::shipDefaultInterstitial(const std::string& fileName, double seconds, std::optional<double> stallsAt)
{
    const auto path = ui::resourceDirectory() / "OVL_Included_Default_Interstitials" / fileName;
    // The content is only a placeholder that makes the file exist. What plays is the simulated
    // asset registered below under the file's URL, with the given length and, if set, the stall
    // position.
    writeFile(path, "movie");
    media::SimulatedManifest manifest;
    manifest.duration = seconds;
    manifest.stallsAt = stallsAt;
    backend->simulated.addAsset(foundation::Url::fileURLWithPath(path.string()).absoluteString(), manifest);
    // Returns the plain file path, while the simulator's key is the file URL.
    return path.string();
}

// Lists the player's items in order as "type:identifier", for example "Default-Interstitial:12".
// The cast result is used unchecked, so the queue must hold only the engine's own kind of item.
std::vector<std::string> EngineTest::queue() const
{
    std::vector<std::string> items;
    for (const auto& queued : engine->player()->items()) {
        auto item = asOVLPlayerItem(queued);
        items.push_back(item->ovl_contentTypeString() + ":" + std::to_string(item->ovl_contentID()));
    }
    return items;
}

}  // namespace ovl::test
