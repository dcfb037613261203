#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/value.h"
#include "platform/ui/geometry.h"

namespace ovl {

// What one interstitial is drawn from: two pairs of texts, the video's image
// (by address, or by the name of a package image), the content category that
// picks the colours and the background, and the size and scale to draw at.
class OVLInterstitialAPIAttributes {
public:
    OVLInterstitialAPIAttributes() = default;
    virtual ~OVLInterstitialAPIAttributes() = default;

    // A set read from one element of "api_provided_attributes"; no
    // dictionary gives every default.
    static std::shared_ptr<OVLInterstitialAPIAttributes> initWithJSONDictionary(const foundation::Dictionary* json);
    virtual void parseJSONDictionary(const foundation::Dictionary& json);

    // The texts come in the order left initial, left final, right initial, right final.
    static std::shared_ptr<OVLInterstitialAPIAttributes> attributesWithLeftTextInitial(
        std::string leftTextInitial, std::string leftTextFinal, std::string rightTextInitial,
        std::string rightTextFinal, std::optional<std::string> videoImageName, std::string contentCategoryName,
        std::optional<std::string> videoImageURL);

    std::string leftTextInitial;
    std::string rightTextInitial;
    std::string leftTextFinal;
    std::string rightTextFinal;
    // None and the empty name differ: an empty name still waits for an image.
    std::optional<std::string> videoImageName;
    std::string contentCategoryName;
    std::optional<std::string> videoImageURL;
    ui::Size layerSize;
    // Contents scale of a rendered interstitial; 0 keeps the default.
    float scale = 0;

    void setLayerSize(ui::Size size) { layerSize = size; }
    void setScale(float value) { scale = value; }
};

using OVLInterstitialAttributesRef = std::shared_ptr<OVLInterstitialAPIAttributes>;

}  // namespace ovl
