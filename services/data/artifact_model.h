/*
 * Holds one quiz question together with whether it has been answered. The object model fills it
 * through the class information and the key map, and setContent() supplies most of the members.
 * Texts are stored as optionals but read as plain strings, so a missing text and an empty one look
 * the same to callers.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/object_model.h"
#include "platform/foundation/url.h"

namespace ovl {

class OVLContentItem;

// One question of the artifacts quiz, fed by a promotion of the artifacts
// feed whose field/value content list holds the question.
class OVLArtifactModel : public OVLObjectModel {
    FOUNDATION_OBJECT(OVLArtifactModel)
public:
    // Decides which catalogue query resolves linkedContentID; a value outside these two resolves
    // to null.
    enum LinkType : std::int32_t { LinkTypeVideo = 0, LinkTypeShow = 1 };

    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& suggestedObservationKeys() const override;

    std::uint32_t artifactID() const { return artifactID_; }
    std::string name() const { return name_.value_or(""); }
    // Can be called again: it updates the fields present in the list and leaves the others alone.
    void setContent(const foundation::Array& content);

    std::int32_t sortOrderWeight() const { return sortOrderWeight_; }
    std::string questionImageURLString() const { return questionImageURLString_.value_or(""); }
    std::string questionText() const { return questionText_.value_or(""); }
    std::string moreInformationText() const { return moreInformationText_.value_or(""); }
    std::string moreInformationLink() const { return moreInformationLink_.value_or(""); }
    // Counts from zero, and is 0 as well when no correct option has been read.
    std::uint32_t correctAnswerIndex() const { return correctAnswerIndex_; }
    std::int32_t linkedContentID() const { return linkedContentID_; }
    std::int32_t linkType() const { return linkType_; }

    // option1 to option4, the missing ones left out.
    std::vector<std::string> options() const;
    std::vector<std::string> possibleAnswers() const { return options(); }
    std::optional<std::string> correctAnswer() const;
    std::optional<foundation::Url> questionImageURL() const;

    bool hasBeenAnswered() const { return hasBeenAnswered_; }
    // The key must match the name registered in the class information, since setProperty() is told
    // of the change by that name.
    void setHasBeenAnswered(bool answered) { setProperty("hasBeenAnswered", hasBeenAnswered_, answered); }

    // Null when no lookup is installed, when the link type is unknown or when the lookup finds
    // nothing.
    static std::shared_ptr<OVLContentItem> linkedModelObjectForArtifactModel(const OVLArtifactModel& artifact);
    std::shared_ptr<OVLContentItem> linkedModelObject() const { return linkedModelObjectForArtifactModel(*this); }

private:
    static const KeySet& staticSuggestedKeys();

    std::uint32_t artifactID_ = 0;
    std::optional<std::string> name_;
    std::int32_t sortOrderWeight_ = 0;
    std::optional<std::string> questionImageURLString_;
    std::optional<std::string> questionText_;
    // Slot 0 holds option 1 and slot 3 option 4; nullopt marks an option that was not given.
    std::optional<std::string> option_[4];
    std::uint32_t correctAnswerIndex_ = 0;
    std::optional<std::string> moreInformationText_;
    std::int32_t linkedContentID_ = 0;
    std::optional<std::string> moreInformationLink_;
    std::int32_t linkType_ = LinkTypeVideo;
    bool hasBeenAnswered_ = false;
};

}  // namespace ovl
