/*
 * Turns a promotion of the feed into a quiz question. The key map pairs the promotion's
 * identifier, name and content with properties, and writing the content property runs
 * setContent(), which spreads the field/value list over the members. The options, the correct
 * answer, the image address and the linked item are worked out from those members on each call,
 * the linked item through the installed catalogue lookup.
 */
#include "services/data/artifact_model.h"

#include "services/data/catalogue_lookup.h"
#include "services/data/featured_collection.h"
#include "services/data/model_values.h"
#include "services/data/show_model.h"
#include "services/data/video_model.h"

namespace ovl {

using foundation::Value;

const foundation::ClassInfo& OVLArtifactModel::staticClassInfo()
{
    using C = OVLArtifactModel;
    static const foundation::ClassInfo info = [] {
        foundation::ClassBuilder<C> b("OVLArtifactModel", OVLObjectModel::staticClassInfo());
        // The content property reads as an empty value and hands what is written to setContent(),
        // so the raw list is never kept. The options are read-only here because they are computed
        // from the four option slots.
        b.property("artifactID", &C::artifactID_)
            .property("name", &C::name_)
            .property(
                "content", [](const C&) { return Value(); },
                [](C& c, const Value& v) {
                    // A value that is not an array is ignored and leaves the question as it was.
                    if (auto* a = v.getArray()) c.setContent(*a);
                })
            .property("sortOrderWeight", &C::sortOrderWeight_)
            .property("questionImageURLString", &C::questionImageURLString_)
            .property("questionText", &C::questionText_)
            .property("moreInformationText", &C::moreInformationText_)
            .property("moreInformationLink", &C::moreInformationLink_)
            .property("correctAnswerIndex", &C::correctAnswerIndex_)
            .property("linkedContentID", &C::linkedContentID_)
            .property("linkType", &C::linkType_)
            .readonly("options", [](const C& c) { return stringArray(c.options()); })
            .property("hasBeenAnswered", &C::hasBeenAnswered_);
        return withAggregate(b, staticSuggestedKeys()).build();
    }();
    return info;
}

const KeyMap& OVLArtifactModel::dictionaryKeyMap() const
{
    static const KeyMap map{{"artifactID", "promotionId"}, {"name", "name"}, {"content", "content"}};
    return map;
}

const KeySet& OVLArtifactModel::staticSuggestedKeys()
{
    static const KeySet keys{"artifactID",          "sortOrderWeight",     "name",    "questionText",
                             "questionImageURLString", "moreInformationText", "moreInformationLink", "options"};
    return keys;
}

const KeySet& OVLArtifactModel::suggestedObservationKeys() const { return staticSuggestedKeys(); }

void OVLArtifactModel::setContent(const foundation::Array& content)
{
    // Strings pass unchanged and numbers are printed. Other values give nullopt, which clears the
    // text member they are assigned to.
    auto text = [](const Value& v) -> std::optional<std::string> {
        if (auto* s = v.getString()) return *s;
        if (v.isNumber()) return printedElement(v);
        return std::nullopt;
    };
    // No setProperty() call covers the computed options, so their change is announced by hand,
    // once around the whole loop. Leaving between the two calls would leave the announcement
    // unfinished.
    willChangeValueForKey("options");
    // A field that does not occur keeps its earlier value, and a field name without a branch here
    // is skipped.
    for (const auto& [field, value] : promotionFields(content)) {
        if (field == "position") {
            setProperty("sortOrderWeight", sortOrderWeight_, static_cast<std::int32_t>(integerValue(value)));
        } else if (field == "image") {
            setProperty("questionImageURLString", questionImageURLString_, text(value));
        } else if (field == "artifact question") {
            setProperty("questionText", questionText_, text(value));
        } else if (field == "option 1" || field == "option 2" || field == "option 3" || field == "option 4") {
            // The last character selects the slot: for "option 3", '3' - '1' is 2, so the text
            // goes to option_[2].
            option_[field.back() - '1'] = text(value);
        } else if (field == "correct option") {
            static const char* labels[] = {"Option 1", "Option 2", "Option 3", "Option 4"};
            // Labels are compared with their capitals and stored counting from zero: "Option 3"
            // gives 2. A text that matches none leaves the index unchanged.
            for (std::uint32_t i = 0; i < 4; ++i)
                if (text(value) == labels[i]) setProperty("correctAnswerIndex", correctAnswerIndex_, i);
        } else if (field == "artifact answer") {
            setProperty("moreInformationText", moreInformationText_, text(value));
        } else if (field == "link data") {
            setProperty("linkedContentID", linkedContentID_, static_cast<std::int32_t>(integerValue(value)));
        } else if (field == "link type") {
            auto label = text(value);
            // The label is kept whatever it says, but only the two known texts set the link type;
            // with others the earlier type stays.
            setProperty("moreInformationLink", moreInformationLink_, label);
            if (label == "Watch Video") setProperty("linkType", linkType_, std::int32_t{LinkTypeVideo});
            if (label == "Learn More") setProperty("linkType", linkType_, std::int32_t{LinkTypeShow});
        }
    }
    didChangeValueForKey("options");
}

std::vector<std::string> OVLArtifactModel::options() const
{
    std::vector<std::string> present;
    for (const auto& option : option_)
        if (option) present.push_back(*option);
    return present;
}

std::optional<std::string> OVLArtifactModel::correctAnswer() const
{
    auto present = options();
    // With no options even the default index 0 is out of range, so the result is nullopt.
    if (correctAnswerIndex_ >= present.size()) return std::nullopt;
    return present[correctAnswerIndex_];
}

std::optional<foundation::Url> OVLArtifactModel::questionImageURL() const
{
    // The accessor turns a missing text into an empty one, so this single test also protects the
    // dereference below.
    if (questionImageURLString().empty()) return std::nullopt;
    return foundation::Url::parse(*questionImageURLString_);
}

std::shared_ptr<OVLContentItem> OVLArtifactModel::linkedModelObjectForArtifactModel(const OVLArtifactModel& artifact)
{
    auto* lookup = catalogueLookup();
    if (!lookup) return nullptr;
    // Video and ID 0 are the members' defaults, so an artifact whose content had no link fields
    // asks the lookup for video 0.
    if (artifact.linkType_ == LinkTypeVideo) return lookup->videoModelWithID(artifact.linkedContentID_);
    if (artifact.linkType_ == LinkTypeShow) return lookup->showModelWithID(artifact.linkedContentID_);
    return nullptr;
}

}  // namespace ovl
