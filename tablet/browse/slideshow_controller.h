#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lmcode/source/object.h"

class OVLSlideshowViewController;

namespace OVL {

// One page of the gallery: the picture's address and its caption.
struct Slide {
    std::string address;
    std::string caption;
};

// The gallery's pages from its (picture address, caption) entries: each
// caption stays with its picture; an entry whose address is not a valid
// http or https URL is logged and left out with its caption.
std::vector<Slide> slidesFromEntries(const std::vector<std::pair<std::string, std::string>>& entries);
// The x of the first of n page indicators (8 wide, 12 apart) centred on the screen.
float firstIndicatorX(int n);

// The scene-graph side of the photo gallery: builds the native gallery from
// the show's photos and lays it over the GL view.
class SlideshowController : public lm::Object {
public:
    static SlideshowController& instance();

    void show(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& title,
              const std::string& description, const std::string& pageAddress);
    void present();

    std::shared_ptr<OVLSlideshowViewController> viewController;
};

}  // namespace OVL
