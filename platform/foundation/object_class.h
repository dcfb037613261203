#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/foundation/object.h"
#include "platform/foundation/object_property.h"

namespace foundation {

// The class-level table of an Object subclass: its properties, inherited ones
// included, and which key paths each derived key depends on.
class ClassInfo {
public:
    ClassInfo(std::string name, const ClassInfo* superclass, std::vector<Property> ownProperties,
              std::map<std::string, std::vector<std::string>, std::less<>> ownDependencies);

    const std::string& name() const { return name_; }
    const ClassInfo* superclass() const { return superclass_; }
    bool isSubclassOf(const ClassInfo& other) const;

    // Inherited properties first, in declaration order; a redeclared
    // property keeps its place and takes the subclass's accessors.
    const std::vector<Property>& properties() const { return properties_; }
    const Property* property(std::string_view name) const;
    // The key paths whose changes also change `key` (the superclass's and
    // this class's together).
    const std::vector<std::string>& keyPathsAffecting(std::string_view key) const;

private:
    std::string name_;
    const ClassInfo* superclass_;
    std::vector<Property> properties_;
    // Looked up on every property write by name, so hashed.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
    std::map<std::string, std::vector<std::string>, std::less<>> dependencies_;
};

// Builds a ClassInfo for class C in C::staticClassInfo():
//
//   const ClassInfo& Show::staticClassInfo() {
//       static const ClassInfo info = ClassBuilder<Show>("Show", Base::staticClassInfo())
//           .property("title", &Show::title, &Show::setTitle)   // getter and setter
//           .property("rank", &Show::rank_)                    // a member, written with setProperty
//           .readonly("state", &Show::state, &Show::state_)    // no setter, but storage
//           .readonly("displayTitle", &Show::displayTitle)     // derived
//           .affectedBy("displayTitle", {"title", "series.title"})
//           .build();
//       return info;
//   }
//
// Getters and setters are member functions, members, or callables taking
// (const C&) and (C&, T). The kind follows the C++ type unless kind() says
// otherwise.
template <class C>
class ClassBuilder {
public:
    ClassBuilder(std::string name, const ClassInfo& superclass) : name_(std::move(name)), superclass_(&superclass)
    {
    }

    template <class T, class B>
        requires std::is_base_of_v<B, C>
    ClassBuilder& property(std::string name, T B::*member)
    {
        Property p = readProperty<T>(name, [member](const C& c) -> const T& { return c.*member; });
        p.set = [member, key = name](Object& o, const Value& v) {
            auto converted = ValueConversion<T>::fromValue(v);
            if (!converted) return false;
            C& c = static_cast<C&>(o);
            o.setProperty(key, c.*member, std::move(*converted));
            return true;
        };
        return add(std::move(p));
    }

    template <class G, class S>
        requires std::is_invocable_v<G, const C&>
    ClassBuilder& property(std::string name, G getter, S setter)
    {
        using T = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
        Property p = readProperty<T>(std::move(name), getter);
        p.set = [setter](Object& o, const Value& v) {
            auto converted = ValueConversion<T>::fromValue(v);
            if (!converted) return false;
            std::invoke(setter, static_cast<C&>(o), std::move(*converted));
            return true;
        };
        return add(std::move(p));
    }

    template <class G>
        requires std::is_invocable_v<G, const C&>
    ClassBuilder& readonly(std::string name, G getter)
    {
        using T = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
        return add(readProperty<T>(std::move(name), getter));
    }

    template <class G, class T, class B>
        requires std::is_invocable_v<G, const C&> && std::is_base_of_v<B, C>
    ClassBuilder& readonly(std::string name, G getter, T B::*storage)
    {
        using R = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
        Property p = readProperty<R>(std::move(name), getter);
        p.setStorage = [storage](Object& o, const Value& v) {
            auto converted = ValueConversion<T>::fromValue(v);
            if (!converted) return false;
            static_cast<C&>(o).*storage = std::move(*converted);
            return true;
        };
        return add(std::move(p));
    }

    // Changes the kind of the property declared last.
    ClassBuilder& kind(PropertyKind k)
    {
        own_.back().kind = k;
        return *this;
    }
    // The property declared last notifies no one when set to the value it holds.
    ClassBuilder& skipUnchanged()
    {
        own_.back().notifiesWhenUnchanged = false;
        return *this;
    }
    // `key` changes whenever one of the key paths changes.
    ClassBuilder& affectedBy(const std::string& key, std::vector<std::string> keyPaths)
    {
        auto& list = dependencies_[key];
        list.insert(list.end(), keyPaths.begin(), keyPaths.end());
        return *this;
    }

    ClassInfo build() { return ClassInfo(std::move(name_), superclass_, std::move(own_), std::move(dependencies_)); }

private:
    template <class T, class G>
    static Property readProperty(std::string name, G getter)
    {
        Property p;
        p.name = std::move(name);
        p.kind = defaultPropertyKind<T>();
        p.get = [getter](const Object& o) {
            return ValueConversion<T>::toValue(std::invoke(getter, static_cast<const C&>(o)));
        };
        return p;
    }
    ClassBuilder& add(Property p)
    {
        own_.push_back(std::move(p));
        return *this;
    }

    std::string name_;
    const ClassInfo* superclass_;
    std::vector<Property> own_;
    std::map<std::string, std::vector<std::string>, std::less<>> dependencies_;
};

}  // namespace foundation
