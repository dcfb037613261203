/*
 * Fills the texts, image reference and category that one interstitial is drawn from, either from a
 * JSON object or from values the caller already holds. Both ways give a shared object and leave
 * the layer size and scale at their defaults; the setters supply those separately.
 */
#include "services/playback/interstitial_api_attributes.h"

#include "services/playback/interstitial_json.h"

namespace ovl {

std::shared_ptr<OVLInterstitialAPIAttributes> OVLInterstitialAPIAttributes::initWithJSONDictionary(
    const foundation::Dictionary* json)
{
    return modelFromJSON<OVLInterstitialAPIAttributes>(json);
}

void OVLInterstitialAPIAttributes::parseJSONDictionary(const foundation::Dictionary& json)
{
    readJsonString(json, "left_text_initial", leftTextInitial);
    readJsonString(json, "right_text_initial", rightTextInitial);
    readJsonString(json, "left_text_final", leftTextFinal);
    readJsonString(json, "right_text_final", rightTextFinal);
    readJsonString(json, "content_category_name", contentCategoryName);
    // Read into a plain string first because the member is optional. The type check below keeps
    // the member none when the key is missing or holds another type, while an empty JSON string is
    // stored as an empty name.
    std::string name;
    readJsonString(json, "video_image_name", name);
    if (const auto found = json.find("video_image_name"); found != json.end() && found->second.isString())
        videoImageName = std::move(name);
}

std::shared_ptr<OVLInterstitialAPIAttributes> OVLInterstitialAPIAttributes::attributesWithLeftTextInitial(
    std::string leftTextInitial, std::string leftTextFinal, std::string rightTextInitial, std::string rightTextFinal,
    std::optional<std::string> videoImageName, std::string contentCategoryName, std::optional<std::string> videoImageURL)
{
    auto attributes = std::make_shared<OVLInterstitialAPIAttributes>();
    attributes->leftTextInitial = std::move(leftTextInitial);
    attributes->leftTextFinal = std::move(leftTextFinal);
    attributes->rightTextInitial = std::move(rightTextInitial);
    attributes->rightTextFinal = std::move(rightTextFinal);
    attributes->videoImageName = std::move(videoImageName);
    attributes->contentCategoryName = std::move(contentCategoryName);
    attributes->videoImageURL = std::move(videoImageURL);
    return attributes;
}

}  // namespace ovl
