#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/color.h"

namespace ovl {

// One look of the loading screen: its background picture, its logo and the
// tint of the rotating sun.
class OVLLoadingBackgroundImageInfo {
public:
    static std::shared_ptr<OVLLoadingBackgroundImageInfo> loadingBackgroundImageInfoWithBackgroundImageName(
        std::string backgroundImageName, std::string logoImageName, ui::Color sunLogoColor);

    const std::string& backgroundImageName() const { return backgroundImageName_; }
    const std::string& logoImageName() const { return logoImageName_; }
    const ui::Color& sunLogoColor() const { return sunLogoColor_; }

    // The five looks, built once per process.
    static const std::vector<std::shared_ptr<OVLLoadingBackgroundImageInfo>>& loadingBackgroundImageInfoArray();

private:
    std::string backgroundImageName_;
    std::string logoImageName_;
    ui::Color sunLogoColor_;
};

}  // namespace ovl
