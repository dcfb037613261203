#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/object_model.h"
#include "platform/foundation/url.h"

namespace ovl {

// One image of a show's photo gallery.
class OVLGalleryItemModel : public OVLObjectModel {
    FOUNDATION_OBJECT(OVLGalleryItemModel)
public:
    const KeyMap& dictionaryKeyMap() const override;
    std::string assetURLString() const { return assetURLString_.value_or(""); }
    std::string caption() const { return caption_.value_or(""); }
    std::optional<foundation::Url> assetURL() const;

private:
    std::optional<std::string> assetURLString_;
    std::optional<std::string> caption_;
};

// The photo gallery of one show, made from one gallery answer.
class OVLGalleryModel : public OVLObjectModel {
    FOUNDATION_OBJECT(OVLGalleryModel)
public:
    using Items = std::vector<std::shared_ptr<OVLGalleryItemModel>>;

    const KeyMap& dictionaryKeyMap() const override;
    // Replaces the items with one per image object, in answer order.
    void setGalleryItemDictionaries(const foundation::Array& images);
    const Items& galleryItemModels() const { return galleryItemModels_; }
    std::int32_t showID() const { return showID_; }
    void setShowID(std::int32_t showID) { setProperty("showID", showID_, showID); }

private:
    Items galleryItemModels_;
    std::int32_t showID_ = 0;
};

}  // namespace ovl
