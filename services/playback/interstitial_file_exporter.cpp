/*
 * Turns a prepared layer drawer into a movie file in two stages. The first loads the blank clip,
 * repeats it to the wanted length and places the drawer's root layer over it; the second exports
 * that composition to a temporary file and renames it to the target. Both stages finish through
 * main-queue blocks, and the blocks themselves keep the exporter alive until then. The drawer
 * needs its root layer and configuration before the export starts, which is the order
 * ovlComposeInterstitialMovie follows.
 */
#include "services/playback/interstitial_file_exporter.h"

#include <cmath>
#include <filesystem>
#include <random>

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/media/asset.h"
#include "platform/media/export_session.h"

namespace ovl {

namespace fs = std::filesystem;

namespace {

std::string uuidString()
{
    std::random_device device;
    std::mt19937_64 random(device());
    const std::uint64_t high = random(), low = random();
    char text[40];
    // Laid out as a version 4 UUID: the third group starts with 4, and the fourth lies between
    // 8000 and BFFF because its top two bits are forced to 10. The 36 characters and the
    // terminator fit in the 40-byte buffer.
    std::snprintf(text, sizeof text, "%08X-%04X-4%03X-%04X-%012llX", unsigned(high >> 32), unsigned((high >> 16) & 0xFFFF),
                  unsigned(high & 0xFFF), unsigned(0x8000 | (low >> 48 & 0x3FFF)),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

foundation::Error compositionError(const std::string& why)
{
    return foundation::Error::withDescription(kOVLInterstitialExporterErrorDomain, kOVLInterstitialExporterCompositionError,
                                              "The interstitial's composition could not be built: " + why);
}

}  // namespace

std::string OVLVideoInterstitialFileExporter::blankClipPath() { return (foundation::resourceDirectory() / "blank_1080p.mp4").string(); }

std::shared_ptr<OVLVideoInterstitialFileExporter> OVLVideoInterstitialFileExporter::initWithLayerDrawer(
    OVLInterstitialLayerDrawerRef drawer)
{
    auto exporter = std::make_shared<OVLVideoInterstitialFileExporter>();
    exporter->layerDrawer_ = std::move(drawer);
    // An exporter without a drawer is still returned; buildCompositionThen later reports it as a
    // composition error.
    if (!exporter->layerDrawer_) return exporter;
    auto& drawerRef = *exporter->layerDrawer_;
    // Render mode is forced whatever the caller chose. The duration is copied just once, so a
    // configuration set on the drawer afterwards does not change the movie's length.
    drawerRef.realTimeMode = false;
    exporter->overallDuration = drawerRef.interstitialConfiguration()->duration;
    return exporter;
}

void OVLVideoInterstitialFileExporter::buildCompositionThen(std::function<void(std::optional<foundation::Error>)> done)
{
    // layer() is null until setLayerSize has been called. The failures in these two checks reach
    // `done` before this method returns, unlike the later ones, which come from a queued block.
    if (!layerDrawer_ || !layerDrawer_->layer()) return done(compositionError("no drawer with a root layer"));
    if (!layerDrawer_->interstitialConfiguration()->loadedFromFile || overallDuration <= 0)
        return done(compositionError("no usable interstitial configuration"));
    auto asset = media::Asset::withURL(blankClipPath());
    // The weak pointer adds no ownership of its own. During an export `done` holds the exporter,
    // so the lock below succeeds.
    std::weak_ptr<OVLVideoInterstitialFileExporter> weak = weak_from_this();
    asset->loadValuesAsynchronously({media::kAssetKeyTracks, media::kAssetKeyDuration}, [weak, asset, done] {
        foundation::MainQueue::async([weak, asset, done] {
            auto self = weak.lock();
            if (!self) return;
            const auto root = self->layerDrawer_->layer();
            const ui::Size size = root->bounds().size;
            auto composition = std::make_shared<media::MutableComposition>();
            composition->naturalSize = {static_cast<int>(size.width), static_cast<int>(size.height)};
            const double clip = asset->duration().seconds();
            // Written as a negation so that NaN is refused along with zero and negative lengths. A
            // zero length would keep the loop below from advancing.
            if (!(clip > 0)) return done(compositionError("the blank clip " + blankClipPath() + " cannot be read"));
            // Whole clips end to end, the last one cut to end at the duration.
            const double end = self->videoTimeRange().duration;
            // With a clip of 2 seconds and an end of 5, pieces of 2, 2 and 1 seconds go in at 0, 2
            // and 4. The small tolerance stops rounding error in the cursor from adding a sliver
            // at the end.
            for (double cursor = 0; cursor < end - 1e-9; cursor += clip) {
                const double length = std::min(clip, end - cursor);
                foundation::Error error;
                // Piece lengths are rounded to whole frames at 30 per second, as in
                // videoTimeRange: 1.01 seconds is 30.3 frames and becomes 30 frames, or 1 second.
                if (!composition->insertTimeRange({0, std::round(length * 30) / 30}, asset, cursor, &error)) {
                    foundation::logf(foundation::LogLevel::Error, "%s", error.description().c_str());
                    return done(compositionError(error.description()));
                }
            }
            // The drawer's root over the blank picture, both centred in the
            // parent; neither has a background colour of its own.
            media::VideoComposition video;
            video.renderSize = composition->naturalSize;
            video.frameDuration = media::MediaTime::make(1, 30);
            video.renderScale = 1.0;
            video.parentLayer = ui::Layer::make();
            video.parentLayer->setFrame({{0, 0}, size});
            video.videoLayer = ui::Layer::make();
            video.videoLayer->setAnchorPoint({0.5, 0.5});
            video.videoLayer->setFrame({{0, 0}, size});
            video.videoLayer->setPosition({size.width / 2, size.height / 2});
            root->setAnchorPoint({0.5, 0.5});
            root->setPosition({size.width / 2, size.height / 2});
            // The order matters: the blank picture goes in first and the drawer's root second,
            // which puts the root on top.
            video.parentLayer->addSublayer(video.videoLayer);
            video.parentLayer->addSublayer(root);
            // Stored only after every insertion succeeded, so a failed build leaves the members as
            // they were.
            self->composition_ = composition;
            self->videoComposition_ = video;
            done(std::nullopt);
        });
    });
}

void OVLVideoInterstitialFileExporter::composeVideoToURL(const std::string& targetPath,
                                                         std::function<void(const std::string&)> success,
                                                         std::function<void(const foundation::Error&)> failure)
{
    // This strong reference travels through the blocks below, so the caller may drop the exporter
    // as soon as this method returns.
    auto self = shared_from_this();
    buildCompositionThen([self, targetPath, success, failure](std::optional<foundation::Error> built) {
        if (built) {
            foundation::logf(foundation::LogLevel::Error, "%s", built->description().c_str());
            if (failure) failure(*built);
            return;
        }
        const fs::path target(targetPath);
        // The temporary file shares the target's directory so that the final rename stays on one
        // file system, and it keeps the target's extension.
        const fs::path temporary = target.parent_path() / (uuidString() + target.extension().string());
        foundation::logf("Exporting to movie file: %s", targetPath.c_str());
        std::error_code code;
        // A leftover that cannot be deleted is only logged; the export goes on and reports its own
        // error if it fails.
        if (fs::exists(temporary, code) && !fs::remove(temporary, code))
            foundation::logf("Error deleting existing temp file at %s: %s", temporary.c_str(), code.message().c_str());
        auto session = std::make_shared<media::ExportSession>(self->composition_, media::kExportPreset1920x1080);
        session->timeRange = self->videoTimeRange();
        session->videoComposition = self->videoComposition_;
        session->outputFileType = media::kFileTypeMPEG4;
        session->outputURL = temporary.string();
        // The drawer is started before the session so that its layers are already animating when
        // they are composited. Its completion only logs; the session's completion decides the
        // outcome.
        self->layerDrawer_->startPlayingWithCompletion([] { foundation::log("Layer Drawer played."); });
        // The block captures the session, which keeps it alive until its error has been read on
        // the main queue.
        session->exportAsynchronously([self, session, target, temporary, success, failure] {
            foundation::MainQueue::async([self, session, target, temporary, success, failure] {
                std::error_code ignored;
                if (const auto error = session->error()) {
                    fs::remove(temporary, ignored);
                    foundation::logf(foundation::LogLevel::Error, "Export Failed: %s. Error Code: %lld",
                                     error->description().c_str(), static_cast<long long>(error->code()));
                    if (failure) failure(*error);
                    return;
                }
                // Kept apart from `ignored`, because removing the temporary file would otherwise
                // overwrite the rename error reported below.
                std::error_code moved;
                fs::rename(temporary, target, moved);
                if (moved) {
                    fs::remove(temporary, ignored);
                    if (failure) failure(foundation::Error::withDescription("NSCocoaErrorDomain", moved.value(), moved.message()));
                    return;
                }
                if (success) success(target.string());
            });
        });
    });
}

void ovlComposeInterstitialMovie(const OVLInterstitialAttributesRef& attributes, const std::string& targetPath,
                                 std::function<void(const std::string&)> success,
                                 std::function<void(const foundation::Error&)> failure)
{
    // This changes the caller's object, which must not be null, and has to come before the drawer
    // reads layerSize from it.
    attributes->setLayerSize({1920, 1080});
    auto drawer = OVLVideoInterstitialLayerDrawer::make();
    // The idiom must be set before setLayerSize, which picks the background image for it.
    drawer->idiom = OVLIdiomTV;
    drawer->realTimeMode = false;
    drawer->setLayerSize(attributes->layerSize);
    auto exporter = OVLVideoInterstitialFileExporter::initWithLayerDrawer(drawer);
    // The attributes come after the root layer exists, since setting them resets the layers drawn
    // under it.
    drawer->setApiProvidedAttributes(attributes, false);
    exporter->composeVideoToURL(targetPath, std::move(success), std::move(failure));
}

}  // namespace ovl
