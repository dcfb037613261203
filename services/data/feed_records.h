#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/value.h"

namespace ovl {

// Reports a record of a feed's list that is skipped because members it
// carries cannot be read as their types.
void reportUnreadableRecord(const std::string& list, std::size_t index, const foundation::Value& record,
                            const std::vector<std::string>& unreadable);

// A new model read from one record of a feed's list, or null when a member
// the model reads is there but cannot be read as its type (a text given as an
// object, a list as a text, a number that does not fit): such a record is
// skipped and reported, never stored half read. Every loader reads its
// records through this, so a relaunch reading the stored copy skips exactly
// the records the session that stored it skipped.
template <class Model>
std::shared_ptr<Model> readRecord(const foundation::Value& record, const std::string& list, std::size_t index)
{
    auto model = std::make_shared<Model>();
    const auto unreadable = model->populateUsingDefaultKeymapWithDictionary(record);
    if (unreadable.empty()) return model;
    reportUnreadableRecord(list, index, record, unreadable);
    return nullptr;
}

// Gives a model already in the store the values of a newer copy of its
// record, which `readRecord` has read: a member the copy lacks puts its
// property back to the value of a model never populated, so the model holds
// what a relaunch reading the stored copy would make of it, and stays the
// object other screens hold.
template <class Model>
void takeRecordValues(Model& model, const foundation::Value& record)
{
    thread_local const std::vector<foundation::Value> defaults = [] {
        const Model pristine;
        return gvn_propertyValues(pristine, pristine.resolvedKeyMap());
    }();
    model.replaceUsingDefaultKeymapWithDictionary(record, defaults);
}

}  // namespace ovl
