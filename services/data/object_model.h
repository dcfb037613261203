#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/data/key_map.h"
#include "platform/foundation/object.h"
#include "platform/foundation/object_class.h"
#include "platform/foundation/value.h"

namespace ovl {

using KeySet = std::set<std::string, std::less<>>;

// Models whose identifiers must resolve in the catalogue.
class OVLReferentialIntegrityProtocol {
public:
    virtual ~OVLReferentialIntegrityProtocol() = default;
    // Files a relationship issue for every identifier that resolves to nothing.
    virtual bool passesReferentialIntegrityCheck() = 0;
};

// Base of every catalogue and user-data model: made from one JSON object
// through the class's key map, with a required-property check, a dictionary
// representation and one observable aggregate ("suggestedObservationAggregate")
// that changes whenever any of the class's suggested observation keys does.
//
// The class-level sets are answered by virtual functions returning sets built
// once per class; a subclass's sets include its base's. Text, array and
// dictionary properties are std::optional members so that "no value" (which
// the integrity checks report) differs from an empty value.
class OVLObjectModel : public foundation::Object {
    FOUNDATION_OBJECT(OVLObjectModel)
public:
    // initWithDictionary: a model with default values, then populated.
    template <class Model>
    static std::shared_ptr<Model> initWithDictionary(const foundation::Value& dictionary = {})
    {
        auto model = std::make_shared<Model>();
        model->populateUsingDefaultKeymapWithDictionary(dictionary);
        return model;
    }

    virtual const KeyMap& dictionaryKeyMap() const;
    // The properties the dictionary representation holds: the key map's names
    // unless a class says otherwise.
    virtual const std::vector<std::string>& dictionaryKeys() const;
    virtual const KeySet& requiredKeys() const;
    virtual const KeySet& suggestedObservationKeys() const;

    // Writes the properties whose key paths yield a usable value; the others
    // keep their values.
    // The key paths of the members that could not be read (see key_map.h).
    std::vector<std::string> populateUsingDefaultKeymapWithDictionary(const foundation::Value& dictionary);
    // The same for a model read again from a newer copy of its record: a
    // property whose member is absent or null goes back to its value in
    // `defaults` (see `takeRecordValues`, feed_records.h).
    std::vector<std::string> replaceUsingDefaultKeymapWithDictionary(const foundation::Value& dictionary,
                                                                     const std::vector<foundation::Value>& defaults);
    // The class's key map resolved against its properties, once per class.
    const ResolvedKeyMap& resolvedKeyMap() const;

    // Property name → current value for every dictionary key; an empty value
    // is the JSON null.
    foundation::Value dictionaryRepresentation() const;

    virtual bool passesRequiredAttributeIntegrityCheck();
    bool passesObjectIntegrityCheck();
    static bool passesReferentialIntegrityCheckForObject(foundation::Object& object);

    virtual std::string description() const;
    // The class name and address, as the platform's default description.
    std::string defaultDescription() const;

    // Names of a key map, in map order: the default dictionary keys.
    static std::vector<std::string> namesOf(const KeyMap& keyMap);

    static constexpr const char* kAggregateKey = "suggestedObservationAggregate";
};

// Declares the aggregate's dependencies in a subclass's class table.
template <class C>
foundation::ClassBuilder<C>& withAggregate(foundation::ClassBuilder<C>& builder, const KeySet& keys)
{
    return builder.affectedBy(OVLObjectModel::kAggregateKey, std::vector<std::string>(keys.begin(), keys.end()));
}

// True when a property holds no value. Object properties that may be absent
// are std::optional members, read as null when absent; an empty text that
// was given is a value.
bool isEmptyValue(const foundation::Value& value);

}  // namespace ovl
