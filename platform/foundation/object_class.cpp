/*
 * Builds a class's property table by copying the superclass's tables and laying the class's own
 * entries over them. Lookups therefore search one flat table and never climb the superclass chain;
 * only the subclass test follows it.
 */
#include "platform/foundation/object_class.h"

#include <algorithm>

namespace foundation {

ClassInfo::ClassInfo(std::string name, const ClassInfo* superclass, std::vector<Property> ownProperties,
                     std::map<std::string, std::vector<std::string>, std::less<>> ownDependencies)
    : name_(std::move(name)), superclass_(superclass)
{
    if (superclass_) {
        properties_ = superclass_->properties_;
        index_ = superclass_->index_;
        dependencies_ = superclass_->dependencies_;
    }
    // A redeclared name overwrites its inherited slot, so copied indexes stay valid. With
    // inherited a and b, redeclaring a replaces slot 0 and a new c gets slot 2.
    for (auto& p : ownProperties) {
        auto found = index_.find(p.name);
        if (found != index_.end()) {
            properties_[found->second] = std::move(p);
        } else {
            index_.emplace(p.name, properties_.size());
            properties_.push_back(std::move(p));
        }
    }
    for (auto& [key, paths] : ownDependencies) {
        auto& list = dependencies_[key];
        for (auto& path : paths)
            if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
    }
}

bool ClassInfo::isSubclassOf(const ClassInfo& other) const
{
    // Starts at this class, so a class counts as its own subclass. Addresses are compared, so each
    // class needs a single ClassInfo.
    for (const ClassInfo* c = this; c; c = c->superclass_)
        if (c == &other) return true;
    return false;
}

const Property* ClassInfo::property(std::string_view name) const
{
    auto found = index_.find(name);
    return found == index_.end() ? nullptr : &properties_[found->second];
}

const std::vector<std::string>& ClassInfo::keyPathsAffecting(std::string_view key) const
{
    // Static, so the reference returned for a key without dependencies stays valid after the call.
    static const std::vector<std::string> none;
    auto found = dependencies_.find(key);
    return found == dependencies_.end() ? none : found->second;
}

const char* propertyKindName(PropertyKind kind)
{
    switch (kind) {
    case PropertyKind::Text: return "text";
    case PropertyKind::Number: return "number";
    case PropertyKind::Date: return "date";
    case PropertyKind::Object: return "object";
    case PropertyKind::Integer: return "integer";
    case PropertyKind::Floating: return "floating";
    case PropertyKind::Flag: return "flag";
    }
    return "object";
}

}  // namespace foundation
