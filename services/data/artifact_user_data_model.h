/*
 * Joins the object model, which handles keys and dictionaries, with the user-data protocol. A
 * single set holds the answers, and the accessors offer it as a reference, a copy or a list.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/data/object_model.h"
#include "services/data/user_data_protocol.h"

namespace ovl {

// The artifact-quiz questions the viewer has answered. Observers watch
// "allAnsweredArtifactIDs", which changes with every add and remove.
class OVLArtifactUserDataModel : public OVLObjectModel, public OVLUserDataProtocol {
    FOUNDATION_OBJECT(OVLArtifactUserDataModel)
public:
    static constexpr const char* kProviderInstanceName = "Artifact User Data";

    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;

    std::string name() const override { return name_.value_or(""); }
    void setName(std::optional<std::string> name) { setProperty("name", name_, std::move(name)); }
    // Answers with the object model's own dictionary form, named explicitly so that the call does
    // not come back to this override.
    foundation::Value dictionaryRepresentation() const override { return OVLObjectModel::dictionaryRepresentation(); }

    void addArtifactID(std::uint32_t artifactID);
    void removeArtifactID(std::uint32_t artifactID);
    void removeAllArtifactIDs();

    // Refers to the live set, so later edits show through it and it must not outlive the model;
    // the next two accessors return copies.
    const std::set<std::uint32_t>& answeredArtifactIDSet() const { return answered_; }
    std::set<std::uint32_t> allAnsweredArtifactIDs() const { return answered_; }
    // The IDs come out in ascending order, not in the order they were answered.
    std::vector<std::uint32_t> answeredArtifactIDs() const { return {answered_.begin(), answered_.end()}; }
    // Adds every ID; those already answered stay.
    void setAnsweredArtifactIDs(const std::vector<std::uint32_t>& ids);

private:
    // Runs the edit between the two change announcements; code that edits the set should pass
    // through here if observers are to hear of it.
    void change(const std::function<void()>& body);

    std::optional<std::string> name_;
    std::set<std::uint32_t> answered_;
};

}  // namespace ovl
