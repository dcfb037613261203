/*
 * Base behaviour for models filled from JSON records. A class supplies a key map and sets of
 * required and observed keys, all empty here; the map is resolved once per class and thread, then
 * drives populating and replacing, while its property names drive the dictionary form. The
 * integrity checks read the required keys through valueForKey and report what is missing.
 */
#include "services/data/object_model.h"

#include <cstdio>

#include "services/data/data_integrity_reporter.h"

namespace ovl {

using foundation::Value;

const foundation::ClassInfo& OVLObjectModel::staticClassInfo()
{
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<OVLObjectModel>("OVLObjectModel", foundation::Object::staticClassInfo())
            .readonly(kAggregateKey, [](const OVLObjectModel&) { return Value(); })
            .build();
    return info;
}

const KeyMap& OVLObjectModel::dictionaryKeyMap() const
{
    // Static because callers receive a reference that must outlive the call.
    static const KeyMap none;
    return none;
}

const std::vector<std::string>& OVLObjectModel::dictionaryKeys() const
{
    // Computed per class from its key map on first use.
    static thread_local std::map<const foundation::ClassInfo*, std::vector<std::string>> cache;
    // The cache belongs to the thread, so no lock is needed, and map entries stay put when other
    // classes are added, so returned references remain valid. It is keyed by class, so instances
    // of one class must give the same key map.
    auto [it, inserted] = cache.try_emplace(&classInfo());
    if (inserted) it->second = namesOf(dictionaryKeyMap());
    return it->second;
}

const KeySet& OVLObjectModel::requiredKeys() const
{
    static const KeySet none;
    return none;
}

const KeySet& OVLObjectModel::suggestedObservationKeys() const
{
    static const KeySet none;
    return none;
}

std::vector<std::string> OVLObjectModel::namesOf(const KeyMap& keyMap)
{
    std::vector<std::string> names;
    names.reserve(keyMap.size());
    for (const auto& [name, path] : keyMap) names.push_back(name);
    return names;
}

const ResolvedKeyMap& OVLObjectModel::resolvedKeyMap() const
{
    // Resolved per class on first use, like the dictionary keys.
    static thread_local std::map<const foundation::ClassInfo*, ResolvedKeyMap> cache;
    auto [it, inserted] = cache.try_emplace(&classInfo());
    if (inserted) it->second = resolveKeyMap(classInfo(), dictionaryKeyMap());
    return it->second;
}

std::vector<std::string> OVLObjectModel::populateUsingDefaultKeymapWithDictionary(const Value& dictionary)
{
    // Returns the key paths that could not be read.
    return gvn_populatePropertyAttributesWithDictionary(*this, dictionary, resolvedKeyMap());
}

std::vector<std::string> OVLObjectModel::replaceUsingDefaultKeymapWithDictionary(const Value& dictionary,
                                                                                  const std::vector<Value>& defaults)
{
    return gvn_replacePropertyAttributesWithDictionary(*this, dictionary, resolvedKeyMap(), defaults);
}

Value OVLObjectModel::dictionaryRepresentation() const
{
    foundation::Dictionary out;
    for (const auto& key : dictionaryKeys()) {
        Value v = valueForKey(key);
        // Keys are property names, not key paths, so a property read from "category.value" appears
        // flat under its own name. One without a value stays in the dictionary as null.
        out.emplace(key, isEmptyValue(v) ? Value() : std::move(v));
    }
    return Value(std::move(out));
}

bool isEmptyValue(const Value& value) { return value.isNull(); }

bool OVLObjectModel::passesRequiredAttributeIntegrityCheck()
{
    bool passes = true;
    for (const auto& key : requiredKeys()) {
        const foundation::Property* property = classInfo().property(key);
        // A required key the class does not declare is ignored, not counted as missing.
        if (!property) continue;
        if (!isEmptyValue(valueForKey(key))) continue;
        char summary[256];
        std::snprintf(summary, sizeof summary, "Object missing required value for key [%s]", key.c_str());
        // The loop goes on after a report, so each missing value gets its own issue. The model
        // must be owned by a shared pointer here, because the reporter is given one.
        OVLDataIntegrityReporter::sharedReporter().reportIssue(summary, OVLDataIntegrityIssueTypeAttribute, 3,
                                                               shared_from_this(), Value());
        passes = false;
    }
    return passes;
}

bool OVLObjectModel::passesObjectIntegrityCheck()
{
    // Both checks run before the results are combined; joining the calls with && would skip the
    // referential check, and its reports, after a first failure.
    bool required = passesRequiredAttributeIntegrityCheck();
    bool referential = passesReferentialIntegrityCheckForObject(*this);
    return required && referential;
}

bool OVLObjectModel::passesReferentialIntegrityCheckForObject(foundation::Object& object)
{
    // The protocol is optional: an object that does not implement it passes.
    if (auto* checked = dynamic_cast<OVLReferentialIntegrityProtocol*>(&object))
        return checked->passesReferentialIntegrityCheck();
    return true;
}

std::string OVLObjectModel::defaultDescription() const
{
    char buf[160];
    // snprintf cuts a long class name to fit the buffer instead of overrunning it.
    std::snprintf(buf, sizeof buf, "<%s: %p>", classInfo().name().c_str(), static_cast<const void*>(this));
    return buf;
}

std::string OVLObjectModel::description() const
{
    foundation::Dictionary required;
    // Only required keys are printed, with null for missing ones, which keeps the text short and
    // shows what the integrity check would miss.
    for (const auto& key : requiredKeys()) required.emplace(key, valueForKey(key));
    return defaultDescription() + " - " + Value(std::move(required)).description();
}

}  // namespace ovl
