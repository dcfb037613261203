/*
 * Declares a series as a content item with its own id, presentation title and two id lists. The
 * getters turn an absent value into an empty string or array, and the related models are fetched
 * on request.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/content_item.h"

namespace ovl {

// Forward declarations are enough because the models appear here only inside shared pointers; the
// source file includes the full types.
class OVLShowModel;
class OVLVideoModel;

// A series: groups episode shows and may have videos of its own.
class OVLSeriesModel : public OVLContentItem {
    FOUNDATION_OBJECT(OVLSeriesModel)
public:
    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;
    const KeySet& suggestedObservationKeys() const override;

    std::int64_t identifier() const override { return seriesID_; }
    std::string presentationTitle() const override { return presentationTitle_.value_or(""); }
    foundation::Array videoIDs() const override { return videoIDs_.value_or(foundation::Array()); }
    // Sorting goes by the title, whereas searchString() below uses the presentation title.
    std::string searchSortTitle() const override { return title(); }

    std::uint32_t seriesID() const { return seriesID_; }
    foundation::Array showIDs() const { return showIDs_.value_or(foundation::Array()); }

    std::string searchString() const { return presentationTitle(); }
    std::vector<std::shared_ptr<OVLShowModel>> showModels() const;
    std::vector<std::shared_ptr<OVLVideoModel>> seriesLevelVideoModels() const;

    bool passesReferentialIntegrityCheck() override;

    static std::optional<foundation::Url> deepLinkURLWithContentIdentifier(std::int64_t identifier,
                                                                           const std::string& source);

private:
    // Static because staticClassInfo() needs the set without an object; the virtual
    // suggestedObservationKeys() returns the same one.
    static const KeySet& staticSuggestedKeys();

    std::uint32_t seriesID_ = 0;
    // The optionals keep an absent value apart from an empty one, a difference the public getters
    // no longer show.
    std::optional<std::string> presentationTitle_;
    std::optional<foundation::Array> videoIDs_;
    std::optional<foundation::Array> showIDs_;
};

}  // namespace ovl
