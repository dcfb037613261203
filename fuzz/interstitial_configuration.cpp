// The interstitial configuration: a documents copy of any content, with the
// package's copy beside it. The configuration is always read from a file; a
// copy that is no JSON object gives the package's configuration; every time
// and keyframe value is a finite number; a layer's first and last keyframes
// are those of its list for the three idioms and none for another.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_directory.h"
#include "platform/foundation/json.h"
#include "services/playback/interstitial_configuration_file.h"

using ovl_fuzz::require;

namespace {

// Gives the resources folder under OVL_SOURCE_DIR, or under the working directory when that
// variable is unset. The path is worked out on the first call and kept, so a later change to the
// environment has no effect.
const std::filesystem::path& packageDirectory()
{
    static const std::filesystem::path directory = [] {
        const char* source = std::getenv("OVL_SOURCE_DIR");
        return std::filesystem::path(source ? source : ".") / "resources";
    }();
    return directory;
}

// The pointers are borrowed from the configuration, which must outlive the returned list.
std::vector<const ovl::OVLInterstitialLayerConfiguration*> layersOf(const ovl::OVLInterstitialConfiguration& configuration)
{
    std::vector<const ovl::OVLInterstitialLayerConfiguration*> layers{
        configuration.backgroundLayer.get(),         configuration.horizonLineLayer.get(),
        configuration.leftTextItemLayer.get(),       configuration.topRightTextItemLayer.get(),
        configuration.bottomRightTextItemLayer.get(), configuration.imageSliceLayer.get()};
    for (const auto& bar : configuration.videoImageBars) layers.push_back(bar.get());
    for (const auto& bar : configuration.colorBars) layers.push_back(bar.get());
    // Absent layers are dropped, so callers may dereference every entry and the size counts only
    // layers present: two null single layers and three bars give 4 + 3 = 7.
    std::erase(layers, nullptr);
    return layers;
}

// The fields are listed by hand, so one added to the keyframe goes unchecked until it is added
// here too.
bool finite(const ovl::OVLKeyframe& keyframe)
{
    const float values[] = {keyframe.opacity, keyframe.positionX, keyframe.positionY, keyframe.boundsWidth,
                            keyframe.boundsHeight, keyframe.imageScale, keyframe.maskWidthMultiplier,
                            keyframe.maskPositionX, keyframe.maskPositionY, keyframe.maskBoundsWidth,
                            keyframe.maskBoundsHeight, keyframe.textImageOpacity, keyframe.textImagePositionX,
                            keyframe.textImagePositionY, keyframe.textImageImageScale,
                            keyframe.textImageMaskWidthMultiplier, keyframe.textImageMaskPositionX,
                            keyframe.textImageMaskPositionY};
    for (float value : values)
        if (!std::isfinite(value)) return false;
    return std::isfinite(keyframe.time);
}

// Compares addresses, not values: the getters must point into the layer's own list, and an equal
// copy would fail. With one keyframe, first and last are the same address.
void checkLayer(const ovl::OVLInterstitialLayerConfiguration& layer)
{
    for (int idiom : {ovl::OVLIdiomPhone, ovl::OVLIdiomPad, ovl::OVLIdiomTV}) {
        const auto* list = layer.keyframeCollection.keyframesForIdiom(idiom);
        // A null list and an empty one count alike, and front() and back() are undefined on an
        // empty list.
        const bool some = list != nullptr && !list->empty();
        require(layer.firstKeyframeForIdiom(idiom) == (some ? &list->front() : nullptr));
        require(layer.lastKeyframeForIdiom(idiom) == (some ? &list->back() : nullptr));
        if (list)
            for (const auto& keyframe : *list) require(finite(keyframe));
    }
    require(layer.firstKeyframeForIdiom(3) == nullptr && layer.lastKeyframeForIdiom(-1) == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path documents = ovl_fuzz::scratchDirectory("interstitial_configuration");
    // Nothing here creates the "none" folder, so this read falls back to the package's copy and
    // gives the baseline for later comparisons.
    static const ovl::OVLInterstitialConfigurationRef package =
        ovl::ovlReadInterstitialConfiguration(documents / "none", packageDirectory());
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the read below. Truncation keeps the tail of a longer earlier input from surviving.
    std::ofstream(documents / ovl::kOVLInterstitialConfigurationFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    const auto configuration = ovl::ovlReadInterstitialConfiguration(documents, packageDirectory());
    require(package->loadedFromFile && configuration->loadedFromFile);
    require(std::isfinite(configuration->duration));
    const auto parsed = foundation::parseJson(std::string(ovl_fuzz::text(data, size)));
    // Valid JSON such as [1] also lands here, while {} does not. Layers and attributes are
    // compared by count only.
    if (!parsed || !parsed.value->isDictionary()) {
        require(configuration->duration == package->duration);
        require(layersOf(*configuration).size() == layersOf(*package).size());
        require(configuration->allAPIProvidedAttributes.size() == package->allAPIProvidedAttributes.size());
    }
    for (const auto* layer : layersOf(*configuration)) checkLayer(*layer);
    // The comparisons bind tighter than the conditional, so just one of them is required: null for
    // an empty list, otherwise equality with its first entry.
    require(configuration->allAPIProvidedAttributes.empty()
                ? configuration->apiProvidedAttributes == nullptr
                : configuration->apiProvidedAttributes == configuration->allAPIProvidedAttributes.front());
    return 0;
}
