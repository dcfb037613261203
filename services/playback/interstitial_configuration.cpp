/*
 * Reads the interstitial's layout from a JSON dictionary into a tree of model objects. The
 * top-level parse creates an object for each layer and bar; each of these reads the members common
 * to all layers and then its own, with keyframes kept in separate lists per device kind. The tree
 * can then be asked, by idiom, for a layer's first and last keyframe. Optional parts stay null or
 * none when their JSON is absent, which keeps "not given" apart from "given with defaults".
 * Parsing expects a fresh object, because the bar lists are appended to.
 */
#include "services/playback/interstitial_configuration.h"

#include <utility>

#include "services/playback/interstitial_json.h"

namespace ovl {

namespace {

using FloatMember = float OVLKeyframe::*;

// Pairs a JSON key with the member it fills, so that OVLKeyframe::parseJSONDictionary can read the
// float members in one loop. A new float member needs a row here or it keeps 0; the time and the
// curve name have other types and are read separately.
const std::pair<const char*, FloatMember> kKeyframeFloats[] = {
    {"opacity", &OVLKeyframe::opacity},
    {"position_x", &OVLKeyframe::positionX},
    {"position_y", &OVLKeyframe::positionY},
    {"bounds_width", &OVLKeyframe::boundsWidth},
    {"bounds_height", &OVLKeyframe::boundsHeight},
    {"image_scale", &OVLKeyframe::imageScale},
    {"mask_width_multiplier", &OVLKeyframe::maskWidthMultiplier},
    {"mask_position_x", &OVLKeyframe::maskPositionX},
    {"mask_position_y", &OVLKeyframe::maskPositionY},
    {"mask_bounds_width", &OVLKeyframe::maskBoundsWidth},
    {"mask_bounds_height", &OVLKeyframe::maskBoundsHeight},
    {"text_image_opacity", &OVLKeyframe::textImageOpacity},
    {"text_image_position_x", &OVLKeyframe::textImagePositionX},
    {"text_image_position_y", &OVLKeyframe::textImagePositionY},
    {"text_image_image_scale", &OVLKeyframe::textImageImageScale},
    {"text_image_mask_width_multiplier", &OVLKeyframe::textImageMaskWidthMultiplier},
    {"text_image_mask_position_x", &OVLKeyframe::textImageMaskPositionX},
    {"text_image_mask_position_y", &OVLKeyframe::textImageMaskPositionY},
};

// Lists are read element by element; an element that is not an object is skipped.
template <class Make>
void forEachObject(const foundation::Array* list, Make make)
{
    if (!list) return;
    for (const auto& element : *list)
        if (const auto* object = element.getDictionary()) make(*object);
}

// None means that the key holds no array; an array without objects gives an empty list instead. An
// array of an object, the number 7 and another object gives two keyframes, in array order.
std::optional<std::vector<OVLKeyframe>> keyframeList(const foundation::Dictionary& json, const char* key)
{
    const auto* list = jsonArray(json, key);
    if (!list) return std::nullopt;
    std::vector<OVLKeyframe> keyframes;
    forEachObject(list, [&](const foundation::Dictionary& object) {
        keyframes.push_back(OVLKeyframe::initWithJSONDictionary(&object));
    });
    return keyframes;
}

// A null result means that the key holds no object. An empty object still creates a layer, with
// default values.
template <class Configuration>
std::shared_ptr<Configuration> layerIn(const foundation::Dictionary& json, const char* key)
{
    const auto* object = jsonObject(json, key);
    return object ? Configuration::initWithJSONDictionary(object) : nullptr;
}

}  // namespace

OVLKeyframe OVLKeyframe::initWithJSONDictionary(const foundation::Dictionary* json)
{
    OVLKeyframe keyframe;
    if (json) keyframe.parseJSONDictionary(*json);
    return keyframe;
}

void OVLKeyframe::parseJSONDictionary(const foundation::Dictionary& json)
{
    readJsonDouble(json, "time", time);
    readJsonString(json, "outbound_animation_curve", outboundAnimationCurve);
    for (const auto& [key, member] : kKeyframeFloats) readJsonFloat(json, key, this->*member);
}

// Each list is assigned even when its key is missing, so parsing again replaces the earlier lists
// or clears them to none.
void OVLKeyframeCollection::parseJSONDictionary(const foundation::Dictionary& json)
{
    iPad = keyframeList(json, "ipad");
    iPhone = keyframeList(json, "iphone");
    tv = keyframeList(json, "tv");
}

const std::vector<OVLKeyframe>* OVLKeyframeCollection::keyframesForIdiom(int idiom) const
{
    const std::optional<std::vector<OVLKeyframe>>* list = nullptr;
    switch (idiom) {
    case OVLIdiomPhone: list = &iPhone; break;
    case OVLIdiomPad: list = &iPad; break;
    case OVLIdiomTV: list = &tv; break;
    default: return nullptr;
    }
    // The first star reaches the optional to test it, the second its vector. The pointer leads
    // into this collection, so it must not be used after the collection is gone or parsed again.
    return *list ? &**list : nullptr;
}

void OVLInterstitialImageEnhancementConfiguration::parseJSONDictionary(const foundation::Dictionary& json)
{
    readJsonFloat(json, "saturation", saturation);
    readJsonFloat(json, "brightness", brightness);
    readJsonFloat(json, "contrast", contrast);
}

void OVLInterstitialBlurConfiguration::parseJSONDictionary(const foundation::Dictionary& json)
{
    readJsonColor(json, "tint_color", tintColor);
    readJsonFloat(json, "radius", blurRadius);
    readJsonFloat(json, "saturation_delta_factor", saturationDeltaFactor);
    readJsonString(json, "mask_image_name", maskImageName);
}

void OVLInterstitialLayerConfiguration::parseJSONDictionary(const foundation::Dictionary& json)
{
    readJsonString(json, "identifier", identifier);
    readJsonBool(json, "enabled", enabled);
    // Without a "keyframes" object the collection is left as it was, which for a new layer means
    // no list for any idiom.
    if (const auto* keyframes = jsonObject(json, "keyframes")) keyframeCollection.parseJSONDictionary(*keyframes);
}

// Null covers three cases: an idiom outside 0 to 2, no list for the idiom, and an empty list. The
// emptiness check is needed because front() on an empty vector is undefined.
const OVLKeyframe* OVLInterstitialLayerConfiguration::firstKeyframeForIdiom(int idiom) const
{
    const auto* list = keyframeCollection.keyframesForIdiom(idiom);
    return list && !list->empty() ? &list->front() : nullptr;
}

// With a single keyframe this is the same element that firstKeyframeForIdiom returns.
const OVLKeyframe* OVLInterstitialLayerConfiguration::lastKeyframeForIdiom(int idiom) const
{
    const auto* list = keyframeCollection.keyframesForIdiom(idiom);
    return list && !list->empty() ? &list->back() : nullptr;
}

std::shared_ptr<OVLInterstitialImageLayerConfiguration> OVLInterstitialImageLayerConfiguration::initWithJSONDictionary(
    const foundation::Dictionary* json)
{
    return modelFromJSON<OVLInterstitialImageLayerConfiguration>(json);
}

void OVLInterstitialImageLayerConfiguration::parseJSONDictionary(const foundation::Dictionary& json)
{
    // The override replaces the base version, so without this call the identifier, the keyframes
    // and the enabled flag would go unread and a new layer would stay disabled.
    OVLInterstitialLayerConfiguration::parseJSONDictionary(json);
    if (const auto* enhancement = jsonObject(json, "image_enhancement")) {
        // Starts from fresh defaults, so members missing from the object are 0. An empty object
        // therefore gives an enhancement with saturation 0, while an absent one leaves the
        // optional as it was, none in a new layer.
        imageEnhancementConfiguration.emplace();
        imageEnhancementConfiguration->parseJSONDictionary(*enhancement);
    }
    if (const auto* blur = jsonObject(json, "blur")) {
        blurConfiguration.emplace();
        blurConfiguration->parseJSONDictionary(*blur);
    }
}

std::shared_ptr<OVLInterstitialColorBarLayerConfiguration>
OVLInterstitialColorBarLayerConfiguration::initWithJSONDictionary(const foundation::Dictionary* json)
{
    return modelFromJSON<OVLInterstitialColorBarLayerConfiguration>(json);
}

void OVLInterstitialColorBarLayerConfiguration::parseJSONDictionary(const foundation::Dictionary& json)
{
    OVLInterstitialLayerConfiguration::parseJSONDictionary(json);
    readJsonColor(json, "tint_color", tintColor);
    readJsonBool(json, "text_image_enabled", textImageEnabled);
}

std::shared_ptr<OVLInterstitialTextItemLayerConfiguration>
OVLInterstitialTextItemLayerConfiguration::initWithJSONDictionary(const foundation::Dictionary* json)
{
    return modelFromJSON<OVLInterstitialTextItemLayerConfiguration>(json);
}

void OVLInterstitialTextItemLayerConfiguration::parseJSONDictionary(const foundation::Dictionary& json)
{
    OVLInterstitialLayerConfiguration::parseJSONDictionary(json);
    readJsonString(json, "font_name", fontName);
    readJsonColor(json, "font_color", fontColor);
    readJsonFloat(json, "font_alpha", fontAlpha);
    readJsonFloat(json, "font_size_ipad", fontSizeIPad);
    readJsonFloat(json, "font_size_iphone", fontSizeIPhone);
}

std::shared_ptr<OVLInterstitialConfiguration> OVLInterstitialConfiguration::initWithJSONDictionary(
    const foundation::Dictionary* json)
{
    return modelFromJSON<OVLInterstitialConfiguration>(json);
}

void OVLInterstitialConfiguration::parseJSONDictionary(const foundation::Dictionary& json)
{
    readJsonDouble(json, "duration", duration);
    backgroundLayer = layerIn<OVLInterstitialImageLayerConfiguration>(json, "background");
    horizonLineLayer = layerIn<OVLInterstitialImageLayerConfiguration>(json, "horizon_line");
    leftTextItemLayer = layerIn<OVLInterstitialTextItemLayerConfiguration>(json, "left_text");
    topRightTextItemLayer = layerIn<OVLInterstitialTextItemLayerConfiguration>(json, "top_right_text");
    bottomRightTextItemLayer = layerIn<OVLInterstitialTextItemLayerConfiguration>(json, "bottom_right_text");
    forEachObject(jsonArray(json, "video_image_bars"), [&](const foundation::Dictionary& object) {
        videoImageBars.push_back(OVLInterstitialImageLayerConfiguration::initWithJSONDictionary(&object));
    });
    forEachObject(jsonArray(json, "color_bars"), [&](const foundation::Dictionary& object) {
        colorBars.push_back(OVLInterstitialColorBarLayerConfiguration::initWithJSONDictionary(&object));
    });
    imageSliceLayer = layerIn<OVLInterstitialImageLayerConfiguration>(json, "image_slice");
    const auto* samples = jsonArray(json, "api_provided_attributes");
    // A missing or empty array leaves both members alone. An array that has elements but no
    // objects sets the pointer to null and the list to empty.
    if (samples && !samples->empty()) {
        std::vector<OVLInterstitialAttributesRef> all;
        forEachObject(samples, [&](const foundation::Dictionary& object) {
            all.push_back(OVLInterstitialAPIAttributes::initWithJSONDictionary(&object));
        });
        // This must come before the move on the next line, which takes the contents of the local
        // list. From the number 3 and objects A and B, the list becomes A, B and the pointer
        // shares A, so a change made through one is seen through the other.
        apiProvidedAttributes = all.empty() ? nullptr : all.front();
        allAPIProvidedAttributes = std::move(all);
    }
}

}  // namespace ovl
