#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/playback/interstitial_api_attributes.h"
#include "platform/foundation/value.h"
#include "platform/ui/color.h"

namespace ovl {

// The layout of the interstitial, read from "interstitial_configuration.json"
// into plain model objects. Every class parses with parseJSONDictionary; a
// missing member, or one of another type, keeps the default.

// One keyframe of a layer. Only the first and the last keyframe of a list take
// part in drawing.
struct OVLKeyframe {
    double time = 0;
    std::string outboundAnimationCurve;
    float opacity = 0;
    float positionX = 0;
    float positionY = 0;
    float boundsWidth = 0;
    float boundsHeight = 0;
    float imageScale = 0;
    float maskWidthMultiplier = 0;
    float maskPositionX = 0;
    float maskPositionY = 0;
    float maskBoundsWidth = 0;
    float maskBoundsHeight = 0;
    float textImageOpacity = 0;
    float textImagePositionX = 0;
    float textImagePositionY = 0;
    float textImageImageScale = 0;
    float textImageMaskWidthMultiplier = 0;
    float textImageMaskPositionX = 0;
    float textImageMaskPositionY = 0;

    static OVLKeyframe initWithJSONDictionary(const foundation::Dictionary* json);
    void parseJSONDictionary(const foundation::Dictionary& json);
};

// The device kinds: the platform's user-interface idioms.
enum OVLInterstitialIdiom : int { OVLIdiomPhone = 0, OVLIdiomPad = 1, OVLIdiomTV = 2 };

struct OVLKeyframeCollection {
    std::optional<std::vector<OVLKeyframe>> iPad;
    std::optional<std::vector<OVLKeyframe>> iPhone;
    std::optional<std::vector<OVLKeyframe>> tv;

    void parseJSONDictionary(const foundation::Dictionary& json);
    // The list of idiom 0 (phone), 1 (tablet) or 2 (television); none otherwise.
    const std::vector<OVLKeyframe>* keyframesForIdiom(int idiom) const;
};

struct OVLInterstitialImageEnhancementConfiguration {
    float saturation = 0;
    float brightness = 0;
    float contrast = 0;
    void parseJSONDictionary(const foundation::Dictionary& json);
};

struct OVLInterstitialBlurConfiguration {
    std::optional<ui::Color> tintColor;
    float blurRadius = 0;
    float saturationDeltaFactor = 0;
    std::string maskImageName;
    void parseJSONDictionary(const foundation::Dictionary& json);
};

class OVLInterstitialLayerConfiguration {
public:
    virtual ~OVLInterstitialLayerConfiguration() = default;
    virtual void parseJSONDictionary(const foundation::Dictionary& json);

    const OVLKeyframe* firstKeyframeForIdiom(int idiom) const;
    const OVLKeyframe* lastKeyframeForIdiom(int idiom) const;

    OVLKeyframeCollection keyframeCollection;
    std::string identifier;
    // A layer that is not enabled is not drawn.
    bool enabled = false;
};

class OVLInterstitialImageLayerConfiguration : public OVLInterstitialLayerConfiguration {
public:
    static std::shared_ptr<OVLInterstitialImageLayerConfiguration> initWithJSONDictionary(const foundation::Dictionary* json);
    void parseJSONDictionary(const foundation::Dictionary& json) override;

    std::optional<OVLInterstitialImageEnhancementConfiguration> imageEnhancementConfiguration;
    std::optional<OVLInterstitialBlurConfiguration> blurConfiguration;
};

class OVLInterstitialColorBarLayerConfiguration : public OVLInterstitialLayerConfiguration {
public:
    static std::shared_ptr<OVLInterstitialColorBarLayerConfiguration> initWithJSONDictionary(
        const foundation::Dictionary* json);
    void parseJSONDictionary(const foundation::Dictionary& json) override;

    // The bar's colour until the animation gives it the category's colour.
    std::optional<ui::Color> tintColor;
    // Whether the bar carries a copy of the initial text image.
    bool textImageEnabled = false;
};

class OVLInterstitialTextItemLayerConfiguration : public OVLInterstitialLayerConfiguration {
public:
    static std::shared_ptr<OVLInterstitialTextItemLayerConfiguration> initWithJSONDictionary(
        const foundation::Dictionary* json);
    void parseJSONDictionary(const foundation::Dictionary& json) override;

    std::string fontName;
    std::optional<ui::Color> fontColor;
    float fontAlpha = 0;
    float fontSizeIPad = 0;
    float fontSizeIPhone = 0;
};

using OVLImageLayerConfigurationRef = std::shared_ptr<OVLInterstitialImageLayerConfiguration>;
using OVLColorBarLayerConfigurationRef = std::shared_ptr<OVLInterstitialColorBarLayerConfiguration>;

class OVLInterstitialConfiguration {
public:
    static std::shared_ptr<OVLInterstitialConfiguration> initWithJSONDictionary(const foundation::Dictionary* json);
    void parseJSONDictionary(const foundation::Dictionary& json);

    OVLImageLayerConfigurationRef backgroundLayer;
    OVLImageLayerConfigurationRef horizonLineLayer;
    std::shared_ptr<OVLInterstitialTextItemLayerConfiguration> leftTextItemLayer;
    std::shared_ptr<OVLInterstitialTextItemLayerConfiguration> topRightTextItemLayer;
    std::shared_ptr<OVLInterstitialTextItemLayerConfiguration> bottomRightTextItemLayer;
    std::vector<OVLImageLayerConfigurationRef> videoImageBars;
    std::vector<OVLColorBarLayerConfigurationRef> colorBars;
    OVLImageLayerConfigurationRef imageSliceLayer;
    std::vector<OVLInterstitialAttributesRef> allAPIProvidedAttributes;
    OVLInterstitialAttributesRef apiProvidedAttributes;
    double duration = 0;
    // Whether a configuration file was read; an empty configuration (no
    // readable file) cannot be rendered into a movie.
    bool loadedFromFile = false;
};

using OVLInterstitialConfigurationRef = std::shared_ptr<OVLInterstitialConfiguration>;

}  // namespace ovl
