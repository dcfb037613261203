/*
 * Builds the looks of the loading screen through one factory and keeps them in a table local to a
 * function. Callers get a reference to that table, so they all share the same objects for the life
 * of the process.
 */
#include "phone/shell/loading_background_image_info.h"

#include "phone/shell/theme_colors.h"

namespace ovl {

std::shared_ptr<OVLLoadingBackgroundImageInfo> OVLLoadingBackgroundImageInfo::loadingBackgroundImageInfoWithBackgroundImageName(
    std::string backgroundImageName, std::string logoImageName, ui::Color sunLogoColor)
{
    // The fields are private and have no setters, so this factory is the place where they get
    // their values; afterwards a look can only be read.
    auto info = std::make_shared<OVLLoadingBackgroundImageInfo>();
    info->backgroundImageName_ = std::move(backgroundImageName);
    info->logoImageName_ = std::move(logoImageName);
    info->sunLogoColor_ = sunLogoColor;
    return info;
}

const std::vector<std::shared_ptr<OVLLoadingBackgroundImageInfo>>& OVLLoadingBackgroundImageInfo::loadingBackgroundImageInfoArray()
{
    using Info = OVLLoadingBackgroundImageInfo;
    // A local static is built on the first call, safely even with several threads, so the colour
    // functions run then and not at program start. Red and yellow backgrounds take the white sun,
    // the other three the yellow one.
    static const std::vector<std::shared_ptr<Info>> looks = {
        Info::loadingBackgroundImageInfoWithBackgroundImageName("background_loading_blue", "logo_whiteWhite", ovlSunLogoYellowColor()),
        Info::loadingBackgroundImageInfoWithBackgroundImageName("background_loading_burgundy", "logo_whiteWhite", ovlSunLogoYellowColor()),
        Info::loadingBackgroundImageInfoWithBackgroundImageName("background_loading_green", "logo_whiteWhite", ovlSunLogoYellowColor()),
        Info::loadingBackgroundImageInfoWithBackgroundImageName("background_loading_red", "logo_whiteWhite", ovlSunLogoWhiteColor()),
        Info::loadingBackgroundImageInfoWithBackgroundImageName("background_loading_yellow", "logo_whiteBlack", ovlSunLogoWhiteColor()),
    };
    return looks;
}

}  // namespace ovl
