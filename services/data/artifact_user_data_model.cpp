/*
 * Keeps the answered question IDs in a set and exposes them to the object model as a list. Adding,
 * removing and clearing go through change(), which announces the key that observers watch, while
 * the list's setter merges IDs into the set.
 */
#include "services/data/artifact_user_data_model.h"

namespace ovl {

namespace {
constexpr const char* kAllAnsweredKey = "allAnsweredArtifactIDs";
}

const foundation::ClassInfo& OVLArtifactUserDataModel::staticClassInfo()
{
    using C = OVLArtifactUserDataModel;
    // Two keys read the same list: answeredArtifactIDs can also be written, while the observed key
    // is read-only.
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLArtifactUserDataModel", OVLObjectModel::staticClassInfo())
            .property("name", &C::name_)
            .property("answeredArtifactIDs", &C::answeredArtifactIDs, &C::setAnsweredArtifactIDs)
            .readonly(kAllAnsweredKey, &C::answeredArtifactIDs)
            .build();
    return info;
}

const KeyMap& OVLArtifactUserDataModel::dictionaryKeyMap() const
{
    static const KeyMap map{{"name", "name"}, {"answeredArtifactIDs", "answeredArtifactIDs"}};
    return map;
}

const KeySet& OVLArtifactUserDataModel::requiredKeys() const
{
    static const KeySet keys{"name", "answeredArtifactIDs"};
    return keys;
}

void OVLArtifactUserDataModel::change(const std::function<void()>& body)
{
    // Both calls must surround the edit and use the same key. They run even when the set stays the
    // same, such as when an ID is added twice.
    willChangeValueForKey(kAllAnsweredKey);
    body();
    didChangeValueForKey(kAllAnsweredKey);
}

void OVLArtifactUserDataModel::addArtifactID(std::uint32_t artifactID)
{
    change([&] { answered_.insert(artifactID); });
}

void OVLArtifactUserDataModel::removeArtifactID(std::uint32_t artifactID)
{
    change([&] { answered_.erase(artifactID); });
}

void OVLArtifactUserDataModel::removeAllArtifactIDs()
{
    change([&] { answered_.clear(); });
}

void OVLArtifactUserDataModel::setAnsweredArtifactIDs(const std::vector<std::uint32_t>& ids)
{
    // With 1 and 2 held, passing 2 and 3 leaves 1, 2 and 3; to replace the contents, call
    // removeAllArtifactIDs() first.
    answered_.insert(ids.begin(), ids.end());
}

}  // namespace ovl
