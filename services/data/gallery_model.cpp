/*
 * Connects gallery answers to the gallery models through property tables and key maps. The "image"
 * member of an answer goes to a property whose setter builds one item model per element and
 * replaces the whole item list.
 */
#include "services/data/gallery_model.h"

namespace ovl {

using foundation::Value;

const foundation::ClassInfo& OVLGalleryItemModel::staticClassInfo()
{
    using C = OVLGalleryItemModel;
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLGalleryItemModel", OVLObjectModel::staticClassInfo())
            .property("assetURLString", &C::assetURLString_)
            .property("caption", &C::caption_)
            .build();
    return info;
}

const KeyMap& OVLGalleryItemModel::dictionaryKeyMap() const
{
    static const KeyMap map{{"assetURLString", "url"}, {"caption", "caption"}};
    return map;
}

std::optional<foundation::Url> OVLGalleryItemModel::assetURL() const
{
    if (!assetURLString_) return std::nullopt;
    return foundation::Url::parse(*assetURLString_);
}

const foundation::ClassInfo& OVLGalleryModel::staticClassInfo()
{
    using C = OVLGalleryModel;
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLGalleryModel", OVLObjectModel::staticClassInfo())
            .property(
                "galleryItemDictionaries", [](const C&) { return Value(); },
                [](C& c, const Value& v) {
                    // A value that is not an array leaves the current items in place.
                    if (auto* a = v.getArray()) c.setGalleryItemDictionaries(*a);
                })
            .property("showID", &C::showID_)
            .build();
    return info;
}

const KeyMap& OVLGalleryModel::dictionaryKeyMap() const
{
    // showID is not mapped here, so this map does not fill it from the answer; setShowID can
    // supply it.
    static const KeyMap map{{"galleryItemDictionaries", "image"}};
    return map;
}

void OVLGalleryModel::setGalleryItemDictionaries(const foundation::Array& images)
{
    Items items;
    items.reserve(images.size());
    for (const auto& image : images) items.push_back(initWithDictionary<OVLGalleryItemModel>(image));
    // The new items are complete before the change is announced, so only the swap happens between
    // the two calls.
    willChangeValueForKey("galleryItemModels");
    galleryItemModels_ = std::move(items);
    didChangeValueForKey("galleryItemModels");
}

}  // namespace ovl
